#include "connection/deviceoperations.h"

#include "connection/deviceconnection.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"

#include <QBrush>
#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardItem>
#include <QTimer>

namespace {

constexpr int mateReadWaitMs = 500;
constexpr int groupWriteGapMs = 50;
constexpr int settleMs = 500;
constexpr int bridgeSettleMs = 2000;
constexpr int switchDisconnectWaitMs = 500;
constexpr int bridgeReconnectWaitMs = 2000;
constexpr int protocol1ReadLimit = 199; // a protocol 1.0 refresh ends at address 199

// The texts the user reads keep the translation context of the main window, where the
// catalogues have them.
QString text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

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

// Waits with the event loop running, so that queued completions and timers go on meanwhile.
void waitInLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

DeviceOperations::DeviceOperations(DeviceConnection *connection, DeviceStore *store,
                                   const kes::Options *options, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_store(store)
    , m_options(options)
{
    connect(connection, &DeviceConnection::writeCompleted, this,
            &DeviceOperations::onWriteCompleted);
    connect(connection, &DeviceConnection::readCompleted, this, &DeviceOperations::onReadCompleted);
    connect(connection, &DeviceConnection::sysWriteCompleted, this,
            [this](int result, uchar id, ushort, int, quint32, uchar error) {
                completionFailed(result, id, error);
            });
    connect(connection, &DeviceConnection::resetCompleted, this,
            &DeviceOperations::onResetCompleted);
    connect(connection, &DeviceConnection::rebootCompleted, this,
            &DeviceOperations::onRebootCompleted);
    connect(connection, &DeviceConnection::clearCompleted, this,
            &DeviceOperations::onClearCompleted);
    connect(connection, &DeviceConnection::auxBackupCompleted, this,
            &DeviceOperations::onBackupCompleted);
    connect(connection, &DeviceConnection::auxRestoreCompleted, this,
            &DeviceOperations::onRestoreCompleted);
}

const kes::Item *DeviceOperations::item(const QString &name) const
{
    kes::ModelInfo *shown = model();
    return shown ? shown->itemsByName.value(name) : nullptr;
}

bool DeviceOperations::ask(Notice kind, const QString &question, const QString &detail) const
{
    return !m_ask || m_ask(kind, question, detail);
}

void DeviceOperations::resumeRefresh()
{
    m_connection->startRefresh(m_device, m_options->develop.readInterval);
}

// The IDs a whole-device operation goes to: every member of a group, or the device itself.
QList<int> DeviceOperations::targetIds(const kes::DeviceInfo *device) const
{
    if (!device->isGroup)
        return {device->id};
    QList<int> ids;
    for (const kes::DeviceInfo *member : DeviceStore::membersOf(device))
        ids.append(member->id);
    return ids;
}

// --- identity and communication ---------------------------------------------------------------

void DeviceOperations::changeId(int id)
{
    const kes::Item *idItem = item(kes::itemId);
    if (!m_device || !idItem)
        return;
    m_connection->stopUpdate();
    m_connection->write(uchar(m_device->id), idItem->address, 1, uchar(id));
}

// Writes `value` to `target` of every member of the current group. Two-axis devices answer for
// their mate as well, so a member that another member named as its mate is not written.
void DeviceOperations::groupWrite(const kes::Item *target, int value)
{
    kes::DeviceInfo *group = m_device;
    const QList<kes::DeviceInfo *> members = DeviceStore::membersOf(group);
    QList<kes::DeviceInfo *> targets;
    const kes::Item *mateItem = item(kes::itemMateId);
    if (!mateItem) {
        targets = members;
    } else {
        QList<int> covered;
        for (kes::DeviceInfo *member : members) {
            if (covered.contains(member->id))
                continue;
            m_lastMateId = -1;
            QEventLoop loop;
            // The read completion, connected first, stores the answer before the loop ends.
            if (m_connection->hasTransport())
                connect(m_connection, &DeviceConnection::readCompleted, &loop, &QEventLoop::quit);
            QTimer::singleShot(mateReadWaitMs, &loop, &QEventLoop::quit);
            m_connection->read(uchar(member->id), mateItem->address, 1, member->protocolVersion);
            loop.exec();
            if (m_device != group)
                return;
            member->reserved = m_lastMateId; // the mate ID of the member
            covered.append(m_lastMateId);
            targets.append(member);
        }
    }
    for (kes::DeviceInfo *member : targets) {
        m_connection->write(uchar(member->id), target->address, 1, uchar(value & 0xFF),
                            member->protocolVersion);
        waitInLoop(groupWriteGapMs);
        if (m_device != group)
            return;
    }
}

void DeviceOperations::writeSetting(const kes::Item *target, int value)
{
    m_connection->stopUpdate();
    if (m_device->isGroup)
        groupWrite(target, value);
    else
        m_connection->write(uchar(m_device->id), target->address, 1, uchar(value));
}

void DeviceOperations::changeBaudrate(int code)
{
    const kes::Item *baud = item(kes::itemBaudRateBus);
    if (!m_device || !baud)
        return;
    writeSetting(baud, code);
}

void DeviceOperations::changeProtocolType(int value)
{
    const kes::Item *protocol = item(kes::itemProtocolType);
    if (!m_device || !protocol || !m_connection->hasTransport())
        return;
    writeSetting(protocol, value);
}

void DeviceOperations::changeProtocolVersion(int value)
{
    const kes::Item *protocol = item(kes::itemProtocolType);
    if (!m_device || !protocol || !m_connection->hasTransport())
        return;
    if (value != 1 && value != 2)
        return;
    const QString target = value == 1 ? kes::protocolVersion1 : kes::protocolVersion2;
    if (m_connection->protocolVersion() == target)
        return;
    writeSetting(protocol, value);
}

void DeviceOperations::changeBridgeBaudrate(int code)
{
    const kes::Item *baud = item(kes::itemBaudRateBus);
    if (!m_device || !baud)
        return;
    m_connection->stopUpdate();
    m_connection->write(uchar(kes::bridgeId), baud->address, 1, uchar(code));
}

void DeviceOperations::changeBridgePort(int port)
{
    const kes::Item *local = item(kes::itemLocalPort);
    if (!m_device || !local)
        return;
    m_connection->stopUpdate();
    m_connection->write(uchar(kes::bridgeId), local->address, 2, ushort(port));
}

void DeviceOperations::writeByName(const QString &name, int value)
{
    const kes::Item *target = item(name);
    if (!m_device || !target)
        return;
    if (target->length != 1 && target->length != 2 && target->length != 4)
        return;
    for (int id : targetIds(m_device))
        m_connection->write(uchar(id), target->address, target->length, quint32(value));
}

// --- whole-device operations ------------------------------------------------------------------

// Without a transport, or over Modbus, these operations get no completion, and the busy state
// they start would keep the window disabled for good; so they are not started.
bool DeviceOperations::canRunDeviceOperation() const
{
    return m_connection->hasTransport() && !m_connection->isModbus();
}

void DeviceOperations::reset()
{
    kes::DeviceInfo *device = m_device;
    if (!device || device->id == -1 || !canRunDeviceOperation())
        return;
    askThenSendToTargets(
        device, Notice::Warning,
        text(QT_TRANSLATE_NOOP("MainWindow", "All values except ID and baudrate are initialized")),
        &DeviceConnection::reset);
}

// Asks before a whole-device operation; on Yes, if the same device is still current and
// nothing else runs, stops the refresh and sends the operation to every target of the device.
void DeviceOperations::askThenSendToTargets(kes::DeviceInfo *device, Notice kind,
                                            const QString &question,
                                            void (DeviceConnection::*send)(uchar))
{
    const bool yes =
        ask(kind, question, text(QT_TRANSLATE_NOOP("MainWindow", "Do you want to continue?")));
    if (!yes || m_device != device || !canRunDeviceOperation())
        return;
    m_connection->stopUpdate();
    for (int id : targetIds(device))
        (m_connection->*send)(uchar(id));
    emit busyChanged(true);
}

void DeviceOperations::reboot()
{
    const kes::DeviceInfo *device = m_device;
    if (!device || device->id == -1 || device->modelNumber == kes::boardModelNumber ||
        !canRunDeviceOperation())
        return;
    m_connection->stopUpdate();
    for (int id : targetIds(device))
        m_connection->reboot(uchar(id));
    emit busyChanged(true);
}

// Backup and restore tell the user of a device on another protocol, Modbus included, why they
// do nothing, before they check whether they could run.
void DeviceOperations::backup()
{
    kes::DeviceInfo *device = m_device;
    if (!device || device->id == -1)
        return;
    if (device->protocolVersion != kes::protocolVersion2) {
        emit notice(
            Notice::Information,
            text(QT_TRANSLATE_NOOP("MainWindow", "This function works only in Protocol 2.0.")));
        return;
    }
    if (!canRunDeviceOperation())
        return;
    askThenSendToTargets(
        device, Notice::Question,
        text(QT_TRANSLATE_NOOP("MainWindow", "Previously saved data will be deleted.")),
        &DeviceConnection::auxBackup);
}

void DeviceOperations::restore()
{
    const kes::DeviceInfo *device = m_device;
    if (!device || device->id == -1 || !model())
        return;
    for (const QString &name : {kes::itemTorqueEnable, kes::itemMateTorqueEnable}) {
        const kes::Item *torque = item(name);
        if (torque && torque->value == 1) {
            emit notice(Notice::Information,
                        text(QT_TRANSLATE_NOOP("MainWindow",
                                               "This function works only in Torque Off state.")));
            return;
        }
    }
    if (device->protocolVersion != kes::protocolVersion2) {
        emit notice(
            Notice::Information,
            text(QT_TRANSLATE_NOOP("MainWindow", "This function works only in Protocol 2.0.")));
        return;
    }
    if (device->isGroup) {
        emit notice(
            Notice::Information,
            text(QT_TRANSLATE_NOOP(
                "MainWindow", "This function only works on ONE Kestrix.\nPlease try again after "
                              "select only one.")));
        return;
    }
    if (!canRunDeviceOperation())
        return;
    m_connection->stopUpdate();
    m_connection->auxRestore(uchar(device->id));
    emit busyChanged(true);
}

void DeviceOperations::clearMultiturn()
{
    if (m_device)
        m_connection->clear(uchar(m_device->id), 1);
}

void DeviceOperations::readHardwareStatus()
{
    const kes::Item *status = item(kes::itemHardwareErrorStatus);
    if (!m_device || !status || m_device->deviceType == kes::bridgeType)
        return;
    m_connection->read(uchar(m_device->id), status->address, 1);
}

// --- error status -----------------------------------------------------------------------------

bool DeviceOperations::isDeviceError(uchar error) const
{
    if (!m_device)
        return false;
    switch (kes::protocolOf(m_device->protocolVersion)) {
    case kes::Protocol::Version1:
        return (error & (0x08 | 0x10 | 0x40)) != 0; // range, checksum, instruction
    case kes::Protocol::Version2:
        return (error & 0x7F) != 0; // bit 7 only flags a hardware alert
    default:
        return false;
    }
}

void DeviceOperations::countError(int error, int id)
{
    if (!m_device)
        return;
    const kes::Protocol protocol = kes::protocolOf(m_device->protocolVersion);
    const int counters = int(m_device->errorCounts.size());
    QList<int> indices;
    if (protocol == kes::Protocol::Version1) {
        for (int i = 0; i < counters; ++i)
            if ((error & 0xFF) & (1 << i))
                indices.append(i);
    } else if (protocol == kes::Protocol::Version2) {
        const int number = error & ~0x80;
        if (number >= 1 && number <= counters)
            indices.append(number - 1);
    } else if (protocol == kes::Protocol::Modbus) {
        // A Modbus exception code c arrives as 100 + c.
        if (error >= 101 && error - 100 <= counters)
            indices.append(error - 101);
    }
    for (int index : qAsConst(indices)) {
        emit errorCounted(index);
        incrementErrorCounter(index, id);
    }
}

void DeviceOperations::incrementErrorCounter(int index, int id)
{
    kes::DeviceInfo *device = m_device;
    if (!device || index < 0 || index >= int(device->errorCounts.size()))
        return;
    ++device->errorCounts[size_t(index)];
    if (!device->isGroup)
        return;
    if (kes::DeviceInfo *member = DeviceStore::memberWithId(device, id))
        ++member->errorCounts[size_t(index)];
}

void DeviceOperations::clearErrorCounts()
{
    kes::DeviceInfo *device = m_device;
    if (!device)
        return;
    device->errorCounts.fill(0);
    if (!device->isGroup)
        return;
    for (kes::DeviceInfo *member : DeviceStore::membersOf(device))
        member->errorCounts.fill(0);
}

bool DeviceOperations::completionFailed(int result, uchar id, uchar error)
{
    countError(error, id);
    if (isDeviceError(error))
        return true;
    if (result == 0)
        return false;
    const QString number = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    const QString message = result == kes::ResultTimeout
                                ? text(QT_TRANSLATE_NOOP("MainWindow", "[ID:%1] TIME OUT"))
                                : text(QT_TRANSLATE_NOOP("MainWindow", "[ID:%1] ERROR"));
    emit requestFailed(message.arg(number));
    return true;
}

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
        QString version;
        if (modbusSwitch && (value == 2 || value == kes::modbusProtocolType))
            version = value == 2 ? kes::protocolVersion2 : kes::protocolModbus;
        else if (!modbusSwitch && (value == 1 || value == 2))
            version = value == 1 ? kes::protocolVersion1 : kes::protocolVersion2;
        if (version.isEmpty())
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
                                            const QString &version, bool modbusSwitch)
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
    QTimer::singleShot(bridgeReconnectWaitMs, this, [this, device] {
        emit busyChanged(false);
        if (m_device == device)
            emit reconnectRequested(device);
    });
}

