/*
 * Runs the Save sequence as a small state machine over Step. start() takes the form's ID and baud
 * value, then runFrom() falls through the steps, skipping each one that needs no change, until one
 * does. That step goes through awaitConfirmation(), which emits the change and arms the
 * single-shot timer. confirm() for that step resumes at the stored next step, while a timeout ends
 * the run with a message. After the last step the timer runs once more as a quiet settling pause.
 */
#include "dormant/easysavesequence.h"

#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"

#include <QCoreApplication>
#include <QStandardItem>
#include <QTimer>

namespace {

// "Protocol Type" values
constexpr int protocolSbus = 20;
constexpr int protocolIbus = 21;
constexpr int protocolOther = 22;

// Sets or clears only the given bits: withBit(0x09, 0x01, false) gives 0x08.
int withBit(int value, int bit, bool set)
{
    return set ? (value | bit) : (value & ~bit);
}

} // namespace

EasySaveSequence::EasySaveSequence(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &EasySaveSequence::onTimeout);
}

EasySaveSequence::~EasySaveSequence() = default;

void EasySaveSequence::setForm(std::function<Form()> form)
{
    m_form = std::move(form);
}

void EasySaveSequence::setAskExperimental(std::function<bool(int)> ask)
{
    m_askExperimental = std::move(ask);
}

const kes::Item *EasySaveSequence::modelItem(const QString &name) const
{
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

bool EasySaveSequence::start(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    if (m_running || !device || !model)
        return false;
    const QString &type = device->deviceType;
    if (type != kes::deviceTypeProtocol1 && type != kes::deviceTypeProtocol2 &&
        type != kes::bridgeType)
        return false;
    m_model = model;
    m_device = device;
    m_running = true;
    // Only the ID and baud value are taken here; they stay fixed for the whole run, while the
    // protocol and byte steps read the form again when they run.
    const Form form = m_form ? m_form() : Form();
    m_id = form.id;
    m_baud = form.baud;
    // A slot on started() may end or delete the sequence, so the first step runs only if the
    // object still exists and is still running.
    const QPointer<EasySaveSequence> self(this);
    emit started();
    if (self && m_running)
        runFrom(Step::Id);
    return true;
}

// Ends the sequence: whoever shows the spinner stops it before any message about why.
void EasySaveSequence::end(const QString &message)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer->stop();
    // With no awaited step, any late confirm() is ignored.
    m_awaited = Step::Done;
    emit finished(message);
}

void EasySaveSequence::awaitConfirmation(Step step, const QString &stepName, Step next,
                                         const std::function<void()> &change)
{
    m_next = next;
    m_stepName = stepName;
    m_confirmed = false;
    // m_starting marks the emit: a confirm() that arrives inside change() only records itself, and
    // whether to go on is decided below, once change() returns.
    m_starting = true;
    m_awaited = step;
    const QPointer<EasySaveSequence> self(this);
    change();
    if (!self || !m_running)
        return;
    m_starting = false;
    // An owner that confirms inside the emit has already answered: go on at once.
    if (m_confirmed) {
        m_awaited = Step::Done;
        runFrom(next);
        return;
    }
    m_timer->start(m_stepTimeoutMs);
}

void EasySaveSequence::confirm(Step step)
{
    // A confirmation for another step, or one after the run ended, is dropped, so a stale reply
    // cannot move the sequence on.
    if (!m_running || step != m_awaited)
        return;
    m_confirmed = true;
    if (m_starting)
        return;
    m_timer->stop();
    m_awaited = Step::Done;
    runFrom(m_next);
}

void EasySaveSequence::onTimeout()
{
    // Only the settling pause after the last change ends without a word; a change the device
    // did not confirm, the last one too, is reported.
    if (m_awaited == Step::Done) {
        end(QString());
        return;
    }
    end(QCoreApplication::translate("EasyWidget",
                                    "The device did not confirm the new %1 in time.\nThe "
                                    "settings after it were not saved.")
            .arg(m_stepName));
}

