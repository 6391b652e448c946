// The device operations as the user starts them: ID, baud-rate, protocol and bridge changes,
// writes by name and to a group, reset, reboot, backup and restore in the device, multi-turn
// clear and the error status. Their follow-ups are in deviceoperationsfollowups.cpp.
#include "connection/deviceoperations.h"

#include "connection/deviceconnection.h"
#include "connection/localwait.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "devmodel/requesterror.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// The texts the user reads keep the translation context of the main window, where the
// catalogues have them.
QString DeviceOperations::text(const char *source)
{
    // QCoreApplication::translate returns the source text unchanged when no installed catalogue
    // has it under this context, so untranslated texts still show in English.
    return QCoreApplication::translate("MainWindow", source);
}

DeviceOperations::DeviceOperations(DeviceConnection *connection, DeviceStore *store,
                                   QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_store(store)
{
    connect(connection, &DeviceConnection::writeCompleted, this,
            &DeviceOperations::onWriteCompleted);
    connect(connection, &DeviceConnection::readCompleted, this, &DeviceOperations::onReadCompleted);
    // System-write completions have no follow-up of their own: only their error is counted and
    // reported through completionFailed, and its result is dropped.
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
    // Null when no model is shown or the model has no item of that name; every operation below
    // checks this before it uses an address.
    return shown ? shown->itemsByName.value(name) : nullptr;
}

bool DeviceOperations::ask(Notice kind, const QString &question, const QString &detail) const
{
    // Without an asker every question counts as answered Yes, so the operation goes ahead unasked.
    return !m_ask || m_ask(kind, question, detail);
}

void DeviceOperations::resumeRefresh()
{
    // The one-argument startRefresh runs at the refresh interval of the options, not at any graph
    // rate.
    m_connection->startRefresh(m_device);
}

// The IDs a whole-device operation goes to: every member of a group, or the device itself.
QList<int> DeviceOperations::targetIds(const kes::DeviceInfo *device) const
{
    // A group without members yields an empty list, so a whole-device operation then sends
    // nothing.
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
    // The new ID is written as one byte to the device's current ID, so it is cut to its low 8
    // bits: 300 becomes 44.
    m_connection->write(uchar(m_device->id), idItem->address, 1, uchar(id));
}

// Writes `value` to `target` of every member of the current group. Two-axis devices answer for
// their mate as well, so a member that another member named as its mate is not written.
void DeviceOperations::groupWrite(const kes::Item *target, int value)
{
    // Kept to notice when the user switches device while the nested event loops below run; the
    // writes then stop.
    kes::DeviceInfo *group = m_device;
    const QList<kes::DeviceInfo *> members = DeviceStore::membersOf(group);
    QList<kes::DeviceInfo *> targets;
    // Without a mate item in the model, every member is written, mates included.
    const kes::Item *mateItem = item(kes::itemMateId);
    if (!mateItem) {
        targets = members;
    } else {
        QList<int> covered;
        for (kes::DeviceInfo *member : members) {
            if (covered.contains(member->id))
                continue;
            // Reset before each read so that a read that times out leaves -1 as the member's mate.
            m_lastMateId = -1;
            QEventLoop loop;
            // The read completion, connected first, stores the answer before the loop ends.
            if (m_connection->hasTransport())
                connect(m_connection, &DeviceConnection::readCompleted, &loop, &QEventLoop::quit);
            // Bounds the wait: without a transport no completion arrives, and the loop ends only
            // here.
            QTimer::singleShot(m_timing.mateReadMs, &loop, &QEventLoop::quit);
            m_connection->read(uchar(member->id), mateItem->address, 1, member->protocolVersion);
            // The nested loop processes every pending event, user input included, so the current
            // device can change before it returns.
            loop.exec();
            if (m_device != group)
                return;
            // Stores the mate ID read, or -1 when no answer came in time.
            member->reserved = m_lastMateId; // the mate ID of the member
            // Members named as a mate are skipped later: with members 1, 2 and 3, where 1 names 2
            // as its mate, 1 is written, 2 is skipped and 3 is read and written.
            covered.append(m_lastMateId);
            targets.append(member);
        }
    }
    for (kes::DeviceInfo *member : targets) {
        // Only the low byte of the value is written, with each member's own protocol.
        m_connection->write(uchar(member->id), target->address, 1, uchar(value & 0xFF),
                            member->protocolVersion);
        // Waits between writes while the event loop runs, which again lets the current device
        // change.
        kes::waitInLoop(m_timing.groupWriteGapMs);
        if (m_device != group)
            return;
    }
}

void DeviceOperations::writeSetting(const kes::Item *target, int value)
{
    m_connection->stopUpdate();
    // Callers have checked m_device already; this method does not.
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
    // Only 1 and 2 name a protocol version; any other value, or the version already in use, writes
    // nothing.
    if (value != 1 && value != 2)
        return;
    const kes::Protocol target = value == 1 ? kes::Protocol::Version1 : kes::Protocol::Version2;
    if (m_connection->protocolVersion() == target)
        return;
    // The version goes to the same protocol item that changeProtocolType writes.
    writeSetting(protocol, value);
}

void DeviceOperations::changeBridgeBaudrate(int code)
{
    const kes::Item *baud = item(kes::itemBaudRateBus);
    if (!m_device || !baud)
        return;
    m_connection->stopUpdate();
    // Bridge writes go to the fixed bridge ID whatever device is current; only the item address
    // comes from the shown model.
    m_connection->write(uchar(kes::bridgeId), baud->address, 1, uchar(code));
}

void DeviceOperations::changeBridgePort(int port)
{
    const kes::Item *local = item(kes::itemLocalPort);
    if (!m_device || !local)
        return;
    m_connection->stopUpdate();
    // The port goes out as two bytes, so 70000 arrives as 4464.
    m_connection->write(uchar(kes::bridgeId), local->address, 2, ushort(port));
}

void DeviceOperations::writeByName(const QString &name, int value)
{
    const kes::Item *target = item(name);
    if (!m_device || !target)
        return;
    // Only 1, 2 and 4 bytes map to a write width; an item of any other length is not written.
    if (target->length != 1 && target->length != 2 && target->length != 4)
        return;
    // Unlike writeSetting, this neither stops the refresh nor skips mates: each target ID gets the
    // full value.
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
    // A device whose ID is -1 gets no whole-device operation.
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
    // The checks are repeated after the answer, because the question can take time in which the
    // current device or the transport changes.
    if (!yes || m_device != device || !canRunDeviceOperation())
        return;
    m_connection->stopUpdate();
    for (int id : targetIds(device))
        (m_connection->*send)(uchar(id));
    // One busy report covers all targets, sent after every request has left.
    emit busyChanged(true);
}

void DeviceOperations::reboot()
{
    const kes::DeviceInfo *device = m_device;
    // Reboot asks nothing, and is never sent to a device of the board model number.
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
    if (device->protocolVersion != kes::Protocol::Version2) {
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
    // Either torque item at 1 in the shown model's records blocks the restore; an item missing
    // from the model is not checked.
    for (const QString &name : {kes::itemTorqueEnable, kes::itemMateTorqueEnable}) {
        const kes::Item *torque = item(name);
        if (torque && torque->value == 1) {
            emit notice(Notice::Information,
                        text(QT_TRANSLATE_NOOP("MainWindow",
                                               "This function works only in Torque Off state.")));
            return;
        }
    }
    if (device->protocolVersion != kes::Protocol::Version2) {
        emit notice(
            Notice::Information,
            text(QT_TRANSLATE_NOOP("MainWindow", "This function works only in Protocol 2.0.")));
        return;
    }
    // Restore goes to one device only, so a group is refused rather than sent to each member.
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
    // The device's own ID is used, as groups were refused above.
    m_connection->auxRestore(uchar(device->id));
    emit busyChanged(true);
}

void DeviceOperations::clearMultiturn()
{
    // Sent with parameter 1; the refresh keeps running and no busy state starts.
    if (m_device)
        m_connection->clear(uchar(m_device->id), 1);
}

void DeviceOperations::readHardwareStatus()
{
    const kes::Item *status = item(kes::itemHardwareErrorStatus);
    // Bridges are not asked for this status.
    if (!m_device || !status || m_device->deviceType == kes::bridgeType)
        return;
    m_connection->read(uchar(m_device->id), status->address, 1);
}

// --- error status -----------------------------------------------------------------------------

bool DeviceOperations::isDeviceError(uchar error) const
{
    // Whether an error byte is a device error depends on the current device's protocol, not on the
    // answering member's.
    return m_device && kes::isRequestError(m_device->protocolVersion, error);
}

void DeviceOperations::countError(int error, int id)
{
    if (!m_device)
        return;
    const kes::Protocol protocol = m_device->protocolVersion;
    // The number of counters bounds every index; an error of 0 maps to no counter in any protocol.
    const int counters = int(m_device->errorCounts.size());
    QList<int> indices;
    if (protocol == kes::Protocol::Version1) {
        // Version 1 sends a bit mask with one bit per counter: 0x05 counts counters 0 and 2.
        for (int i = 0; i < counters; ++i)
            if ((error & 0xFF) & (1 << i))
                indices.append(i);
    } else if (protocol == kes::Protocol::Version2) {
        // Version 2 sends a number with bit 0x80 possibly set; 0x83 gives 3, counter index 2.
        const int number = error & ~0x80;
        if (number >= 1 && number <= counters)
            indices.append(number - 1);
    } else if (protocol == kes::Protocol::Modbus) {
        // A Modbus exception code c arrives as 100 + c.
        if (error >= 101 && error - 100 <= counters)
            indices.append(error - 101);
    }
    for (int index : qAsConst(indices)) {
        // Listeners hear of each counter before it is incremented.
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
    // In a group, the group's counter and the counter of the member that answered both rise; an
    // unknown ID raises only the group's.
    if (kes::DeviceInfo *member = DeviceStore::memberWithId(device, id))
        ++member->errorCounts[size_t(index)];
}

void DeviceOperations::clearErrorCounts()
{
    kes::DeviceInfo *device = m_device;
    if (!device)
        return;
    // Members are cleared too, so group and member totals restart together.
    device->errorCounts.fill(0);
    if (!device->isGroup)
        return;
    for (kes::DeviceInfo *member : DeviceStore::membersOf(device))
        member->errorCounts.fill(0);
}

bool DeviceOperations::completionFailed(int result, uchar id, uchar error)
{
    // Errors are counted before anything else, so a successful result with an error byte is still
    // counted.
    countError(error, id);
    if (isDeviceError(error))
        return true;
    // A zero result with no device error is success.
    if (result == 0)
        return false;
    // The ID is padded to three digits: 7 shows as 007.
    const QString number = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    // A timeout gets its own text; every other nonzero result gets the generic one.
    const QString message = result == kes::ResultTimeout
                                ? text(QT_TRANSLATE_NOOP("MainWindow", "[ID:%1] TIME OUT"))
                                : text(QT_TRANSLATE_NOOP("MainWindow", "[ID:%1] ERROR"));
    emit requestFailed(message.arg(number));
    return true;
}
