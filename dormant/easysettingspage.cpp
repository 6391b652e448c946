/*
 * Connects the settings page's widgets to an EasySaveSequence it owns. The sequence reads the page
 * through form() and asks about experimental protocols through a warning box, while the show
 * functions put device values into the widgets. fillChoices() must run for a model before
 * showBaudRate() and showProtocol(), since those pick entries by their stored register value. The
 * return delay passes between raw units and the box's units through the item's Scale.
 */
#include "dormant/easysettingspage.h"

#include "devmodel/itemvalue.h"
#include "devmodel/modelinfo.h"
#include "devmodel/modelregistry.h"
#include "dormant/easywidgetform.h"
#include "dormant/engineeringunits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>

namespace {

const char messageStyle[] =
    "QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }";

// "Protocol Type" value of the experimental S.BUS
constexpr int protocolSbus = 20;

QMessageBox *makeBox(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kestrix Quillon 2.0"), text,
                                QMessageBox::Ok, parent);
    box->setStyleSheet(QLatin1String(messageStyle));
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

// The entries carry their register value: the labels may skip values ("-") and start above
// 0, so an entry's position is not the value Save must write.
void fillFromLabels(QComboBox *box, const kes::Item *item, const kes::ModelInfo *model)
{
    // Entries are numbered from the item's current minimum. With minimum 1 and labels "9600", "-",
    // "57600", the box holds "9600" with data 1 and "57600" with data 3.
    const qint32 minimum = kes::currentMinimum(item, model);
    const QStringList &labels = kes::itemLabels(*item);
    box->clear();
    for (int i = 0; i < labels.size(); ++i) {
        const QString text = labels.at(i).trimmed();
        if (!text.isEmpty() && text != QLatin1String("-"))
            box->addItem(text, i + minimum);
    }
}

} // namespace

EasySettingsPage::EasySettingsPage(EasyWidgetForm *form, QWidget *panel)
    : QObject(panel)
    , m_ui(form)
    , m_panel(panel)
    , m_save(new EasySaveSequence(this))
{
    // The callbacks read the page when called, so each step that reads the form sees the widgets
    // as they are at that moment, not as they were when Save was pressed.
    m_save->setForm([this] { return this->form(); });
    m_save->setAskExperimental([this](int protocol) { return askExperimentalProtocol(protocol); });
}

EasySettingsPage::~EasySettingsPage() = default;

const kes::Item *EasySettingsPage::modelItem(const QString &name) const
{
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

void EasySettingsPage::fillChoices()
{
    if (const kes::Item *baud = modelItem(QStringLiteral("Baud Rate (Bus)")))
        fillFromLabels(m_ui->baudrateCombo, baud, m_model);
    if (const kes::Item *protocol = modelItem(QStringLiteral("Protocol Type")))
        fillFromLabels(m_ui->protocolCombo, protocol, m_model);
}

void EasySettingsPage::showBaudRate(int value)
{
    // a value without an entry selects none, so Save cannot write a neighbour's rate
    if (modelItem(QStringLiteral("Baud Rate (Bus)")))
        m_ui->baudrateCombo->setCurrentIndex(m_ui->baudrateCombo->findData(value));
}

void EasySettingsPage::showProtocol(int value)
{
    if (modelItem(QStringLiteral("Protocol Type")))
        m_ui->protocolCombo->setCurrentIndex(m_ui->protocolCombo->findData(value));
}

void EasySettingsPage::showDriveMode(int drive)
{
    // Signals are blocked so that showing the device's state does not reach the boxes' listeners
    // as a user edit.
    const QSignalBlocker goal(m_ui->torqueGoalCheck);
    const QSignalBlocker reverse(m_ui->reverseCheck);
    // Each bit sets its own box: drive 0x09 checks both, 0x08 only torque-on-goal.
    m_ui->torqueGoalCheck->setChecked(drive & EasySaveSequence::torqueOnGoalBit);
    m_ui->reverseCheck->setChecked(drive & EasySaveSequence::reverseBit);
}

void EasySettingsPage::showStartup(int startup)
{
    const QSignalBlocker blocker(m_ui->torqueStartupCheck);
    m_ui->torqueStartupCheck->setChecked(startup & EasySaveSequence::torqueOnStartupBit);
}

// The device counts the return delay in units of the item's Scale (2 µs); without a usable
// Scale the box shows the raw value.
double EasySettingsPage::returnDelayScale() const
{
    const kes::Item *item = modelItem(QStringLiteral("Return Delay Time"));
    return item ? kes::usableFactor(item->scale().toDouble()) : 1.0;
}

void EasySettingsPage::showReturnDelay(int raw)
{
    // Raw 250 with a Scale of 2 shows 500; form() divides by the same factor, so an untouched box
    // gives back 250.
    m_ui->returnDelaySpin->setValue(kes::truncatedRaw(raw * returnDelayScale()));
}

EasySaveSequence::Form EasySettingsPage::form() const
{
    EasySaveSequence::Form form;
    form.id = m_ui->idSpin->value();
    form.baud = m_ui->baudrateCombo->currentData();
    form.protocol = m_ui->protocolCombo->currentData();
    form.torqueOnGoal = m_ui->torqueGoalCheck->isChecked();
    form.reverse = m_ui->reverseCheck->isChecked();
    form.torqueOnStartup = m_ui->torqueStartupCheck->isChecked();
    form.returnDelay = kes::truncatedRaw(m_ui->returnDelaySpin->value() / returnDelayScale());
    return form;
}

void EasySettingsPage::showMessage(const QString &text)
{
    // the box is the panel's child: whoever deletes the panel meanwhile deletes it too
    const QPointer<QMessageBox> box = makeBox(m_panel, text);
    // exec() runs a nested event loop until the box closes, so other events are handled before it
    // returns.
    box->exec();
    delete box;
}

bool EasySettingsPage::askExperimentalProtocol(int protocol)
{
    // Any value other than the S.BUS one gets the iBUS text; saveProtocol() asks only for those
    // two.
    const QString text =
        protocol == protocolSbus
            ? QCoreApplication::translate(
                  "EasyWidget",
                  "Experimental S.BUS is an experimental protocol and may not fully support all "
                  "the features of S.BUS and also may not be fully compatible with other 3rd "
                  "party devices.")
            : QCoreApplication::translate(
                  "EasyWidget",
                  "Experimental iBUS is an experimental protocol and may not fully support all "
                  "the features of iBUS and also may not be fully compatible with other 3rd "
                  "party devices. ");
    const QPointer<QMessageBox> box = makeBox(m_panel, text);
    box->setInformativeText(QCoreApplication::translate("EasyWidget", "Do you want to continue?"));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Yes is the default button, so Enter accepts the experimental protocol.
    box->setDefaultButton(QMessageBox::Yes);
    // the panel, and this page with it, may be gone when the box returns
    const bool yes = box->exec() == QMessageBox::Yes && box;
    delete box;
    return yes;
}
