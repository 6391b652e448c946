// The follow-ups of the device operations: what a completed read or write changes in the
// records, the tree and the connection (ID, baud rate, protocol and bridge address changes), the
// protocol the connection speaks, and the steps after a reset, reboot, clear, backup or restore.
#include "connection/deviceoperations.h"

#include "connection/deviceconnection.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"

#include <QBrush>
#include <QStandardItem>
#include <QTimer>

namespace {

// The bit rate of a baud-rate code as the device's type reads it; false for a type whose codes
// are not known.
bool baudrateOfCode(const kes::DeviceInfo *device, int code, int &baudrate)
{
    if (device->deviceType == kes::deviceTypeProtocol1)
        baudrate = kes::baudRegister1.value(code, 0);
    else if (device->deviceType == kes::deviceTypeProtocol2)
        baudrate = kes::baudRegister2.value(code, 0);
    else
        return false;
    return true;
}

int addressOf(const kes::ModelInfo *model, const QString &name)
{
    const kes::Item *item = model->itemsByName.value(name);
    return item ? int(item->address) : -1;
}

} // namespace

// --- reads and writes -------------------------------------------------------------------------

void DeviceOperations::onReadCompleted(int result, uchar id, ushort address, int width,
                                       quint32 value, uchar error)
{
    if (width != 1 || completionFailed(result, id, error))
        return;
    if (!m_device || !model())
        return;
    kes::Item *status = model()->itemsByName.value(kes::itemHardwareErrorStatus);
    const kes::Item *mate = model()->itemsByName.value(kes::itemMateId);
    if (status && status->address == address) {
        status->value = qint32(value);
        emit hardwareStatusRead(status);
    } else if (mate && mate->address == address) {
        m_lastMateId = int(value);
    }
}

void DeviceOperations::onWriteCompleted(int result, uchar id, ushort address, int width,
                                        quint32 value, uchar error)
{
    if (completionFailed(result, id, error))
        return;
    kes::DeviceInfo *device = m_device;
    if (width == 1) {
        followWrite1Byte(id, address, uchar(value));
        return;
    }
    // The Ethernet bridge's own address: over TCP it restarts its network side there.
    const kes::Item *changed = item(width == 2 ? kes::itemLocalPort : kes::itemLocalIp);
    if (!device || !changed || device->deviceType != kes::bridgeType ||
        address != changed->address || device->connectionType == kes::SerialConnection)
        return;
    if (width == 2) {
        m_store->setBridgeAddress(device, device->ipAddress, quint16(value));
    } else {
        const QString ip = QStringLiteral("%1.%2.%3.%4")
                               .arg(value & 0xFF)
                               .arg((value >> 8) & 0xFF)
                               .arg((value >> 16) & 0xFF)
                               .arg((value >> 24) & 0xFF);
        m_store->setBridgeAddress(device, ip, device->tcpPort);
    }
    followBridgeAddressChange(device);
}

void DeviceOperations::followWrite1Byte(uchar id, ushort address, uchar value)
{
    kes::ModelInfo *model = this->model();
    kes::DeviceInfo *device = m_device;
    if (!model || !device)
        return;
    if (device->deviceType == kes::bridgeType) {
        // Over TCP the bridge's bus rate changes nothing on the link itself.
        if (address != addressOf(model, kes::itemBaudRateBus) ||
            device->connectionType == kes::TcpBridgeConnection)
            return;
        device->baudRate = kes::baudRegister2.value(value, 0);
        emit deviceChanged(device);
        emit reconnectRequested(device);
        return;
    }
    int protocolAddress = -1;
    bool modbusSwitch = false;
    if (const kes::Item *protocol = model->itemsByName.value(kes::itemProtocolType)) {
        if (value == 1 || value == 2 || value == kes::modbusProtocolType) {
            protocolAddress = protocol->address;
            modbusSwitch =
                !(protocol->min.toInt(nullptr, 10) > 10 || protocol->max.toInt(nullptr, 10) <= 9);
        }
    }
    if (address == addressOf(model, kes::itemId)) {
        m_store->setId(device, value);
        emit deviceChanged(device);
        emit idChanged(value);
        resumeRefresh();
    } else if (address == addressOf(model, kes::itemBaudRateBus)) {
        if (device->isGroup)
            followGroupBaudrateChange(device, id, value);
        else
            followBaudrateChange(device, value);
    } else if (address == protocolAddress) {
        kes::Protocol version = kes::Protocol::Unknown;
        if (modbusSwitch && (value == 2 || value == kes::modbusProtocolType))
            version = value == 2 ? kes::Protocol::Version2 : kes::Protocol::Modbus;
        else if (!modbusSwitch && (value == 1 || value == 2))
            version = value == 1 ? kes::Protocol::Version1 : kes::Protocol::Version2;
        if (version == kes::Protocol::Unknown)
            return;
        followProtocolChange(device, id, version, modbusSwitch);
        emit protocolChanged(value);
        resumeRefresh();
    }
}