// --- protocol changes -------------------------------------------------------------------------

void DeviceOperations::applyProtocolVersion(kes::DeviceInfo *device, const QString &version)
{
    if (!device || !model() || !m_connection->hasTransport())
        return;
    device->protocolVersion = version;
    m_connection->setProtocolVersion(version);
    const kes::Protocol protocol = kes::protocolOf(version);
    if (protocol == kes::Protocol::Version1 || protocol == kes::Protocol::Version2) {
        DeviceStore::setProtocolIcon(device, version);
        shadeUnrefreshedRows(device, version);
    }
    clearErrorCounts();
    emit protocolApplied(version, false);
}

// A protocol 1.0 refresh reads the first 200 bytes only: the rows behind them go dark, and
// get their usual colours back under protocol 2.0.
void DeviceOperations::shadeUnrefreshedRows(kes::DeviceInfo *device, const QString &version)
{
    const bool one = kes::protocolOf(version) == kes::Protocol::Version1;
    for (kes::Item *entry : qAsConst(model()->itemsByAddress)) {
        if (!entry || entry->address <= protocol1ReadLimit)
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

void DeviceOperations::switchProtocol(kes::DeviceInfo *device, const QString &version)
{
    if (!device || !model())
        return;
    device->protocolVersion = version;
    device->connectionType = kes::protocolOf(version) == kes::Protocol::Modbus
                                 ? kes::ModbusRtuConnection
                                 : kes::SerialConnection;
    // The device and its mate switch one after the other, each on a connection of its own;
    // so the old one is let go here before the next is built.
    m_connection->disconnectAndWait(switchDisconnectWaitMs);
    // A scan during the wait has dropped every record.
    if (!m_device)
        return;
    emit reconnectRequested(m_device);
    const kes::Protocol protocol = kes::protocolOf(version);
    if (protocol == kes::Protocol::Modbus || protocol == kes::Protocol::Version2)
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
    QTimer::singleShot(settleMs, this, [this, device, step] {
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
    QTimer::singleShot(bridge ? bridgeSettleMs : settleMs, this, [this, device, bridge, then] {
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

void DeviceOperations::onResetCompleted(int result, uchar id, uchar error)
{
    countError(error, id);
    kes::DeviceInfo *device = m_device;
    if (isDeviceError(error) || result != 0 || !device || device->id == -1) {
        emit busyChanged(false);
        return;
    }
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
    countError(error, id);
    kes::DeviceInfo *device = m_device;
    if (isDeviceError(error) || result != 0 || !device || device->id == -1) {
        emit busyChanged(false);
        return;
    }
    resumeAfterDeviceOperation(device, nullptr);
}

void DeviceOperations::onClearCompleted(int, uchar id, uchar error)
{
    // The encoder-battery assistant shows the result of its clear itself.
    countError(error, id);
}

void DeviceOperations::onBackupCompleted(int result, uchar id, uchar error)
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
        emit notice(Notice::Warning, text(QT_TRANSLATE_NOOP("MainWindow", "Backup is failed.")));
        return;
    }
    resumeAfterDeviceOperation(device, [this] {
        emit notice(Notice::Information,
                    text(QT_TRANSLATE_NOOP("MainWindow", "Backup is completed successfully.")));
    });
}

void DeviceOperations::onRestoreCompleted(int result, uchar id, uchar error)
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
        emit notice(Notice::Warning,
                    text(QT_TRANSLATE_NOOP("MainWindow", "Restore EEPROM is failed.")));
        return;
    }
    resumeAfterDeviceOperation(device, [this] {
        emit notice(
            Notice::Information,
            text(QT_TRANSLATE_NOOP("MainWindow", "Restore EEPROM is completed successfully.")));
        emit rescanRequested();
    });
}
