// The settings page of the simplified device panel and its Save sequence: ID, baud rate,
// protocol, drive mode, start-up configuration and return delay, changed one after another.
// Each change leaves the panel as a signal; the owner carries it out and confirms it through
// the matching public slot, which the sequence waits for (at most a second per step).

#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"
#include "dormant/engineeringunits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardItem>
#include <QTimer>

#include <functional>

namespace {

constexpr int stepTimeoutMs = 1000;

const char messageStyle[] =
    "QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }";

// drive-mode and start-up bits the page shows
constexpr int reverseBit = 0x01;
constexpr int torqueOnGoalBit = 0x08;
constexpr int torqueOnStartupBit = 0x01;

// "Protocol Type" values
constexpr int protocolSbus = 20;
constexpr int protocolIbus = 21;
constexpr int protocolOther = 22;

int withBit(int value, int bit, bool set)
{
    return set ? (value | bit) : (value & ~bit);
}

QMessageBox *makeBox(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kestrix Quillon 2.0"), text,
                                QMessageBox::Ok, parent);
    box->setStyleSheet(QLatin1String(messageStyle));
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

} // namespace

void EasyWidget::fillSettingBoxes()
{
    if (const kes::Item *baud = modelItem(QStringLiteral("Baud Rate (Bus)"))) {
        // The entries carry their register value: the labels may skip values ("-") and start
        // above 0, so an entry's position is not the value Save must write.
        const qint32 minimum = kes::currentMinimum(baud, m_model);
        const QStringList &labels = kes::itemLabels(*baud);
        m_ui->baudrateCombo->clear();
        for (int i = 0; i < labels.size(); ++i) {
            const QString text = labels.at(i).trimmed();
            if (!text.isEmpty() && text != QLatin1String("-"))
                m_ui->baudrateCombo->addItem(text, i + minimum);
        }
    }
    if (const kes::Item *protocol = modelItem(QStringLiteral("Protocol Type"))) {
        const qint32 minimum = kes::currentMinimum(protocol, m_model);
        const QStringList &labels = kes::itemLabels(*protocol);
        m_ui->protocolCombo->clear();
        for (int i = 0; i < labels.size(); ++i) {
            const QString text = labels.at(i).trimmed();
            if (!text.isEmpty() && text != QLatin1String("-"))
                m_ui->protocolCombo->addItem(text, i + minimum);
        }
    }
}

void EasyWidget::onIdChanged(int /*new_id*/)
{
    emit changeIdCompleted();
}

void EasyWidget::onBaudrateChanged(int new_baudrate)
{
    if (modelItem(QStringLiteral("Baud Rate (Bus)"))) {
        // a value without an entry selects none, so Save cannot write a neighbour's rate
        m_ui->baudrateCombo->setCurrentIndex(m_ui->baudrateCombo->findData(new_baudrate));
    }
    emit changeBaudrateCompleted();
}

void EasyWidget::onProtocolChanged(int new_protocol)
{
    if (modelItem(QStringLiteral("Protocol Type"))) {
        m_ui->protocolCombo->setCurrentIndex(m_ui->protocolCombo->findData(new_protocol));
    }
    emit changeProtocolCompleted();
}

void EasyWidget::onDriveModeChanged(int drive)
{
    const QSignalBlocker goal(m_ui->torqueGoalCheck);
    const QSignalBlocker reverse(m_ui->reverseCheck);
    m_ui->torqueGoalCheck->setChecked(drive & torqueOnGoalBit);
    m_ui->reverseCheck->setChecked(drive & reverseBit);
    emit changeDriveModeCompleted();
}

void EasyWidget::onStartupChanged(int startup)
{
    const QSignalBlocker blocker(m_ui->torqueStartupCheck);
    m_ui->torqueStartupCheck->setChecked(startup & torqueOnStartupBit);
    emit changeStartupCompleted();
}

