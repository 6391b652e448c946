// The firmware engine's two whole operations: updating a device found on the bus, and
// recovering a device by catching its bootloader at power-up.

#include "firmware/kesfirmware.h"

#include "comm/kesmodbus.h"
#include "comm/kesprotocol.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "devmodel/constants.h"

#include <QSerialPort>

#include <algorithm>

namespace {

// "Protocol Type" values.
constexpr int kProtocolType1 = 1;
constexpr int kProtocolType2 = 2;

} // namespace

// --- baud codes -------------------------------------------------------------------------------

int KesFirmware::baudCode1(int baudRate)
{
    // Protocol 1.0 devices have no code for the rates above 3 Mbps.
    return kes::baudRegister1.key(baudRate, 0);
}

int KesFirmware::baudCode2(int baudRate)
{
    return kes::baudCode2.value(baudRate, 0);
}

// --- shared steps -----------------------------------------------------------------------------

void KesFirmware::startOperation()
{
    m_cancelRequested.store(false);
    // The engine reads the port itself; its waits deliver the ready-read notification at once.
    setBootloaderMode(true);
}

void KesFirmware::probeForBoard(const QString &portName)
{
    setControllerBridge(probeBridge(portName));
    if (controllerBridge() != 0) {
        protocol1()->setLatency(std::max(protocol1()->latency(), kes::boardMinLatencyMs));
        protocol2()->setLatency(std::max(protocol2()->latency(), kes::boardMinLatencyMs));
    }
}

bool KesFirmware::openDirect(const QString &portName, int baudRate)
{
    // Opened without the transport's own open: no board handshake, no settle pause and no
    // open signals; the sequence knows the rate the device listens at.
    QSerialPort *port = serialPort();
    port->setPortName(portName);
    port->setBaudRate(baudRate, QSerialPort::AllDirections);
    protocol1()->setBaudrate(baudRate);
    protocol2()->setBaudrate(baudRate);
    if (!port->open(QIODevice::ReadWrite))
        return false;
    setOpenFlag(true);
    return true;
}

bool KesFirmware::reopenDirect(const QString &portName, int baudRate)
{
    closePortQuietly();
    return openDirect(portName, baudRate);
}

bool KesFirmware::writeByte(int id, int address, int value)
{
    // The device's error byte is not looked at: a device that took the value says so by
    // answering at all.
    const auto data = uchar(value);
    uchar error = 0;
    return write(uchar(id), ushort(address), 1, &data, &error) == kes::ResultSuccess;
}

bool KesFirmware::writeByteWithRetry(int id, int address, int value)
{
    if (writeByte(id, address, value))
        return true;
    pause(m_sequenceTiming.writeRetryPauseMs);
    return writeByte(id, address, value);
}

bool KesFirmware::torqueOff(const UpdateParam &param)
{
    // A model without a torque item has nothing to switch off; a write to a made-up address
    // could change an unrelated item.
    if (param.torqueEnableAddress < 0)
        return true;
    return writeByte(param.id, param.torqueEnableAddress, 0);
}

bool KesFirmware::modbusWrite(const UpdateParam &param, int address, int value, bool &opened)
{
    // The device still speaks Modbus: the engine's own port gives way to a Modbus transport on
    // the same line for this one write.
    closePortQuietly();
    KesModbus modbus;
    opened = modbus.open(param.portName, param.baudRate);
    if (!opened) {
        modbus.close();
        return false;
    }
    const int result = modbus.write1ByteTxRx(param.id, ushort(address), uchar(value), QString());
    modbus.close();
    return result == kes::ResultSuccess;
}

// Noted before a write that moves the device away from where it was found (it may take the
// write and lose the answer), after one that brings it back.
void KesFirmware::deviceNowAt(int baudRate, const QString &protocol)
{
    m_deviceRate = baudRate;
    m_deviceProtocol = protocol;
}

