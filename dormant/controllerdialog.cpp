/*
 * Shows the controller values of a device model for its current operating mode, one stacked page
 * per loop structure with a picture of the loop, and sends edited values out through the writeData
 * signal. The constructor turns the controlRows table into the Control list, finding each spin
 * box, label and unit label by object name. setDevice loads every control from the items' initial
 * values. setOperatingMode maps a mode name to a modeRows index, which chooses the page and the
 * picture and reloads that page's unmarked controls from current values; it does nothing before a
 * model is set. A user edit marks its control, and OK or Apply write the marked controls of the
 * shown page, converted back to raw units when the actual-unit check is on.
 */
#include "dormant/controllerdialog.h"

#include "ui_controllerdialog.h"

#include "devmodel/itemvalue.h"
#include "dormant/engineeringunits.h"

#include <QGraphicsScene>
#include <QSignalBlocker>

namespace {

// Model families by the leading letters of the model name: the first family's two series run
// the six operating modes with current-based position, the second family's drives cascade
// position, velocity and current loops. Tested in this order, case-sensitively.
const QStringList firstFamilyPrefixes = {QStringLiteral("Brisk B"), QStringLiteral("Brisk H")};
const QString secondFamilyPrefix = QStringLiteral("Corvan");

// The enum values double as page indexes of the stack, so their order must match the pages in the
// form.
enum Page {
    CurrentPage,
    VelocityPage,
    PositionPage,
    CurrentPositionPage,
    EmptyPage,
    SecondVelocityPage,
    SecondPositionPage
};

struct ModeRow
{
    Page page;
    const char *picture; // under ":/image/image/", none for nullptr
};

// by mode index 0..10
const ModeRow modeRows[] = {
    {CurrentPage, "ctrl_current.png"},
    {VelocityPage, "ctrl_velocity.png"},
    {EmptyPage, "ctrl_pwm.png"},
    {PositionPage, "ctrl_position.png"},
    {PositionPage, "ctrl_position.png"},
    {CurrentPositionPage, "ctrl_current_position.png"},
    {CurrentPage, "ctrl_current.png"},
    {SecondVelocityPage, "ctrl_velocity2.png"},
    {SecondPositionPage, "ctrl_position2.png"},
    {SecondPositionPage, "ctrl_position2.png"},
    {EmptyPage, "ctrl_pwm.png"},
};
// A mode's position in this list is its modeRows index: "Extended Position" is 4, a position page.
const QStringList firstFamilyModes = {QStringLiteral("Current"),
                                      QStringLiteral("Velocity"),
                                      QStringLiteral("PWM"),
                                      QStringLiteral("Position"),
                                      QStringLiteral("Extended Position"),
                                      QStringLiteral("Current-based Position")};
// Second-family modes are offset by 6 in modeRows: "PWM" is 4 here, so index 10, the empty page
// with the PWM picture.
const QStringList secondFamilyModes = {QStringLiteral("Current"), QStringLiteral("Velocity"),
                                       QStringLiteral("Position"),
                                       QStringLiteral("Extended Position"), QStringLiteral("PWM")};

// The value controls page by page, group by group, row by row: the order a page is refreshed
// and written in. A control with a unit label is a decimal one.
struct ControlRow
{
    Page page;
    // The spin box's object name; its label and unit label are found by adding "Label" and "Unit"
    // to it.
    const char *name;
    // The model item the control shows and writes; controls on different pages can share one item,
    // such as "Goal PWM".
    const char *item;
};
// The object names carry number suffixes because each name occurs once in the form, while an item
// may appear on several pages.
const ControlRow controlRows[] = {
    {CurrentPage, "goalPwm", "Goal PWM"},
    {VelocityPage, "profileAcceleration", "Profile Acceleration"},
    {VelocityPage, "velocityPGain", "Velocity P Gain"},
    {VelocityPage, "velocityIGain", "Velocity I Gain"},
    {VelocityPage, "goalPwm2", "Goal PWM"},
    {PositionPage, "profileVelocity", "Profile Velocity"},
    {PositionPage, "profileAcceleration2", "Profile Acceleration"},
    {PositionPage, "feedforward1stGain", "Feedforward 1st Gain"},
    {PositionPage, "feedforward2ndGain", "Feedforward 2nd Gain"},
    {PositionPage, "positionPGain", "Position P Gain"},
    {PositionPage, "positionIGain", "Position I Gain"},
    {PositionPage, "positionDGain", "Position D Gain"},
    {PositionPage, "goalPwm3", "Goal PWM"},
    {CurrentPositionPage, "profileVelocity2", "Profile Velocity"},
    {CurrentPositionPage, "profileAcceleration3", "Profile Acceleration"},
    {CurrentPositionPage, "feedforward1stGain2", "Feedforward 1st Gain"},
    {CurrentPositionPage, "feedforward2ndGain2", "Feedforward 2nd Gain"},
    {CurrentPositionPage, "positionPGain2", "Position P Gain"},
    {CurrentPositionPage, "positionIGain2", "Position I Gain"},
    {CurrentPositionPage, "positionDGain2", "Position D Gain"},
    {CurrentPositionPage, "goalPwm4", "Goal PWM"},
    {CurrentPositionPage, "goalCurrent", "Goal Current"},
    {SecondVelocityPage, "profileAcceleration4", "Profile Acceleration"},
    {SecondVelocityPage, "feedforward1stGain3", "Feedforward 1st Gain"},
    {SecondVelocityPage, "feedforward2ndGain3", "Feedforward 2nd Gain"},
    {SecondVelocityPage, "velocityPGain2", "Velocity P Gain"},
    {SecondVelocityPage, "velocityIGain2", "Velocity I Gain"},
    {SecondVelocityPage, "goalPwm5", "Goal PWM"},
    {SecondVelocityPage, "goalCurrent2", "Goal Current"},
    {SecondPositionPage, "profileVelocity3", "Profile Velocity"},
    {SecondPositionPage, "profileAcceleration5", "Profile Acceleration"},
    {SecondPositionPage, "feedforward1stGain4", "Feedforward 1st Gain"},
    {SecondPositionPage, "feedforward2ndGain4", "Feedforward 2nd Gain"},
    {SecondPositionPage, "positionPGain3", "Position P Gain"},
    {SecondPositionPage, "positionIGain3", "Position I Gain"},
    {SecondPositionPage, "positionDGain3", "Position D Gain"},
    {SecondPositionPage, "velocityPGain3", "Velocity P Gain"},
    {SecondPositionPage, "velocityIGain3", "Velocity I Gain"},
    {SecondPositionPage, "goalPwm6", "Goal PWM"},
    {SecondPositionPage, "goalCurrent3", "Goal Current"},
    {SecondPositionPage, "goalVelocity", "Goal Velocity"},
};

bool isFirstFamily(const QString &name)
{
    for (const QString &prefix : firstFamilyPrefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

ControllerDialog::ControllerDialog(QWidget *parent)
    : PendingChangesDialog(parent)
    , m_ui(std::make_unique<Ui::ControllerDialog>())
{
    m_ui->setupUi(this);
    m_scene = new QGraphicsScene(this);
    m_ui->pic->setScene(m_scene);

    for (const ControlRow &row : controlRows) {
        Control control;
        control.page = row.page;
        control.itemName = QString::fromLatin1(row.item);
        const QString name = QString::fromLatin1(row.name);
        // A name the form lacks leaves the pointer null.
        control.box = findChild<QAbstractSpinBox *>(name);
        control.label = findChild<QLabel *>(name + QStringLiteral("Label"));
        control.unit = findChild<QLabel *>(name + QStringLiteral("Unit"));
        // The captured index is the position this control gets in m_controls at the append below.
        const int index = m_controls.size();
        // Only user edits mark a control: showDecimalItem and showIntegerItem block the box's
        // signals while they set it.
        if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control.box))
            connect(decimal, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                    [this, index] { markControl(index); });
        else if (auto *integer = qobject_cast<QSpinBox *>(control.box))
            connect(integer, qOverload<int>(&QSpinBox::valueChanged), this,
                    [this, index] { markControl(index); });
        m_controls.append(control);
    }

    // Until a mode is chosen the empty page shows and editing stays off; enabling is left to the
    // caller through setEditEnabled.
    m_ui->stack->setCurrentWidget(m_ui->emptyPage);
    setEditEnabled(false);
    updatePicture();
}

ControllerDialog::~ControllerDialog() = default;

bool ControllerDialog::isSupportedModel(const QString &modelName)
{
    return isFirstFamily(modelName) || modelName.startsWith(secondFamilyPrefix);
}

void ControllerDialog::setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // A null model or device is ignored and the previous ones stay.
    if (!model || !device)
        return;
    reloadAll(model, device);
}