// Moves a record to the rate its baud code stands for; false when the code means nothing.
bool DeviceOperations::followBaudCode(kes::DeviceInfo *record, uchar value)
{
    int baudrate = 0;
    if (!baudrateOfCode(record, value, baudrate))
        return false;
    record->baudRate = baudrate;
    emit deviceChanged(record);
    return true;
}

void DeviceOperations::followBaudrateChange(kes::DeviceInfo *device, uchar value)
{
    if (const kes::Item *mateItem = item(kes::itemMateId)) {
        kes::DeviceInfo *mate = DeviceStore::mateOf(device, mateItem->value);
        if (mate && !followBaudCode(mate, value))
            return;
    }
    if (!followBaudCode(device, value))
        return;
    emit baudrateChanged(value);
    emit reconnectRequested(device);
}

void DeviceOperations::followGroupBaudrateChange(kes::DeviceInfo *group, uchar id, uchar value)
{
    kes::DeviceInfo *member = DeviceStore::memberWithId(group, id);
    if (!member)
        return;
    if (member->reserved != -1) {
        kes::DeviceInfo *mate = DeviceStore::memberWithId(group, member->reserved);
        if (mate && !followBaudCode(mate, value))
            return;
    }
    followBaudCode(member, value);
}

// Applies a protocol change to the written device and its mate (for a group: the member that
// was written and its mate, and the group record when it stands for that member).
void DeviceOperations::followProtocolChange(kes::DeviceInfo *device, uchar id,
                                            kes::Protocol version, bool modbusSwitch)
{
    auto apply = [&](kes::DeviceInfo *record) {
        if (modbusSwitch)
            switchProtocol(record, version);
        else
            applyProtocolVersion(record, version);
    };
    if (!device->isGroup) {
        // A switch may rebuild the connection; the mate is looked up first.
        const kes::Item *mateItem = item(kes::itemMateId);
        kes::DeviceInfo *mate = mateItem ? DeviceStore::mateOf(device, mateItem->value) : nullptr;
        apply(device);
        if (mate)
            apply(mate);
        return;
    }
    kes::DeviceInfo *member = DeviceStore::memberWithId(device, id);
    kes::DeviceInfo *mate = member && member->reserved != -1
                                ? DeviceStore::memberWithId(device, member->reserved)
                                : nullptr;
    if (member)
        apply(member);
    if (mate)
        apply(mate);
    if (device->id == id)
        apply(device);
}

// The bridge restarts its network side at the new address: it is reached there after a while.
void DeviceOperations::followBridgeAddressChange(kes::DeviceInfo *device)
{
    emit treeChanged();
    emit releaseRequested();
    emit busyChanged(true);
    QTimer::singleShot(m_timing.bridgeReconnectMs, this, [this, device] {
        emit busyChanged(false);
        if (m_device == device)
            emit reconnectRequested(device);
    });
}

// --- protocol changes -------------------------------------------------------------------------

void DeviceOperations::applyProtocolVersion(kes::DeviceInfo *device, kes::Protocol version)
{
    if (!device || !model() || !m_connection->hasTransport())
        return;
    device->protocolVersion = version;
    m_connection->setProtocolVersion(version);
    if (version == kes::Protocol::Version1 || version == kes::Protocol::Version2) {
        DeviceStore::setProtocolIcon(device, version);
        shadeUnrefreshedRows(device, version);
    }
    clearErrorCounts();
    emit protocolApplied(version, false);
}

// A protocol 1.0 refresh reads the first 200 bytes only: the rows behind them go dark, and
// get their usual colours back under protocol 2.0.
void DeviceOperations::shadeUnrefreshedRows(kes::DeviceInfo *device, kes::Protocol version)
{
    const bool one = version == kes::Protocol::Version1;
    for (kes::Item *entry : qAsConst(model()->itemsByAddress)) {
        if (!entry || entry->address < kes::protocol1TableLimit)
            continue;
        QBrush brush(Qt::transparent);
        if (one)
            brush = QBrush(QColor(0, 0, 0, 200));
        else if (entry->rw == 1)
            brush = QBrush(QColor(0, 0, 0, 70));
        for (const auto *cells : {&device->decimalCells, &device->hexCells, &device->actualCells})
            if (QStandardItem *cell = cells->value(entry->address))
                cell->setBackground(brush);
    }
}