bool KesFirmware::failUpdate(Failure failure)
{
    closePortQuietly();
    // The owner tells the user where to find the device, which the main window would look for
    // in vain at its old rate or protocol.
    if (m_deviceRate != m_request.baudRate || m_deviceProtocol != m_request.protocolVersion)
        emit firmware_deviceLeft(m_deviceRate, m_deviceProtocol);
    emit firmware_failed(failureText(failure));
    setBootloaderMode(false);
    return false;
}

bool KesFirmware::succeedOperation()
{
    closePortQuietly();
    emit firmware_succeed();
    setBootloaderMode(false);
    return true;
}

bool KesFirmware::bootloaderStage(const QString &image, bool packetAllowed, Failure &failure)
{
    bool packet = false;
    if (!catchBootloader(packet)) {
        failure = Failure::BootloaderEntry;
        return false;
    }
    if (packet && packetAllowed) {
        if (!transferImageByPacket(image)) {
            failure = Failure::FirmwareTransfer;
            return false;
        }
        if (!leavePacketBootloader(false)) {
            failure = Failure::BootloaderRestart;
            return false;
        }
        return true;
    }
    if (!sendLoadCommand()) {
        failure = Failure::BootloaderError;
        return false;
    }
    if (!transferImage(image)) {
        failure = Failure::FirmwareTransfer;
        return false;
    }
    if (!startApplication(false)) {
        failure = Failure::BootloaderRestart;
        return false;
    }
    return true;
}

// --- update -----------------------------------------------------------------------------------

bool KesFirmware::firmware_update(KesFirmware::UpdateParam param)
{
    startOperation();
    m_request = param;
    deviceNowAt(param.baudRate, param.protocolVersion);
    const QString image = m_externalFirmware.value(param.modelName, param.firmwarePath);
    if (imageTooLarge(image))
        return failUpdate(Failure::ImageTooLarge);
    m_bootKind = bootloaderKind(param.modelName);
    probeForBoard(param.portName);
    setNetworkDelay(m_sequenceTiming.networkDelayMs);

    if (param.deviceType == kes::deviceTypeProtocol1)
        return updateProtocol1(param, image);
    if (param.deviceType == kes::deviceTypeProtocol2)
        return updateProtocol2(param, image);
    if (param.deviceType == kes::deviceTypeController)
        return updateController(param, image);
    return failUpdate(Failure::DeviceTypeUnknown);
}

