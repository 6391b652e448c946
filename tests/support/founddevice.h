#pragma once

#include "devmodel/deviceinfo.h"

#include <QString>

namespace kestest {

// A found device as the scan reports it (a firmware version, since the store lists no
// device without one).
inline kes::DeviceInfo foundDevice(int connectionType, const QString &port, int baudrate, int id,
                                   quint16 modelNumber, kes::Protocol protocol)
{
    kes::DeviceInfo d;
    d.connectionType = connectionType;
    d.portName = port;
    d.baudRate = baudrate;
    d.id = id;
    d.modelNumber = modelNumber;
    d.firmwareVersion = 1;
    d.protocolVersion = protocol;
    return d;
}

} // namespace kestest