void ControllerDialog::setOperatingMode(const QString &modeName)
{
    if (!m_model)
        return;
    // Stays -1 for an unknown mode name or an unsupported model, and then nothing changes.
    int index = -1;
    if (isFirstFamily(m_model->name)) {
        const int i = firstFamilyModes.indexOf(modeName);
        if (i >= 0)
            index = i;
    } else if (m_model->name.startsWith(secondFamilyPrefix)) {
        const int i = secondFamilyModes.indexOf(modeName);
        if (i >= 0)
            index = 6 + i;
    }
    if (index < 0)
        return;
    setModeIndex(index);
}

void ControllerDialog::setEditEnabled(bool enabled)
{
    m_ui->okButton->setEnabled(enabled);
    m_ui->applyButton->setEnabled(enabled);
    for (const Control &control : qAsConst(m_controls))
        control.box->setEnabled(enabled);
}

void ControllerDialog::setModeIndex(int index)
{
    m_modeIndex = index;
    updatePicture();
    // Marks are cleared before the refresh because refreshPage skips marked controls; this way
    // every control of the new page shows the model's current value.
    clearMarks();
    refreshPage();
    m_ui->stack->setCurrentIndex(shownPage());
    m_ui->cancelButton->setFocus(Qt::OtherFocusReason);
}