bool KesFirmware::updateProtocol1(const UpdateParam &param, const QString &image)
{
    const SequenceTiming &t = m_sequenceTiming;
    const int defaultRate = kes::baudRegister1.value(param.baudRateInit, 0);
    const int code = baudCode1(param.baudRate);

    // Torque off, then over to the bootloader's rate and into the bootloader.
    if (!openDirect(param.portName, param.baudRate))
        return failUpdate(Failure::PortOpen);
    setProtocolVersion(kes::protocolVersion1);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixInit);
    deviceNowAt(kes::hostBaudRate, kes::protocolVersion1);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, baudCode1(kes::hostBaudRate)))
        return failUpdate(Failure::KestrixReboot);
    if (!reopenDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::KestrixReboot);
    if (currentProtocol()->restart(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::KestrixReboot);

    // These bootloaders may show the packet prompt, but take the image only as text.
    Failure failure = Failure::BootloaderEntry;
    if (!bootloaderStage(image, false, failure))
        return failUpdate(failure);

    // The new image starts at the model's default rate: put the device's own rate back and
    // restart it once more, so that the rate takes hold.
    deviceNowAt(defaultRate, kes::protocolVersion1);
    pause(t.restartPauseMs);
    if (!reopenDirect(param.portName, defaultRate))
        return failUpdate(Failure::KestrixRestart);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(param.baudRate, kes::protocolVersion1);
    if (!reopenDirect(param.portName, param.baudRate))
        return failUpdate(Failure::KestrixRestart);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    if (currentProtocol()->ping(param.id, &model, &firmware, &error) != kes::ResultSuccess)
        return failUpdate(Failure::KestrixRestart);
    if (currentProtocol()->restart(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(defaultRate, kes::protocolVersion1);

    pause(t.restartPauseMs);
    if (!reopenDirect(param.portName, defaultRate))
        return failUpdate(Failure::KestrixRestart);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByte(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(param.baudRate, kes::protocolVersion1);
    return succeedOperation();
}

bool KesFirmware::updateProtocol2(const UpdateParam &param, const QString &image)
{
    const SequenceTiming &t = m_sequenceTiming;
    const bool modbus = param.protocolVersion == kes::protocolModbus;
    const bool version1 = param.protocolVersion == kes::protocolVersion1;
    const int typeAddress = param.protocolTypeAddress != 0 ? param.protocolTypeAddress
                                                           : param.modbusProtocolTypeAddress;
    const int code = baudCode2(param.baudRate);
    const bool board = controllerBridge() != 0;

    if (!openDirect(param.portName, param.baudRate))
        return failUpdate(Failure::PortOpen);

    // Torque off and over to protocol 2.0, in whatever the device speaks now.
    if (modbus) {
        bool opened = true;
        if (param.torqueEnableAddress >= 0 &&
            !modbusWrite(param, param.torqueEnableAddress, 0, opened))
            return failUpdate(opened ? Failure::KestrixInit : Failure::PortOpen);
        if (!reopenDirect(param.portName, param.baudRate))
            return failUpdate(Failure::PortOpen);
        deviceNowAt(param.baudRate, kes::protocolVersion2);
        if (!modbusWrite(param, param.modbusProtocolTypeAddress, kProtocolType2, opened))
            return failUpdate(Failure::PortOpen);
        if (!reopenDirect(param.portName, param.baudRate))
            return failUpdate(Failure::PortOpen);
    } else {
        setProtocolVersion(version1 ? kes::protocolVersion1 : kes::protocolVersion2);
        if (!torqueOff(param))
            return failUpdate(Failure::KestrixInit);
        if (version1) {
            setProtocolVersion(kes::protocolVersion1);
            deviceNowAt(param.baudRate, kes::protocolVersion2);
            if (!writeByte(param.id, param.protocolTypeAddress, kProtocolType2))
                return failUpdate(Failure::PortOpen);
        }
    }
    setProtocolVersion(kes::protocolVersion2);
    uchar savedType = 0;
    uchar error = 0;
    if (protocol2()->read(param.id, ushort(typeAddress), 1, &savedType, &error) !=
        kes::ResultSuccess)
        return failUpdate(Failure::PortOpen);
    if (!writeByte(param.id, typeAddress, kProtocolType2))
        return failUpdate(Failure::PortOpen);

    // Over to the bootloader's rate, the board's relay too, and into the bootloader.
    deviceNowAt(kes::hostBaudRate, kes::protocolVersion2);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, baudCode2(kes::hostBaudRate)))
        return failUpdate(Failure::KestrixReboot);
    if (board && !writeByte(kes::boardId, kes::boardBaudAddress, baudCode2(kes::hostBaudRate)))
        return failUpdate(Failure::KestrixReboot);
    if (!reopenDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::KestrixReboot);
    if (currentProtocol()->reboot(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::KestrixReboot);

    Failure failure = Failure::BootloaderEntry;
    if (!bootloaderStage(image, true, failure))
        return failUpdate(failure);

    // The new image runs at 57600: its rate back first, then a factory reset that keeps ID
    // and rate, then torque and protocol as they were.
    pause(t.restartPauseMs);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::BootloaderRestart);
    deviceNowAt(param.baudRate, kes::protocolVersion2);
    if (board && !writeByte(kes::boardId, kes::boardBaudAddress, code))
        return failUpdate(Failure::KestrixRestart);
    if (!reopenDirect(param.portName, param.baudRate))
        return failUpdate(Failure::BootloaderRestart);
    ushort model = 0;
    uchar firmware = 0;
    if (currentProtocol()->ping(param.id, &model, &firmware, &error) != kes::ResultSuccess)
        return failUpdate(Failure::BootloaderRestart);
    if (currentProtocol()->reset(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::BootloaderRestart);

    pause(t.restartPauseMs);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (version1) {
        if (!writeByteWithRetry(param.id, param.protocolTypeAddress, kProtocolType1))
            return failUpdate(Failure::BootloaderRestart);
        setProtocolVersion(kes::protocolVersion1);
        deviceNowAt(param.baudRate, kes::protocolVersion1);
    } else if (modbus) {
        if (!writeByteWithRetry(param.id, param.modbusProtocolTypeAddress, kes::modbusProtocolType))
            return failUpdate(Failure::BootloaderRestart);
        deviceNowAt(param.baudRate, kes::protocolModbus);
    } else {
        // The device runs the new image either way; a type that did not go back shows at
        // the next scan.
        writeByte(param.id, typeAddress, savedType);
    }
    return succeedOperation();
}

bool KesFirmware::updateController(const UpdateParam &param, const QString &image)
{
    const SequenceTiming &t = m_sequenceTiming;
    if (!openDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    setProtocolVersion(kes::protocolVersion2);
    deviceNowAt(kes::hostBaudRate, kes::protocolVersion2); // its bootloader
    const bool rebooting = writeByte(param.id, kes::boardRebootAddress, kes::boardRebootToLoader);
    closePortQuietly();
    if (!rebooting)
        return failUpdate(Failure::KestrixReboot);

    pause(t.restartPauseMs);
    if (!openDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    Failure failure = Failure::BootloaderEntry;
    if (!bootloaderStage(image, true, failure))
        return failUpdate(failure);
    deviceNowAt(param.baudRate, kes::protocolVersion2);

    closePortQuietly();
    pause(t.restartPauseMs);
    if (!openDirect(param.portName, param.baudRate))
        return failUpdate(Failure::BootloaderRestart);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    if (currentProtocol()->ping(param.id, &model, &firmware, &error) != kes::ResultSuccess)
        return failUpdate(Failure::BootloaderRestart);
    return succeedOperation();
}

// --- recovery ---------------------------------------------------------------------------------

bool KesFirmware::firmware_recovery(QString port_name, QString device_name, QString file_path)
{
    startOperation();
    // A recovery does not know where the device listens; nothing to report but the failure.
    m_request = UpdateParam();
    deviceNowAt(m_request.baudRate, m_request.protocolVersion);
    const QString image = file_path.isEmpty() ? m_externalFirmware.value(device_name) : file_path;
    if (image.isEmpty()) {
        emit firmware_failed(failureText(Failure::FirmwareNotFound));
        setBootloaderMode(false);
        return false;
    }
    if (imageTooLarge(image))
        return failUpdate(Failure::ImageTooLarge);
    m_bootKind = bootloaderKind(device_name);
    probeForBoard(port_name);

    if (!open(port_name, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    // The board relays at the bootloader's rate from now on.
    if (controllerBridge() != 0) {
        setProtocolVersion(kes::protocolVersion2);
        const uchar code = uchar(baudCode2(kes::hostBaudRate));
        uchar error = 0;
        if (write(uchar(kes::boardId), ushort(kes::boardBaudAddress), 1, &code, &error) !=
                kes::ResultSuccess ||
            error != 0)
            return failUpdate(Failure::PortOpen);
    }
    setNetworkDelay(m_sequenceTiming.networkDelayMs);

    bool packet = false;
    if (!catchBootloader(packet)) {
        abortRecovery(failureText(Failure::BootloaderEntry));
        return false;
    }
    emit firmware_bootloaderEntry();
    if (packet) {
        if (!transferImageByPacket(image))
            return failUpdate(Failure::FirmwareTransfer);
        if (!leavePacketBootloader(true))
            return failUpdate(Failure::BootloaderRestart);
        return succeedOperation();
    }
    if (!sendLoadCommand()) {
        abortRecovery(failureText(Failure::BootloaderError));
        return false;
    }
    if (!transferImage(image)) {
        abortRecovery(failureText(Failure::FirmwareTransfer));
        return false;
    }
    if (!startApplication(true)) {
        abortRecovery(failureText(Failure::BootloaderRestart));
        return false;
    }
    return succeedOperation();
}
