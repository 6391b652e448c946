#include "firmware/updatesequence.h"

#include "comm/kesmodbus.h"
#include "comm/kesprotocol.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "devmodel/constants.h"
#include "devmodel/requesterror.h"

#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>

namespace {

// "Protocol Type" values.
constexpr int kProtocolType1 = 1;
constexpr int kProtocolType2 = 2;

using Failure = KesFirmware::Failure;

} // namespace

UpdateSequence::UpdateSequence(KesFirmware &engine)
    : m_engine(engine)
{
}

// --- shared steps -----------------------------------------------------------------------------

bool UpdateSequence::startOperation()
{
    m_engine.m_cancelRequested.store(false);
    // A request taken after its owner gave up would otherwise run in full: nothing of it has
    // reached the device yet, so it ends here.
    if (m_engine.isRetired()) {
        emit m_engine.firmware_failed(KesFirmware::failureText(Failure::Cancelled));
        return false;
    }
    // The engine reads the port itself; its waits deliver the ready-read notification at once.
    m_engine.setBootloaderMode(true);
    return true;
}

void UpdateSequence::probeForBoard(const QString &portName)
{
    m_engine.setControllerBridge(m_engine.probeBridge(portName));
    if (m_engine.controllerBridge() != 0) {
        m_engine.protocol1()->setLatency(
            std::max(m_engine.protocol1()->latency(), kes::boardMinLatencyMs));
        m_engine.protocol2()->setLatency(
            std::max(m_engine.protocol2()->latency(), kes::boardMinLatencyMs));
    }
}

bool UpdateSequence::openDirect(const QString &portName, int baudRate)
{
    // Opened without the transport's own open: no board handshake, no settle pause and no
    // open signals; the sequence knows the rate the device listens at.
    QSerialPort *port = m_engine.serialPort();
    port->setPortName(portName);
    port->setBaudRate(baudRate, QSerialPort::AllDirections);
    m_engine.protocol1()->setBaudrate(baudRate);
    m_engine.protocol2()->setBaudrate(baudRate);
    if (!port->open(QIODevice::ReadWrite))
        return false;
    m_engine.setOpenFlag(true);
    return true;
}

bool UpdateSequence::reopenDirect(const QString &portName, int baudRate)
{
    m_engine.closePortQuietly();
    return openDirect(portName, baudRate);
}

bool UpdateSequence::writeByte(int id, int address, int value)
{
    // The device's error byte is not looked at: a device that took the value says so by
    // answering at all.
    const auto data = uchar(value);
    uchar error = 0;
    return m_engine.write(uchar(id), ushort(address), 1, &data, &error) == kes::ResultSuccess;
}

bool UpdateSequence::writeByteWithRetry(int id, int address, int value)
{
    if (writeByte(id, address, value))
        return true;
    m_engine.pause(m_engine.sequenceTiming().writeRetryPauseMs);
    return writeByte(id, address, value);
}

bool UpdateSequence::torqueOff(const UpdateParam &param)
{
    // A model without a torque item has nothing to switch off; a write to a made-up address
    // could change an unrelated item.
    if (param.torqueEnableAddress < 0)
        return true;
    return writeByte(param.id, param.torqueEnableAddress, 0);
}

bool UpdateSequence::modbusWrite(const UpdateParam &param, int address, int value, bool &opened)
{
    // The device still speaks Modbus: the engine's own port gives way to a Modbus transport on
    // the same line for this one write.
    m_engine.closePortQuietly();
    KesModbus modbus;
    modbus.setReplyTimeoutMs(m_engine.sequenceTiming().modbusReplyMs);
    opened = modbus.open(param.portName, param.baudRate);
    if (!opened) {
        modbus.close();
        return false;
    }
    const int result =
        modbus.write1ByteTxRx(param.id, ushort(address), uchar(value), kes::Protocol::Unknown);
    modbus.close();
    return result == kes::ResultSuccess;
}

bool UpdateSequence::imageTooLarge(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > KesFirmware::maxImageSize;
}

// Noted before a write that moves the device away from where it was found (it may take the
// write and lose the answer), after one that brings it back.
void UpdateSequence::deviceNowAt(int baudRate, kes::Protocol protocol)
{
    if (baudRate == m_deviceRate && protocol == m_deviceProtocol)
        return;
    m_deviceRate = baudRate;
    m_deviceProtocol = protocol;
    emit m_engine.firmware_devicePlace(baudRate, protocol);
}