// Whether no other device listed under the device's port at that bit rate answers to `id`.
bool EasySaveSequence::isIdFree(int baudRate, int id) const
{
    if (m_device->deviceType == kes::bridgeType &&
        m_device->connectionType == kes::TcpBridgeConnection)
        return true;
    // For a group, the tree item is itself the middle level; for a single device, its parent is.
    // Two levels up from there is the port, whose children are the bit-rate rows.
    QStandardItem *start = m_device->isGroup
                               ? m_device->treeItem
                               : (m_device->treeItem ? m_device->treeItem->parent() : nullptr);
    QStandardItem *baudParent = start ? start->parent() : nullptr;
    QStandardItem *port = baudParent ? baudParent->parent() : nullptr;
    if (!port)
        return true;
    for (int b = 0; b < port->rowCount(); ++b) {
        QStandardItem *baudRow = port->child(b);
        // Bit-rate rows and device rows both keep their number in SortRole, so the bit rate and
        // the ID are compared as plain ints.
        if (!baudRow || baudRow->data(DeviceStore::SortRole).toInt() != baudRate)
            continue;
        for (int m = 0; m < baudRow->rowCount(); ++m) {
            QStandardItem *middle = baudRow->child(m);
            for (int d = 0; middle && d < middle->rowCount(); ++d) {
                QStandardItem *row = middle->child(d);
                if (row && row->data(DeviceStore::SortRole).toInt() == id)
                    return false;
            }
        }
        // Only the first row with that bit rate is searched. The device itself may be listed
        // there, which is why the ID step checks only when the ID actually changes.
        break;
    }
    return true;
}

// Runs the steps of Save from `step` on, until one waits for the device or the sequence ends.
void EasySaveSequence::runFrom(Step step)
{
    const QPointer<EasySaveSequence> self(this);
    const QString sameIdFound = QCoreApplication::translate("EasyWidget", "Same ID founded!!!");
    const QString tryAgain =
        QCoreApplication::translate("EasyWidget", "Please try again with non conflicting ID.");
    switch (step) {
    case Step::Id:
        // An unchanged ID skips the step by falling through to Baud.
        if (m_id != m_device->id) {
            if (!isIdFree(m_device->baudRate, m_id)) {
                end(sameIdFound + QLatin1Char('\n') +
                    QCoreApplication::translate(
                        "EasyWidget",
                        "When changing the ID, please make sure that none of connected "
                        "Kestrixs has an identical ID in the desired baudrate to change.") +
                    QLatin1Char('\n') + tryAgain);
                return;
            }
            const int id = m_id;
            awaitConfirmation(Step::Id, QStringLiteral("ID"), Step::Baud,
                              [&] { emit changeId(id); });
            return;
        }
        Q_FALLTHROUGH();
    case Step::Baud: {
        // An empty box, a model without the item or a value without a bit rate leaves the
        // bus rate alone: guessing one could make the device unreachable.
        const QMap<int, int> &map = m_device->deviceType == kes::deviceTypeProtocol1
                                        ? kes::baudRegister1
                                        : kes::baudRegister2;
        // Example: on a protocol-2 device a box value of 3 is looked up in baudRegister2; if that
        // table has no 3, bitRate stays 0 and the step is skipped.
        const int registerValue = m_baud.toInt();
        const int bitRate = m_baud.isValid() ? map.value(registerValue, 0) : 0;
        if (modelItem(QStringLiteral("Baud Rate (Bus)")) && bitRate != 0 &&
            bitRate != m_device->baudRate) {
            // The ID is checked at the new bit rate, where the device will answer after the
            // change.
            if (!isIdFree(bitRate, m_id)) {
                end(sameIdFound + QLatin1Char('\n') +
                    QCoreApplication::translate(
                        "EasyWidget",
                        "When changing the baudrate, please make sure that none of "
                        "connected Kestrixs has an identical ID in the desired baudrate to "
                        "change.") +
                    QLatin1Char('\n') + tryAgain);
                return;
            }
            awaitConfirmation(Step::Baud, QStringLiteral("Baud Rate (Bus)"), Step::Protocol,
                              [&] { emit changeBaudrate(registerValue); });
            return;
        }
    }
        Q_FALLTHROUGH();
    case Step::Protocol:
        // A false result means the protocol step waits for the device or has ended the run; the
        // guards also stop here if a slot ended or deleted the sequence.
        if (!saveProtocol() || !self || !m_running)
            return;
        Q_FALLTHROUGH();
    // The three byte steps share one entry: saveByteSettings() gets the step it resumes at and
    // skips the earlier ones.
    case Step::DriveMode:
    case Step::Startup:
    case Step::ReturnDelay:
        if (!saveByteSettings(step) || !self || !m_running)
            return;
        Q_FALLTHROUGH();
    case Step::Done:
        // the device settles before the owner polls it again
        m_next = Step::Done;
        m_timer->start(m_stepTimeoutMs);
        return;
    }
}