int ControllerDialog::shownPage() const
{
    // A negative index shows the empty page.
    return m_modeIndex < 0 ? EmptyPage : modeRows[m_modeIndex].page;
}

// Loaded anew each time, so the picture is scaled from the full drawing to the view's size.
void ControllerDialog::updatePicture()
{
    // Reset before loading, so a failed load or no mode leaves an empty scene.
    m_picture = QPixmap();
    if (m_modeIndex >= 0)
        m_picture.load(QStringLiteral(":/image/image/") +
                       QLatin1String(modeRows[m_modeIndex].picture));
    if (!m_picture.isNull())
        m_picture = m_picture.scaled(m_ui->pic->width() - 4, m_ui->pic->height(),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_scene->clear();
    m_scene->addPixmap(m_picture);
    // The scene rectangle follows the new picture so that a smaller picture does not keep the old
    // bounds.
    m_scene->setSceneRect(m_picture.rect());
}

void ControllerDialog::reloadAll(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    m_model = model;
    m_device = device;
    // Clearing the marks drops pending edits: every control on every page then shows its item's
    // initial value.
    clearMarks();
    for (const Control &control : qAsConst(m_controls))
        showItem(control, true);
}

void ControllerDialog::refreshPage()
{
    if (!m_model)
        return;
    const int page = shownPage();
    for (const Control &control : qAsConst(m_controls)) {
        // Marked controls are skipped, so the user's unsent edits survive a refresh of current
        // values.
        if (control.page == page && page != EmptyPage && !control.marked)
            showItem(control, false);
    }
}

void ControllerDialog::showItem(const Control &control, bool useInit)
{
    const kes::Item *item = m_model->itemsByName.value(control.itemName, nullptr);
    // An item the model lacks leaves the control as it was.
    if (!item)
        return;
    if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control.box))
        showDecimalItem(item, decimal, control.unit, useInit);
    else
        showIntegerItem(item, qobject_cast<QSpinBox *>(control.box), useInit);
}

void ControllerDialog::showDecimalItem(const kes::Item *item, QDoubleSpinBox *box, QLabel *unit,
                                       bool useInit)
{
    if (!m_model || !item || !box)
        return;
    // The blocker keeps this display change from marking the control.
    const QSignalBlocker block(box);
    const double min = kes::currentMinimum(item, m_model);
    const double max = kes::currentMaximum(item, m_model);
    const double raw = useInit ? item->init : item->value;
    if (m_actual) {
        const double scale = kes::usableFactor(kes::currentScale(item, m_model));
        // Example: a scale of 2.5 gives a step of 2.75, while a scale of 0.5 gives a step of 1.
        box->setSingleStep(1.1 * scale > 1.0 ? 1.1 * scale : 1.0);
        const QString unitText = kes::currentUnit(item, m_model);
        if (unit && !unitText.isEmpty())
            unit->setText(unitText);
        // decimals first, so that range and value are held with them
        box->setDecimals(scale == 1.0 ? 0 : 1);
        box->setRange(min * scale, max * scale);
        box->setValue(raw * scale);
    } else {
        box->setSingleStep(1.0);
        if (unit)
            unit->clear();
        box->setDecimals(0);
        box->setRange(min, max);
        box->setValue(raw);
    }
}