bool UpdateSequence::failUpdate(Failure failure)
{
    m_engine.closePortQuietly();
    // The owner tells the user where to find the device, which the main window would look for
    // in vain at its old rate or protocol.
    if (m_deviceRate != m_request.baudRate || m_deviceProtocol != m_request.protocolVersion)
        emit m_engine.firmware_deviceLeft(m_deviceRate, m_deviceProtocol);
    emit m_engine.firmware_failed(KesFirmware::failureText(failure));
    m_engine.setBootloaderMode(false);
    return false;
}

bool UpdateSequence::succeedOperation()
{
    m_engine.closePortQuietly();
    emit m_engine.firmware_succeed();
    m_engine.setBootloaderMode(false);
    return true;
}

bool UpdateSequence::bootloaderStage(const QString &image, bool packetAllowed, Failure &failure)
{
    bool packet = false;
    if (!m_engine.catchBootloader(packet)) {
        failure = Failure::BootloaderEntry;
        return false;
    }
    if (packet && packetAllowed) {
        if (!m_engine.transferImageByPacket(image)) {
            failure = Failure::FirmwareTransfer;
            return false;
        }
        if (!m_engine.leavePacketBootloader(false)) {
            failure = Failure::BootloaderRestart;
            return false;
        }
        return true;
    }
    if (!m_engine.sendLoadCommand()) {
        failure = Failure::BootloaderError;
        return false;
    }
    if (!m_engine.transferImage(image)) {
        failure = Failure::FirmwareTransfer;
        return false;
    }
    if (!m_engine.startApplication(false)) {
        failure = Failure::BootloaderRestart;
        return false;
    }
    return true;
}

bool UpdateSequence::answersPing(int id)
{
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    return m_engine.currentProtocol()->ping(uchar(id), &model, &firmware, &error) ==
           kes::ResultSuccess;
}

bool UpdateSequence::loadThroughBootloader(const UpdateParam &param, const QString &image,
                                           bool version1, bool relay, Failure &failure)
{
    // Over to the bootloader's rate and into the bootloader; protocol 1.0 devices only know
    // the restart instruction for that.
    const int hostCode = version1 ? KesFirmware::baudCode1(kes::hostBaudRate)
                                  : KesFirmware::baudCode2(kes::hostBaudRate);
    deviceNowAt(kes::hostBaudRate, version1 ? kes::Protocol::Version1 : kes::Protocol::Version2);
    failure = Failure::KestrixReboot;
    if (!writeByteWithRetry(param.id, param.baudRateAddress, hostCode))
        return false;
    if (relay &&
        !writeByte(kes::boardId, kes::boardBaudAddress, KesFirmware::baudCode2(kes::hostBaudRate)))
        return false;
    if (!reopenDirect(param.portName, kes::hostBaudRate))
        return false;
    KesProtocol *protocol = m_engine.currentProtocol();
    const int result =
        version1 ? protocol->restart(uchar(param.id)) : protocol->reboot(uchar(param.id));
    if (result != kes::ResultSuccess)
        return false;
    // Protocol 1.0 devices' bootloaders may show the packet prompt, but take the image only
    // as text.
    return bootloaderStage(image, !version1, failure);
}

// --- update -----------------------------------------------------------------------------------

bool UpdateSequence::update(const UpdateParam &param)
{
    if (!startOperation())
        return false;
    m_request = param;
    m_deviceRate = param.baudRate;
    m_deviceProtocol = param.protocolVersion;
    const QString image = m_engine.externalFirmware().value(param.modelName, param.firmwarePath);
    if (imageTooLarge(image))
        return failUpdate(Failure::ImageTooLarge);
    m_engine.setBootKind(KesFirmware::bootloaderKind(param.modelName));
    probeForBoard(param.portName);
    m_engine.setNetworkDelay(m_engine.sequenceTiming().networkDelayMs);

    if (param.deviceType == kes::deviceTypeProtocol1)
        return updateProtocol1(param, image);
    if (param.deviceType == kes::deviceTypeProtocol2)
        return updateProtocol2(param, image);
    if (param.deviceType == kes::deviceTypeController)
        return updateController(param, image);
    return failUpdate(Failure::DeviceTypeUnknown);
}

