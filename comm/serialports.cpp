/*
 * Lists serial ports from a replaceable lister held in a function-local static, falling back to
 * QSerialPortInfo when that lister is empty. numberedPorts then orders the names for the
 * selectors.
 */
#include "comm/serialports.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

#include <utility>

namespace kes {

namespace {

SerialPortLister &lister()
{
    // Empty until setSerialPortLister fills it, so by default the system's list is used.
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

QStringList numberedPorts(const QStringList &names)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QList<QPair<qlonglong, QString>> keyed;
    for (const QString &name : names) {
        const int at = name.indexOf(digit);
        if (at >= 0)
            keyed.append({name.mid(at).toLongLong(), name});
    }
    // A stable sort keeps names with equal numbers in their input order, for example "ttyS1"
    // before "ttyUSB1" when they came that way.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto &k : keyed)
        sorted << k.second;
    return sorted;
}

SerialPortLister setSerialPortLister(SerialPortLister replacement)
{
    return std::exchange(lister(), std::move(replacement));
}

} // namespace kes
