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
#include <QEventLoop>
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

template <typename Start> bool EasyWidget::waitFor(void (EasyWidget::*completed)(), Start start)
{
    // A confirmation given inside the emit (a direct connection) arrives before the loop
    // runs, so it is kept in a flag the loop is not entered for.
    bool done = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    const auto confirmation = connect(this, completed, &loop, [&] {
        done = true;
        loop.quit();
    });
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const quint64 binding = m_binding;
    const QPointer<EasyWidget> self(this);
    start();
    if (!self)
        return false;
    if (!done) {
        timer.start(stepTimeoutMs);
        loop.exec();
        if (!self)
            return false;
    }
    disconnect(confirmation);
    return done && binding == m_binding;
}

void EasyWidget::showSaveMessage(const QString &text)
{
    // the box is the panel's child: whoever deletes the panel meanwhile deletes it too
    const QPointer<QMessageBox> box = makeBox(this, text);
    box->exec();
    delete box;
}

void EasyWidget::warnNotConfirmed(const QString &step)
{
    showSaveMessage(tr("The device did not confirm the new %1 in time.\nThe settings after it "
                       "were not saved.")
                        .arg(step));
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
    const QPointer<EasyWidget> self(this);
    emit startSpinner();
    if (!self)
        return;
    const bool finished = runSaveSteps();
    if (!self)
        return;
    if (finished) {
        // the device settles before the owner polls it again
        QEventLoop loop;
        QTimer::singleShot(stepTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (!self)
            return;
    }
    m_saving = false;
    emit stopSpinner();
}

// The steps of Save in their order; false when a step ended the sequence (its message has
// been shown) or the panel lost its device.
bool EasyWidget::runSaveSteps()
{
    const QPointer<EasyWidget> self(this);
    const quint64 binding = m_binding;
    auto stillBound = [&] { return self && binding == m_binding && m_device && m_model; };
    const QString sameIdFound = tr("Same ID founded!!!");
    const QString tryAgain = tr("Please try again with non conflicting ID.");

    const int newId = m_ui->idSpin->value();
    if (newId != m_device->id) {
        if (!isIdFree(m_device->baudRate, newId)) {
            showSaveMessage(
                sameIdFound + QLatin1Char('\n') +
                tr("When changing the ID, please make sure that none of connected Kestrixs has "
                   "an identical ID in the desired baudrate to change.") +
                QLatin1Char('\n') + tryAgain);
            return false;
        }
        if (!waitFor(&EasyWidget::changeIdCompleted, [&] { emit changeId(newId); })) {
            if (stillBound())
                warnNotConfirmed(QStringLiteral("ID"));
            return false;
        }
    }

    // An empty box, a model without the item or a value without a bit rate leaves the bus
    // rate alone: guessing one could make the device unreachable.
    const QVariant baudData = m_ui->baudrateCombo->currentData();
    if (modelItem(QStringLiteral("Baud Rate (Bus)")) && baudData.isValid()) {
        const int registerValue = baudData.toInt();
        const QMap<int, int> &map = m_device->deviceType == kes::deviceTypeProtocol1
                                        ? kes::baudRegister1
                                        : kes::baudRegister2;
        const int bitRate = map.value(registerValue, 0);
        if (bitRate != 0 && bitRate != m_device->baudRate) {
            if (!isIdFree(bitRate, newId)) {
                showSaveMessage(sameIdFound + QLatin1Char('\n') +
                                tr("When changing the baudrate, please make sure that none of "
                                   "connected Kestrixs has an identical ID in the desired "
                                   "baudrate to change.") +
                                QLatin1Char('\n') + tryAgain);
                return false;
            }
            if (!waitFor(&EasyWidget::changeBaudrateCompleted,
                         [&] { emit changeBaudrate(registerValue); })) {
                if (stillBound())
                    warnNotConfirmed(QStringLiteral("Baud Rate (Bus)"));
                return false;
            }
        }
    }
    if (!stillBound())
        return false;

    if (const kes::Item *item = modelItem(QStringLiteral("Protocol Type"))) {
        const QVariant choice = m_ui->protocolCombo->currentData();
        const int v = choice.toInt();
        if (choice.isValid() && v != item->value) {
            std::function<void()> change;
            if (v == 1 || v == 2 || v == kes::modbusProtocolType) {
                const bool modbusInRange =
                    kes::currentMinimum(item, m_model) <= kes::modbusProtocolType &&
                    kes::currentMaximum(item, m_model) >= kes::modbusProtocolType;
                if (!modbusInRange) {
                    change = [&] { emit changeProtocolVersion(v); };
                } else if (m_device->id == 0 && v == kes::modbusProtocolType) {
                    showSaveMessage(tr("For Modbus, ID 0 is not allowed.\nPlease try again with "
                                       "another ID."));
                    return false;
                } else {
                    change = [&] { emit changeProtocolType(v); };
                }
            } else if (v == protocolSbus || v == protocolIbus) {
                if (askExperimentalProtocol(v))
                    change = [&] { emit writeData(item, v); };
                if (!stillBound())
                    return false;
            } else if (v == protocolOther) {
                change = [&] { emit writeData(item, v); };
            }
            if (change && !waitFor(&EasyWidget::changeProtocolCompleted, change)) {
                if (stillBound())
                    warnNotConfirmed(QStringLiteral("Protocol Type"));
                return false;
            }
        }
    }
    if (!stillBound())
        return false;

    struct ByteStep
    {
        const char *itemName;
        int current;
        int wanted;
        void (EasyWidget::*completed)();
    };
    const ByteStep steps[] = {
        {"Drive Mode", m_device->driveMode,
         withBit(withBit(m_device->driveMode, torqueOnGoalBit, m_ui->torqueGoalCheck->isChecked()),
                 reverseBit, m_ui->reverseCheck->isChecked()) &
             0xFF,
         &EasyWidget::changeDriveModeCompleted},
        {"Startup Configuration", m_device->startupConfiguration,
         withBit(m_device->startupConfiguration, torqueOnStartupBit,
                 m_ui->torqueStartupCheck->isChecked()) &
             0xFF,
         &EasyWidget::changeStartupCompleted},
        {"Return Delay Time", m_device->returnDelayTime,
         kes::truncatedRaw(m_ui->returnDelaySpin->value() / returnDelayScale()) & 0xFF,
         &EasyWidget::changeReturnDelayCompleted},
    };
    for (const ByteStep &step : steps) {
        const QString name = QLatin1String(step.itemName);
        const kes::Item *item = modelItem(name);
        if (!item || step.wanted == step.current)
            continue;
        if (!waitFor(step.completed, [&] { emit writeData(item, step.wanted); })) {
            if (stillBound())
                warnNotConfirmed(name);
            return false;
        }
        if (!stillBound())
            return false;
    }
    return true;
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