// The device counts the return delay in units of the item's Scale (2 µs); without a usable
// Scale the box shows the raw value.
double EasyWidget::returnDelayScale() const
{
    const kes::Item *item = modelItem(QStringLiteral("Return Delay Time"));
    return item ? kes::usableFactor(item->scale.toDouble()) : 1.0;
}

void EasyWidget::onReturnDelayChanged(int return_delay)
{
    m_ui->returnDelaySpin->setValue(kes::truncatedRaw(return_delay * returnDelayScale()));
    emit changeReturnDelayCompleted();
}

void EasyWidget::refreshSettings()
{
    if (!m_model || !m_device)
        return;
    if (const kes::Item *item = modelItem(QStringLiteral("Baud Rate (Bus)"))) {
        m_device->baudRateValue = item->value;
        onBaudrateChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Protocol Type"))) {
        m_device->protocolTypeValue = item->value;
        onProtocolChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Drive Mode"))) {
        m_device->driveMode = item->value;
        onDriveModeChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Startup Configuration"))) {
        m_device->startupConfiguration = item->value;
        onStartupChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Return Delay Time"))) {
        m_device->returnDelayTime = item->value;
        onReturnDelayChanged(item->value);
    }
    updateEnabledState();
    applyControlOptions();
}

// Whether no other device listed under the device's port at that bit rate answers to `id`.
bool EasyWidget::isIdFree(int baudRate, int id) const
{
    if (m_device->deviceType == kes::bridgeType &&
        m_device->connectionType == kes::TcpBridgeConnection)
        return true;
    QStandardItem *start = m_device->isGroup
                               ? m_device->treeItem
                               : (m_device->treeItem ? m_device->treeItem->parent() : nullptr);
    QStandardItem *baudParent = start ? start->parent() : nullptr;
    QStandardItem *port = baudParent ? baudParent->parent() : nullptr;
    if (!port)
        return true;
    for (int b = 0; b < port->rowCount(); ++b) {
        QStandardItem *baudRow = port->child(b);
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
        break;
    }
    return true;
}

void EasyWidget::showSaveMessage(const QString &text)
{
    // the box is the panel's child: whoever deletes the panel meanwhile deletes it too
    const QPointer<QMessageBox> box = makeBox(this, text);
    box->exec();
    delete box;
}

bool EasyWidget::askExperimentalProtocol(int protocol)
{
    const QString text =
        protocol == protocolSbus
            ? tr("Experimental S.BUS is an experimental protocol and may not fully support all "
                 "the features of S.BUS and also may not be fully compatible with other 3rd "
                 "party devices.")
            : tr("Experimental iBUS is an experimental protocol and may not fully support all "
                 "the features of iBUS and also may not be fully compatible with other 3rd "
                 "party devices. ");
    const QPointer<QMessageBox> box = makeBox(this, text);
    box->setInformativeText(tr("Do you want to continue?"));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    const bool yes = box->exec() == QMessageBox::Yes && box;
    delete box;
    return yes;
}

void EasyWidget::on_saveButton_clicked()
{
    if (m_saving || !m_device || !m_model)
        return;
    const QString &type = m_device->deviceType;
    if (type != kes::deviceTypeProtocol1 && type != kes::deviceTypeProtocol2 &&
        type != kes::bridgeType)
        return;
    m_saving = true;
    m_saveId = m_ui->idSpin->value();
    m_saveBaud = m_ui->baudrateCombo->currentData();
    const QPointer<EasyWidget> self(this);
    emit startSpinner();
    if (self && m_saving)
        runSaveFrom(SaveStep::Id);
}

// Ends the sequence: the spinner stops before any message about why.
void EasyWidget::endSave(const QString &message)
{
    if (!m_saving)
        return;
    m_saving = false;
    m_saveTimer->stop();
    disconnect(m_saveConfirmation);
    const QPointer<EasyWidget> self(this);
    emit stopSpinner();
    if (self && !message.isEmpty())
        showSaveMessage(message);
}