bool UpdateSequence::updateProtocol1(const UpdateParam &param, const QString &image)
{
    const KesFirmware::SequenceTiming &t = m_engine.sequenceTiming();
    const int defaultRate = kes::baudRegister1.value(param.baudRateInit, 0);
    const int code = KesFirmware::baudCode1(param.baudRate);

    // Torque off, then over to the bootloader's rate and into the bootloader.
    if (!openDirect(param.portName, param.baudRate))
        return failUpdate(Failure::PortOpen);
    m_engine.setProtocolVersion(kes::Protocol::Version1);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixInit);
    Failure failure = Failure::BootloaderEntry;
    if (!loadThroughBootloader(param, image, true, false, failure))
        return failUpdate(failure);

    // The new image starts at the model's default rate: put the device's own rate back and
    // restart it once more, so that the rate takes hold.
    deviceNowAt(defaultRate, kes::Protocol::Version1);
    m_engine.pause(t.restartPauseMs);
    if (!reopenDirect(param.portName, defaultRate))
        return failUpdate(Failure::KestrixRestart);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(param.baudRate, kes::Protocol::Version1);
    if (!reopenDirect(param.portName, param.baudRate))
        return failUpdate(Failure::KestrixRestart);
    if (!answersPing(param.id))
        return failUpdate(Failure::KestrixRestart);
    if (m_engine.currentProtocol()->restart(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(defaultRate, kes::Protocol::Version1);

    m_engine.pause(t.restartPauseMs);
    if (!reopenDirect(param.portName, defaultRate))
        return failUpdate(Failure::KestrixRestart);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByte(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::KestrixRestart);
    deviceNowAt(param.baudRate, kes::Protocol::Version1);
    return succeedOperation();
}

bool UpdateSequence::updateProtocol2(const UpdateParam &param, const QString &image)
{
    const KesFirmware::SequenceTiming &t = m_engine.sequenceTiming();
    const bool modbus = param.protocolVersion == kes::Protocol::Modbus;
    const bool version1 = param.protocolVersion == kes::Protocol::Version1;
    const int typeAddress = param.protocolTypeAddress != 0 ? param.protocolTypeAddress
                                                           : param.modbusProtocolTypeAddress;
    const int code = KesFirmware::baudCode2(param.baudRate);
    const bool board = m_engine.controllerBridge() != 0;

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
        deviceNowAt(param.baudRate, kes::Protocol::Version2);
        if (!modbusWrite(param, param.modbusProtocolTypeAddress, kProtocolType2, opened))
            return failUpdate(Failure::PortOpen);
        if (!reopenDirect(param.portName, param.baudRate))
            return failUpdate(Failure::PortOpen);
    } else {
        m_engine.setProtocolVersion(version1 ? kes::Protocol::Version1 : kes::Protocol::Version2);
        if (!torqueOff(param))
            return failUpdate(Failure::KestrixInit);
        if (version1) {
            m_engine.setProtocolVersion(kes::Protocol::Version1);
            deviceNowAt(param.baudRate, kes::Protocol::Version2);
            if (!writeByte(param.id, param.protocolTypeAddress, kProtocolType2))
                return failUpdate(Failure::PortOpen);
        }
    }
    m_engine.setProtocolVersion(kes::Protocol::Version2);
    uchar savedType = 0;
    uchar error = 0;
    if (m_engine.protocol2()->read(param.id, ushort(typeAddress), 1, &savedType, &error) !=
        kes::ResultSuccess)
        return failUpdate(Failure::PortOpen);
    // A device that refuses the read has answered, so the port is fine; but it gave no type,
    // and none is written back at the end.
    const bool typeSaved = !kes::isRequestError(kes::Protocol::Version2, error);
    if (!writeByte(param.id, typeAddress, kProtocolType2))
        return failUpdate(Failure::PortOpen);

    // The board's relay goes over to the bootloader's rate with the device.
    Failure failure = Failure::BootloaderEntry;
    if (!loadThroughBootloader(param, image, false, board, failure))
        return failUpdate(failure);

    // The new image runs at 57600: its rate back first, then a factory reset that keeps ID
    // and rate, then torque and protocol as they were.
    m_engine.pause(t.restartPauseMs);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (!writeByteWithRetry(param.id, param.baudRateAddress, code))
        return failUpdate(Failure::BootloaderRestart);
    deviceNowAt(param.baudRate, kes::Protocol::Version2);
    if (board && !writeByte(kes::boardId, kes::boardBaudAddress, code))
        return failUpdate(Failure::KestrixRestart);
    if (!reopenDirect(param.portName, param.baudRate))
        return failUpdate(Failure::BootloaderRestart);
    if (!answersPing(param.id))
        return failUpdate(Failure::BootloaderRestart);
    if (m_engine.currentProtocol()->reset(param.id) != kes::ResultSuccess)
        return failUpdate(Failure::BootloaderRestart);

    m_engine.pause(t.restartPauseMs);
    if (!torqueOff(param))
        return failUpdate(Failure::KestrixTorqueOff);
    if (version1) {
        if (!writeByteWithRetry(param.id, param.protocolTypeAddress, kProtocolType1))
            return failUpdate(Failure::BootloaderRestart);
        m_engine.setProtocolVersion(kes::Protocol::Version1);
        deviceNowAt(param.baudRate, kes::Protocol::Version1);
    } else if (modbus) {
        if (!writeByteWithRetry(param.id, param.modbusProtocolTypeAddress, kes::modbusProtocolType))
            return failUpdate(Failure::BootloaderRestart);
        deviceNowAt(param.baudRate, kes::Protocol::Modbus);
    } else {
        // The device runs the new image either way; a type that did not go back shows at
        // the next scan.
        if (typeSaved)
            writeByte(param.id, typeAddress, savedType);
    }
    return succeedOperation();
}