void DeviceOperations::switchProtocol(kes::DeviceInfo *device, kes::Protocol version)
{
    if (!device || !model())
        return;
    device->protocolVersion = version;
    device->connectionType =
        version == kes::Protocol::Modbus ? kes::ModbusRtuConnection : kes::SerialConnection;
    // The device and its mate switch one after the other, each on a connection of its own;
    // so the old one is let go here before the next is built.
    m_connection->disconnectAndWait(m_timing.switchDisconnectMs);
    // A scan during the wait has dropped every record.
    if (!m_device)
        return;
    emit reconnectRequested(m_device);
    if (version == kes::Protocol::Modbus || version == kes::Protocol::Version2)
        DeviceStore::setProtocolIcon(device, version);
    clearErrorCounts();
    emit protocolApplied(version, true);
    if (m_device && model())
        emit deviceChanged(m_device);
}

// --- whole-device completions -----------------------------------------------------------------

// Runs `step` once the device has settled after an operation, unless another device has been
// chosen meanwhile; the busy state ends either way.
void DeviceOperations::settleThen(kes::DeviceInfo *device, const std::function<void()> &step)
{
    QTimer::singleShot(m_timing.settleMs, this, [this, device, step] {
        if (m_device == device)
            step();
        emit busyChanged(false);
    });
}

// After a reboot or an in-device backup or restore the device needs a moment before it
// answers again; an Ethernet bridge drops its TCP link and is reached anew.
void DeviceOperations::resumeAfterDeviceOperation(kes::DeviceInfo *device,
                                                  const std::function<void()> &then)
{
    const bool bridge =
        device->connectionType == kes::TcpBridgeConnection && device->deviceType == kes::bridgeType;
    const int waitMs = bridge ? m_timing.bridgeSettleMs : m_timing.settleMs;
    QTimer::singleShot(waitMs, this, [this, device, bridge, then] {
        if (m_device == device) {
            if (bridge)
                emit reconnectRequested(device);
            else if (!m_refreshHold)
                resumeRefresh();
        }
        emit busyChanged(false);
        if (then)
            then();
    });
}

kes::DeviceInfo *DeviceOperations::takeDeviceCompletion(int result, uchar id, uchar error)
{
    countError(error, id);
    kes::DeviceInfo *device = m_device;
    if (isDeviceError(error) || result != 0 || !device || device->id == -1) {
        emit busyChanged(false);
        return nullptr;
    }
    return device;
}

void DeviceOperations::onResetCompleted(int result, uchar id, uchar error)
{
    kes::DeviceInfo *device = takeDeviceCompletion(result, id, error);
    if (!device)
        return;
    settleThen(device, [this, device] {
        if (device->modelNumber == kes::boardModelNumber) {
            // A reset board has forgotten the bus rate of its devices: look for them again.
            emit busyChanged(false);
            emit rescanRequested();
        } else if (!m_refreshHold) {
            resumeRefresh();
        }
    });
}

void DeviceOperations::onRebootCompleted(int result, uchar id, uchar error)
{
    kes::DeviceInfo *device = takeDeviceCompletion(result, id, error);
    if (!device)
        return;
    resumeAfterDeviceOperation(device, nullptr);
}

void DeviceOperations::onClearCompleted(int, uchar id, uchar error)
{
    // The encoder-battery assistant shows the result of its clear itself.
    countError(error, id);
}

void DeviceOperations::followAuxCompletion(int result, uchar id, uchar error, const char *failure,
                                           const std::function<void()> &done)
{
    countError(error, id);
    kes::DeviceInfo *device = m_device;
    if (!device || device->id == -1) {
        emit busyChanged(false);
        return;
    }
    if (isDeviceError(error) || result != 0) {
        emit releaseRequested();
        emit busyChanged(false);
        emit notice(Notice::Warning, text(failure));
        return;
    }
    resumeAfterDeviceOperation(device, done);
}

void DeviceOperations::onBackupCompleted(int result, uchar id, uchar error)
{
    followAuxCompletion(
        result, id, error, QT_TRANSLATE_NOOP("MainWindow", "Backup is failed."), [this] {
            emit notice(Notice::Information,
                        text(QT_TRANSLATE_NOOP("MainWindow", "Backup is completed successfully.")));
        });
}

void DeviceOperations::onRestoreCompleted(int result, uchar id, uchar error)
{
    followAuxCompletion(
        result, id, error, QT_TRANSLATE_NOOP("MainWindow", "Restore EEPROM is failed."), [this] {
            emit notice(
                Notice::Information,
                text(QT_TRANSLATE_NOOP("MainWindow", "Restore EEPROM is completed successfully.")));
            emit rescanRequested();
        });
}