void EasyWidget::awaitConfirmation(void (EasyWidget::*completed)(), const QString &stepName,
                                   SaveStep next, const std::function<void()> &start)
{
    m_saveNext = next;
    m_saveStepName = stepName;
    m_saveConfirmed = false;
    m_saveStarting = true;
    disconnect(m_saveConfirmation);
    m_saveConfirmation = connect(this, completed, this, &EasyWidget::onSaveConfirmed);
    const QPointer<EasyWidget> self(this);
    start();
    if (!self || !m_saving)
        return;
    m_saveStarting = false;
    // An owner that confirms inside the emit has already answered: go on at once.
    if (m_saveConfirmed) {
        disconnect(m_saveConfirmation);
        runSaveFrom(next);
        return;
    }
    m_saveTimer->start(stepTimeoutMs);
}

void EasyWidget::onSaveConfirmed()
{
    if (!m_saving)
        return;
    m_saveConfirmed = true;
    if (m_saveStarting)
        return;
    m_saveTimer->stop();
    disconnect(m_saveConfirmation);
    runSaveFrom(m_saveNext);
}

void EasyWidget::onSaveTimeout()
{
    if (m_saveNext == SaveStep::Done) {
        endSave(QString()); // the settling pause after the last change
        return;
    }
    endSave(tr("The device did not confirm the new %1 in time.\nThe settings after it were not "
               "saved.")
                .arg(m_saveStepName));
}

// Runs the steps of Save from `step` on, until one waits for the device or the sequence ends.
void EasyWidget::runSaveFrom(SaveStep step)
{
    const QPointer<EasyWidget> self(this);
    const QString sameIdFound = tr("Same ID founded!!!");
    const QString tryAgain = tr("Please try again with non conflicting ID.");
    switch (step) {
    case SaveStep::Id:
        if (m_saveId != m_device->id) {
            if (!isIdFree(m_device->baudRate, m_saveId)) {
                endSave(sameIdFound + QLatin1Char('\n') +
                        tr("When changing the ID, please make sure that none of connected "
                           "Kestrixs has an identical ID in the desired baudrate to change.") +
                        QLatin1Char('\n') + tryAgain);
                return;
            }
            const int id = m_saveId;
            awaitConfirmation(&EasyWidget::changeIdCompleted, QStringLiteral("ID"), SaveStep::Baud,
                              [&] { emit changeId(id); });
            return;
        }
        Q_FALLTHROUGH();
    case SaveStep::Baud: {
        // An empty box, a model without the item or a value without a bit rate leaves the
        // bus rate alone: guessing one could make the device unreachable.
        const QMap<int, int> &map = m_device->deviceType == kes::deviceTypeProtocol1
                                        ? kes::baudRegister1
                                        : kes::baudRegister2;
        const int registerValue = m_saveBaud.toInt();
        const int bitRate = m_saveBaud.isValid() ? map.value(registerValue, 0) : 0;
        if (modelItem(QStringLiteral("Baud Rate (Bus)")) && bitRate != 0 &&
            bitRate != m_device->baudRate) {
            if (!isIdFree(bitRate, m_saveId)) {
                endSave(sameIdFound + QLatin1Char('\n') +
                        tr("When changing the baudrate, please make sure that none of "
                           "connected Kestrixs has an identical ID in the desired baudrate to "
                           "change.") +
                        QLatin1Char('\n') + tryAgain);
                return;
            }
            awaitConfirmation(&EasyWidget::changeBaudrateCompleted,
                              QStringLiteral("Baud Rate (Bus)"), SaveStep::Protocol,
                              [&] { emit changeBaudrate(registerValue); });
            return;
        }
    }
        Q_FALLTHROUGH();
    case SaveStep::Protocol:
        if (!saveProtocol() || !self || !m_saving)
            return;
        Q_FALLTHROUGH();
    case SaveStep::DriveMode:
    case SaveStep::Startup:
    case SaveStep::ReturnDelay:
        if (!saveByteSettings(step) || !self || !m_saving)
            return;
        Q_FALLTHROUGH();
    case SaveStep::Done:
        // the device settles before the owner polls it again
        m_saveNext = SaveStep::Done;
        m_saveTimer->start(stepTimeoutMs);
        return;
    }
}

