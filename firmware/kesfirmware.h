#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The firmware engine: bootloader transfers of firmware images to one device.
class KesFirmware : public QObject
{
    Q_OBJECT

public:
    // One update request, filled by the main window from the selected device.
    struct UpdateParam
    {
        QString portName;
        int baudRate = 0;
        quint8 id = 0;
        QString protocolVersion; // "1.0", "2.0" or "MODBUS"
        quint16 protocolTypeAddress = 0;
        quint16 modbusProtocolTypeAddress = 0;
        QString modelName;
        QString deviceType;
        quint8 baudRateInit = 0;
        quint16 baudRateAddress = 0;
        quint8 latestFirmware = 0;
        QString firmwarePath;
        bool restore = true;
        int torqueEnableAddress = -1;
    };

    explicit KesFirmware(QObject *parent = nullptr);
};

Q_DECLARE_METATYPE(KesFirmware::UpdateParam)