// The protocol step; false when it waits for the device or ended the sequence.
bool EasySaveSequence::saveProtocol()
{
    const kes::Item *item = modelItem(QStringLiteral("Protocol Type"));
    const QVariant choice = m_form ? m_form().protocol : QVariant();
    const int v = choice.toInt();
    // No item, no choice in the box, or a value the device already has: nothing to write, and the
    // sequence moves on.
    if (!item || !choice.isValid() || v == item->value)
        return true;
    std::function<void()> change;
    if (v == 1 || v == 2 || v == kes::modbusProtocolType) {
        // The item's range decides the request. If the range does not reach the Modbus value, the
        // change goes out as a protocol version; if it includes it, as a protocol type.
        const bool modbusInRange = kes::currentMinimum(item, m_model) <= kes::modbusProtocolType &&
                                   kes::currentMaximum(item, m_model) >= kes::modbusProtocolType;
        if (!modbusInRange) {
            change = [this, v] { emit changeProtocolVersion(v); };
        } else if (m_device->id == 0 && v == kes::modbusProtocolType) {
            end(QCoreApplication::translate(
                "EasyWidget",
                "For Modbus, ID 0 is not allowed.\nPlease try again with another ID."));
            return false;
        } else {
            change = [this, v] { emit changeProtocolType(v); };
        }
    } else if (v == protocolSbus || v == protocolIbus) {
        const QPointer<EasySaveSequence> self(this);
        // Without an ask callback the answer counts as no. The box may run an event loop, hence
        // the check of self afterwards.
        const bool yes = m_askExperimental && m_askExperimental(v);
        if (!self || !m_running)
            return false;
        if (!yes)
            return true; // only this step is skipped
        change = [this, item, v] { emit writeData(item, v); };
    } else if (v == protocolOther) {
        change = [this, item, v] { emit writeData(item, v); };
    } else {
        return true; // a value the panel has no request for
    }
    awaitConfirmation(Step::Protocol, QStringLiteral("Protocol Type"), Step::DriveMode, change);
    return false;
}

// The one-byte settings from `from` on; false when one waits for the device.
bool EasySaveSequence::saveByteSettings(Step from)
{
    struct ByteStep
    {
        Step step;
        const char *itemName;
        int current;
        int wanted;
        Step next;
    };
    const Form form = m_form ? m_form() : Form();
    const int drive = m_device->driveMode;
    const int startup = m_device->startupConfiguration;
    // Each wanted byte is the device's current byte with only the page's bits replaced, masked to
    // eight bits. For example, drive 0x08 with torque-on-goal unchecked and reverse checked gives
    // 0x01.
    const ByteStep steps[] = {
        {Step::DriveMode, "Drive Mode", drive,
         withBit(withBit(drive, torqueOnGoalBit, form.torqueOnGoal), reverseBit, form.reverse) &
             0xFF,
         Step::Startup},
        {Step::Startup, "Startup Configuration", startup,
         withBit(startup, torqueOnStartupBit, form.torqueOnStartup) & 0xFF, Step::ReturnDelay},
        {Step::ReturnDelay, "Return Delay Time", m_device->returnDelayTime, form.returnDelay & 0xFF,
         Step::Done},
    };
    for (const ByteStep &step : steps) {
        // The enum order is the step order, so resuming at Startup skips Drive Mode but still
        // checks Return Delay.
        if (int(step.step) < int(from))
            continue;
        const QString name = QLatin1String(step.itemName);
        const kes::Item *item = modelItem(name);
        if (!item || step.wanted == step.current)
            continue;
        const int value = step.wanted;
        awaitConfirmation(step.step, name, step.next,
                          [this, item, value] { emit writeData(item, value); });
        return false;
    }
    return true;
}