bool UpdateSequence::updateController(const UpdateParam &param, const QString &image)
{
    const KesFirmware::SequenceTiming &t = m_engine.sequenceTiming();
    if (!openDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    m_engine.setProtocolVersion(kes::Protocol::Version2);
    deviceNowAt(kes::hostBaudRate, kes::Protocol::Version2); // its bootloader
    const bool rebooting = writeByte(param.id, kes::boardRebootAddress, kes::boardRebootToLoader);
    m_engine.closePortQuietly();
    if (!rebooting)
        return failUpdate(Failure::KestrixReboot);

    m_engine.pause(t.restartPauseMs);
    if (!openDirect(param.portName, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    Failure failure = Failure::BootloaderEntry;
    if (!bootloaderStage(image, true, failure))
        return failUpdate(failure);
    deviceNowAt(param.baudRate, kes::Protocol::Version2);

    m_engine.closePortQuietly();
    m_engine.pause(t.restartPauseMs);
    if (!openDirect(param.portName, param.baudRate))
        return failUpdate(Failure::BootloaderRestart);
    if (!answersPing(param.id))
        return failUpdate(Failure::BootloaderRestart);
    return succeedOperation();
}

// --- recovery ---------------------------------------------------------------------------------

bool UpdateSequence::recovery(const QString &port_name, const QString &device_name,
                              const QString &file_path)
{
    if (!startOperation())
        return false;
    // A recovery does not know where the device listens; nothing to report but the failure.
    m_request = UpdateParam();
    m_deviceRate = m_request.baudRate;
    m_deviceProtocol = m_request.protocolVersion;
    const QString image =
        file_path.isEmpty() ? m_engine.externalFirmware().value(device_name) : file_path;
    if (image.isEmpty()) {
        emit m_engine.firmware_failed(KesFirmware::failureText(Failure::FirmwareNotFound));
        m_engine.setBootloaderMode(false);
        return false;
    }
    if (imageTooLarge(image))
        return failUpdate(Failure::ImageTooLarge);
    m_engine.setBootKind(KesFirmware::bootloaderKind(device_name));
    probeForBoard(port_name);

    if (!m_engine.open(port_name, kes::hostBaudRate))
        return failUpdate(Failure::PortOpen);
    // The board relays at the bootloader's rate from now on.
    if (m_engine.controllerBridge() != 0) {
        m_engine.setProtocolVersion(kes::Protocol::Version2);
        const uchar code = uchar(KesFirmware::baudCode2(kes::hostBaudRate));
        uchar error = 0;
        if (m_engine.write(uchar(kes::boardId), ushort(kes::boardBaudAddress), 1, &code, &error) !=
                kes::ResultSuccess ||
            error != 0)
            return failUpdate(Failure::PortOpen);
    }
    m_engine.setNetworkDelay(m_engine.sequenceTiming().networkDelayMs);

    bool packet = false;
    if (!m_engine.catchBootloader(packet)) {
        m_engine.abortRecovery(KesFirmware::failureText(Failure::BootloaderEntry));
        return false;
    }
    emit m_engine.firmware_bootloaderEntry();
    if (packet) {
        if (!m_engine.transferImageByPacket(image))
            return failUpdate(Failure::FirmwareTransfer);
        if (!m_engine.leavePacketBootloader(true))
            return failUpdate(Failure::BootloaderRestart);
        return succeedOperation();
    }
    if (!m_engine.sendLoadCommand()) {
        m_engine.abortRecovery(KesFirmware::failureText(Failure::BootloaderError));
        return false;
    }
    if (!m_engine.transferImage(image)) {
        m_engine.abortRecovery(KesFirmware::failureText(Failure::FirmwareTransfer));
        return false;
    }
    if (!m_engine.startApplication(true)) {
        m_engine.abortRecovery(KesFirmware::failureText(Failure::BootloaderRestart));
        return false;
    }
    return succeedOperation();
}