// The protocol step; false when it waits for the device or ended the sequence.
bool EasyWidget::saveProtocol()
{
    const kes::Item *item = modelItem(QStringLiteral("Protocol Type"));
    const QVariant choice = m_ui->protocolCombo->currentData();
    const int v = choice.toInt();
    if (!item || !choice.isValid() || v == item->value)
        return true;
    std::function<void()> change;
    if (v == 1 || v == 2 || v == kes::modbusProtocolType) {
        const bool modbusInRange = kes::currentMinimum(item, m_model) <= kes::modbusProtocolType &&
                                   kes::currentMaximum(item, m_model) >= kes::modbusProtocolType;
        if (!modbusInRange) {
            change = [this, v] { emit changeProtocolVersion(v); };
        } else if (m_device->id == 0 && v == kes::modbusProtocolType) {
            endSave(tr("For Modbus, ID 0 is not allowed.\nPlease try again with another ID."));
            return false;
        } else {
            change = [this, v] { emit changeProtocolType(v); };
        }
    } else if (v == protocolSbus || v == protocolIbus) {
        const QPointer<EasyWidget> self(this);
        const bool yes = askExperimentalProtocol(v);
        if (!self || !m_saving)
            return false;
        if (!yes)
            return true; // only this step is skipped
        change = [this, item, v] { emit writeData(item, v); };
    } else if (v == protocolOther) {
        change = [this, item, v] { emit writeData(item, v); };
    } else {
        return true; // a value the panel has no request for
    }
    awaitConfirmation(&EasyWidget::changeProtocolCompleted, QStringLiteral("Protocol Type"),
                      SaveStep::DriveMode, change);
    return false;
}

// The one-byte settings from `from` on; false when one waits for the device.
bool EasyWidget::saveByteSettings(SaveStep from)
{
    struct ByteStep
    {
        SaveStep step;
        const char *itemName;
        int current;
        int wanted;
        void (EasyWidget::*completed)();
        SaveStep next;
    };
    const int drive = m_device->driveMode;
    const int startup = m_device->startupConfiguration;
    const ByteStep steps[] = {
        {SaveStep::DriveMode, "Drive Mode", drive,
         withBit(withBit(drive, torqueOnGoalBit, m_ui->torqueGoalCheck->isChecked()), reverseBit,
                 m_ui->reverseCheck->isChecked()) &
             0xFF,
         &EasyWidget::changeDriveModeCompleted, SaveStep::Startup},
        {SaveStep::Startup, "Startup Configuration", startup,
         withBit(startup, torqueOnStartupBit, m_ui->torqueStartupCheck->isChecked()) & 0xFF,
         &EasyWidget::changeStartupCompleted, SaveStep::ReturnDelay},
        {SaveStep::ReturnDelay, "Return Delay Time", m_device->returnDelayTime,
         kes::truncatedRaw(m_ui->returnDelaySpin->value() / returnDelayScale()) & 0xFF,
         &EasyWidget::changeReturnDelayCompleted, SaveStep::Done},
    };
    for (const ByteStep &step : steps) {
        if (int(step.step) < int(from))
            continue;
        const QString name = QLatin1String(step.itemName);
        const kes::Item *item = modelItem(name);
        if (!item || step.wanted == step.current)
            continue;
        const int value = step.wanted;
        awaitConfirmation(step.completed, name, step.next,
                          [this, item, value] { emit writeData(item, value); });
        return false;
    }
    return true;
}