void ControllerDialog::showIntegerItem(const kes::Item *item, QSpinBox *box, bool useInit)
{
    if (!m_model || !item || !box)
        return;
    const QSignalBlocker block(box);
    const qint32 min = kes::currentMinimum(item, m_model);
    const qint32 max = kes::currentMaximum(item, m_model);
    const qint32 raw = useInit ? item->init : item->value;
    if (m_actual) {
        const double scale = kes::usableFactor(kes::currentScale(item, m_model));
        // In actual units the range and the value are scaled and passed through truncatedRaw.
        box->setRange(kes::truncatedRaw(min * scale), kes::truncatedRaw(max * scale));
        box->setValue(kes::truncatedRaw(raw * scale));
    } else {
        box->setRange(min, max);
        box->setValue(raw);
    }
}

// The first user change of a control puts "*" before its label: before the K of a gain.
void ControllerDialog::markControl(int index)
{
    Control &control = m_controls[index];
    if (control.marked)
        return;
    control.marked = true;
    // Decimal controls get the mark at the front of the label. Integer controls have it inserted
    // into the label's rich text, so a label without ">K<" shows no mark even though the control
    // counts as marked.
    QString text = control.label->text();
    if (qobject_cast<QDoubleSpinBox *>(control.box))
        text.prepend(QLatin1Char('*'));
    else
        text.replace(QLatin1String(">K<"), QLatin1String(">*K<"));
    control.label->setText(text);
}

void ControllerDialog::clearMarks()
{
    for (Control &control : m_controls) {
        control.marked = false;
        QString text = control.label->text();
        if (text.contains(QLatin1Char('*')))
            control.label->setText(text.remove(QLatin1Char('*')));
    }
}

// Writes the changed controls of the shown page, in page order.
void ControllerDialog::applyChanges()
{
    // Marks on other pages are not written; changing the mode clears them anyway.
    if (!m_model)
        return;
    const int page = shownPage();
    if (page == EmptyPage)
        return;
    for (const Control &control : qAsConst(m_controls)) {
        if (control.page != page || !control.marked)
            continue;
        double value = 0.0;
        if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control.box))
            value = decimal->value();
        else
            value = qobject_cast<QSpinBox *>(control.box)->value();
        // An item name the model lacks reaches writeValue as null and is skipped there.
        writeValue(m_model->itemsByName.value(control.itemName, nullptr), value);
    }
}

void ControllerDialog::writeValue(const kes::Item *item, double value)
{
    if (!m_model || !item)
        return;
    // The shown value is divided back by the scale: with a scale of 0.5, a shown 100 is sent as
    // 200 after truncatedRaw.
    const double raw =
        m_actual ? value / kes::usableFactor(kes::currentScale(item, m_model)) : value;
    emit writeData(item, kes::truncatedRaw(raw));
}

// --- buttons and window -------------------------------------------------------------------

void ControllerDialog::on_okButton_clicked()
{
    // Apply runs before clearMarks because it writes only the marked controls.
    applyChanges();
    hide();
    clearMarks();
}

void ControllerDialog::on_cancelButton_clicked()
{
    hide();
    clearMarks();
}

void ControllerDialog::on_applyButton_clicked()
{
    applyChanges();
    clearMarks();
}

void ControllerDialog::on_actualCheck_toggled(bool checked)
{
    // Toggling reloads every control from the initial values and clears the marks, dropping any
    // unsent edits.
    m_actual = checked;
    if (m_model && m_device)
        reloadAll(m_model, m_device);
}

void ControllerDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // two unit labels follow the language; the unit an item gave them must survive that
        const QString acceleration = m_ui->profileAccelerationUnit->text();
        const QString pwm = m_ui->goalPwm2Unit->text();
        m_ui->retranslateUi(this);
        m_ui->profileAccelerationUnit->setText(acceleration);
        m_ui->goalPwm2Unit->setText(pwm);
    }
    QDialog::changeEvent(event);
}

void ControllerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The picture is rescaled to the view's new size on every resize, and again when the dialog is
    // shown.
    updatePicture();
}

void ControllerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updatePicture();
}
