#include "comm/serialports.h"

#include <QSerialPortInfo>

#include <utility>

namespace kes {

namespace {

SerialPortLister &lister()
{
    static SerialPortLister current;
    return current;
}

} // namespace

QStringList availableSerialPorts()
{
    if (lister())
        return lister()();
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

SerialPortLister setSerialPortLister(SerialPortLister replacement)
{
    return std::exchange(lister(), std::move(replacement));
}

} // namespace kes
