/*
 * Keeps the Limit Settings widgets in step with a device description and its limit items.
 * setDevice looks up the items by their description names and sets each group's range, initial
 * value and scale factor, then drops pending marks. refresh later copies the items' stored values
 * into every group that is neither marked nor being dragged. Each slider and its spin box mirror
 * each other through slots that block the other side's signals, and every user edit marks its
 * group. applyChanges writes only marked groups, always from the raw slider values, and OK, Apply
 * and Cancel all clear the marks.
 */
#include "dormant/limitdialog.h"

#include "ui_limitdialog.h"

#include "devmodel/itemvalue.h"
#include "dormant/engineeringunits.h"
#include "widgets/rangeslider.h"

#include <QSignalBlocker>

namespace {

// The names are looked up in the description's itemsByName. A model without one of these items
// leaves that group without an item, so the group is neither refreshed nor written.
const QString itemPresentPosition = QStringLiteral("Present Position");
const QString itemCwAngleLimit = QStringLiteral("CW Angle Limit");
const QString itemCcwAngleLimit = QStringLiteral("CCW Angle Limit");
const QString itemMinPositionLimit = QStringLiteral("Min Position Limit");
const QString itemMaxPositionLimit = QStringLiteral("Max Position Limit");
const QString itemGearNumerator = QStringLiteral("Gear Ratio Numerator");
const QString itemGearDenominator = QStringLiteral("Gear Ratio Denominator");
const QString itemVelocityLimit = QStringLiteral("Velocity Limit");
const QString itemCurrentLimit = QStringLiteral("Current Limit");
const QString itemPwmLimit = QStringLiteral("PWM Limit");

// The item's Scale text as a factor; an empty or non-numeric text reads as 0, which counts as 1.
double factorOf(const kes::Item *item)
{
    return kes::usableFactor(item->scale().toDouble());
}

// The item's current value in the description's units, as the control-table view shows it with
// one decimal; a zero scale shows the raw value.
double actualValueOf(const kes::Item *item)
{
    // An empty Scale does not count as zero here: it goes to scaledValueText like any other scale.
    if (!item->scale().isEmpty() && item->scale().toDouble() == 0.0)
        return item->value;
    return kes::scaledValueText(item, 1).toDouble();
}

} // namespace

LimitDialog::LimitDialog(QWidget *parent)
    : PendingChangesDialog(parent)
    , m_ui(std::make_unique<Ui::LimitDialog>())
{
    m_ui->setupUi(this);
    // The range slider is created in code and placed in the form's position layout, and its two
    // handle signals feed onMinValueChanged and onMaxValueChanged.
    m_rangeSlider = new RangeSlider(this);
    m_rangeSlider->setMinimumHeight(30);
    m_ui->positionLayout->addWidget(m_rangeSlider);
    m_rangeSlider->show();
    connect(m_rangeSlider, &RangeSlider::minimumValueChanged, this,
            &LimitDialog::onMinValueChanged);
    connect(m_rangeSlider, &RangeSlider::maximumValueChanged, this,
            &LimitDialog::onMaxValueChanged);
    // Editing starts disabled until setEditEnabled(true) is called.
    setEditEnabled(false);
}

LimitDialog::~LimitDialog() = default;

void LimitDialog::setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // This is also reached from on_actualCheck_toggled before any device is set; both pointers are
    // then still null and nothing happens.
    if (!model || !device)
        return;
    m_model = model;
    m_device = device;
    // Marks are dropped before rebuilding, because every group's values are replaced from the
    // description.
    clearMarks();

    // Only the Present Position item supplies the position factor. Without it the previous factor,
    // initially 1.0, stays.
    if (const kes::Item *present = model->itemsByName.value(itemPresentPosition, nullptr))
        m_factors[Position] = factorOf(present);
    {
        // Blocking the slider and both spins keeps the programmatic range and value changes from
        // reaching the slots, which would otherwise mark Position as changed.
        const QSignalBlocker blockSlider(m_rangeSlider);
        const QSignalBlocker blockMin(m_ui->minPosSpin);
        const QSignalBlocker blockMax(m_ui->maxPosSpin);
        switch (model->minMaxType) {
        case 1:
        case 2:
            setPositionRange();
            break;
        case 3:
            setGearRange();
            // Type 3, like any unknown type, has no lower or upper limit item, so refresh and
            // applyChanges leave the position group alone.
            m_lowerItem = m_upperItem = nullptr;
            break;
        default:
            m_lowerItem = m_upperItem = nullptr;
            break;
        }
    }
    // Velocity, current and PWM are rebuilt for every min-max type, each from its own item. A
    // missing item leaves that group's widgets as they were.
    setSliderGroup(Velocity, itemVelocityLimit);
    setSliderGroup(Current, itemCurrentLimit);
    setSliderGroup(Pwm, itemPwmLimit);
}

// Min-max types 1 and 2: the description's position bounds, with the limit items of the type.
void LimitDialog::setPositionRange()
{
    // The slider works in raw units from positionMin to positionMax. Its handles sit at both ends
    // until refresh shows the items' values.
    m_rangeSlider->setRange(m_model->positionMin, m_model->positionMax);
    m_rangeSlider->setMinimumValue(m_model->positionMin);
    m_rangeSlider->setMaximumValue(m_model->positionMax);
    // Type 1 uses the CW/CCW angle limit items; type 2 uses the min/max position limit items.
    const bool type1 = m_model->minMaxType == 1;
    m_lowerItem =
        m_model->itemsByName.value(type1 ? itemCwAngleLimit : itemMinPositionLimit, nullptr);
    m_upperItem =
        m_model->itemsByName.value(type1 ? itemCcwAngleLimit : itemMaxPositionLimit, nullptr);
    setPositionSide(m_lowerItem, true);
    setPositionSide(m_upperItem, false);
}

void LimitDialog::setPositionSide(const kes::Item *item, bool lower)
{
    QDoubleSpinBox *spin = lower ? m_ui->minPosSpin : m_ui->maxPosSpin;
    QLabel *unit = lower ? m_ui->minPosUnit : m_ui->maxPosUnit;
    const double bound = lower ? m_model->positionMin : m_model->positionMax;
    // Raw mode shows whole numbers over the raw bounds with no unit, even when the limit item is
    // missing.
    if (!m_actual) {
        spin->setDecimals(0);
        spin->setRange(m_model->positionMin, m_model->positionMax);
        spin->setValue(bound);
        unit->clear();
        return;
    }
    // In Actual mode a missing item leaves the spin box as it was.
    if (!item)
        return;
    const double factor = m_factors[Position];
    spin->setDecimals(1);
    // For example, bounds 0..4095 with a factor of 0.088 give a spin range of 0.0..360.36 and a
    // unit taken from the limit item.
    spin->setRange(m_model->positionMin * factor, m_model->positionMax * factor);
    spin->setValue(bound * factor);
    unit->setText(item->unit());
}

// Min-max type 3: the span of one output turn, from the resolution and the gear ratio. There
// are no limit items to write, so the position group only shows the span.
void LimitDialog::setGearRange()
{
    const kes::Item *numerator = m_model->itemsByName.value(itemGearNumerator, nullptr);
    const kes::Item *denominator = m_model->itemsByName.value(itemGearDenominator, nullptr);
    // A missing denominator item counts as 1, so the span is resolution × denominator ÷ numerator,
    // using the items' init values.
    const qint64 d = denominator ? denominator->init : 1;
    const quint64 product = quint64(qint64(m_model->resolution) * d);
    quint64 total = product;
    // A zero numerator falls back to the resolution alone instead of dividing. For example,
    // resolution 4096, numerator 1 and denominator 3 give 12288, and so a half span of 6144 each
    // way.
    if (numerator)
        total = numerator->init != 0 ? product / quint64(qint64(numerator->init))
                                     : quint64(qint64(m_model->resolution));
    // A zero span leaves the slider untouched.
    if (total == 0)
        return;
    // Half the span, capped at the int maximum, gives a range centred on zero. A half of 0 (span
    // 1) keeps the old range but still moves both handles to 0.
    const qint64 half = qint64(std::min<quint64>(total / 2, quint64(2147483647)));
    if (half != 0)
        m_rangeSlider->setRange(int(-half), int(half));
    m_rangeSlider->setMinimumValue(int(-half));
    m_rangeSlider->setMaximumValue(int(half));
}

void LimitDialog::setSliderGroup(Group group, const QString &itemName)
{
    // Picks the group's slider, unit label and spin box; any group other than Velocity or Current
    // means PWM.
    QSlider *slider = group == Velocity  ? m_ui->velocitySlider
                      : group == Current ? m_ui->currentSlider
                                         : m_ui->pwmSlider;
    QLabel *unit = group == Velocity  ? m_ui->velocityUnit
                   : group == Current ? m_ui->currentUnit
                                      : m_ui->pwmUnit;
    // The current spin box takes int values while the others are double spin boxes, so only their
    // common base class is kept here.
    QAbstractSpinBox *spin = group == Velocity ? static_cast<QAbstractSpinBox *>(m_ui->velocitySpin)
                             : group == Current ? static_cast<QAbstractSpinBox *>(m_ui->currentSpin)
                                                : static_cast<QAbstractSpinBox *>(m_ui->pwmSpin);
    const QSignalBlocker blockSlider(slider);
    const QSignalBlocker blockSpin(spin);
    const kes::Item *item = m_model->itemsByName.value(itemName, nullptr);
    // The item is stored before the null check. A model without it therefore clears the group's
    // item, and later refresh and apply calls skip the group.
    m_items[group] = item;
    if (!item)
        return;
    // The raw range comes from kes::currentMinimum and currentMaximum for this model. The slider
    // starts at the item's init value, not its present value.
    const qint32 min = kes::currentMinimum(item, m_model);
    const qint32 max = kes::currentMaximum(item, m_model);
    slider->setRange(min, max);
    slider->setValue(item->init);
    m_factors[group] = factorOf(item);
    // The factor is always remembered so that a later toggle of Actual can use it, but it is
    // applied only in Actual mode.
    const double factor = m_actual ? m_factors[group] : 1.0;
    if (group == Current) {
        // Current is shown in whole numbers, so the scaled bounds and value pass through
        // kes::truncatedRaw to fit the spin box's int values.
        m_ui->currentSpin->setRange(kes::truncatedRaw(min * factor),
                                    kes::truncatedRaw(max * factor));
        m_ui->currentSpin->setValue(kes::truncatedRaw(item->init * factor));
    } else {
        auto *box = static_cast<QDoubleSpinBox *>(spin);
        // One decimal in Actual mode, whole numbers in raw mode.
        box->setDecimals(m_actual ? 1 : 0);
        box->setRange(min * factor, max * factor);
        box->setValue(item->init * factor);
    }
    if (m_actual)
        unit->setText(item->unit());
    else
        unit->clear();
}

void LimitDialog::refresh()
{
    // There is nothing to show before a setDevice call with both a model and a device.
    if (!m_model || !m_device)
        return;
    // Position is left alone while it has a pending change or a handle is being dragged, so
    // periodic refreshes never overwrite the user's edit.
    if (!m_marks[Position] && !m_rangeSlider->isSliderDown()) {
        const QSignalBlocker blockSlider(m_rangeSlider);
        const QSignalBlocker blockMin(m_ui->minPosSpin);
        const QSignalBlocker blockMax(m_ui->maxPosSpin);
        if (m_lowerItem) {
            // The slider always takes the raw value; the spin box takes the scaled value in Actual
            // mode.
            m_rangeSlider->setMinimumValue(m_lowerItem->value);
            m_ui->minPosSpin->setValue(m_actual ? actualValueOf(m_lowerItem) : m_lowerItem->value);
        }
        if (m_upperItem) {
            m_rangeSlider->setMaximumValue(m_upperItem->value);
            m_ui->maxPosSpin->setValue(m_actual ? actualValueOf(m_upperItem) : m_upperItem->value);
        }
    }
    refreshSliderGroup(Velocity);
    refreshSliderGroup(Current);
    refreshSliderGroup(Pwm);
}

void LimitDialog::refreshSliderGroup(Group group)
{
    QSlider *slider = group == Velocity  ? m_ui->velocitySlider
                      : group == Current ? m_ui->currentSlider
                                         : m_ui->pwmSlider;
    const kes::Item *item = m_items[group];
    // The same rule holds per group: a pending change, a dragged slider or a missing item keeps
    // the value currently shown.
    if (m_marks[group] || slider->isSliderDown() || !item)
        return;
    // Blocked so that showing the item's value does not mark the group through the slider and spin
    // slots.
    const QSignalBlocker blockSlider(slider);
    slider->setValue(item->value);
    const double shown = m_actual ? actualValueOf(item) : item->value;
    if (group == Current) {
        const QSignalBlocker blockSpin(m_ui->currentSpin);
        m_ui->currentSpin->setValue(kes::truncatedRaw(shown));
    } else {
        QDoubleSpinBox *spin = group == Velocity ? m_ui->velocitySpin : m_ui->pwmSpin;
        const QSignalBlocker blockSpin(spin);
        spin->setValue(shown);
    }
}

void LimitDialog::setEditEnabled(bool enabled)
{
    m_rangeSlider->setEnabled(enabled);
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->minPosSpin), static_cast<QWidget *>(m_ui->maxPosSpin),
          static_cast<QWidget *>(m_ui->velocitySlider), static_cast<QWidget *>(m_ui->velocitySpin),
          static_cast<QWidget *>(m_ui->currentSlider), static_cast<QWidget *>(m_ui->currentSpin),
          static_cast<QWidget *>(m_ui->pwmSlider), static_cast<QWidget *>(m_ui->pwmSpin),
          static_cast<QWidget *>(m_ui->okButton), static_cast<QWidget *>(m_ui->applyButton)})
        w->setEnabled(enabled);
}

void LimitDialog::clearItems()
{
    // Marks and factors are kept. applyChanges then writes nothing, because it skips groups whose
    // item is null.
    m_lowerItem = m_upperItem = nullptr;
    for (const kes::Item *&item : m_items)
        item = nullptr;
}

// --- user changes -------------------------------------------------------------------------

double LimitDialog::scaled(Group group, double value) const
{
    // Converts raw units to shown units. In raw mode both directions pass the value through
    // unchanged.
    return m_actual ? value * m_factors[group] : value;
}

double LimitDialog::unscaled(Group group, double value) const
{
    // usableFactor keeps a zero factor from causing a division by zero.
    return m_actual ? value / kes::usableFactor(m_factors[group]) : value;
}

// When a handle moves, Position is marked and the raw value is mirrored into the spin box. The
// block stops the spin's own slot from pushing the value back into the slider.
void LimitDialog::onMinValueChanged(int value)
{
    markGroup(Position);
    const QSignalBlocker block(m_ui->minPosSpin);
    m_ui->minPosSpin->setValue(scaled(Position, value));
}

void LimitDialog::onMaxValueChanged(int value)
{
    markGroup(Position);
    const QSignalBlocker block(m_ui->maxPosSpin);
    m_ui->maxPosSpin->setValue(scaled(Position, value));
}

void LimitDialog::on_minPosSpin_valueChanged(double value)
{
    markGroup(Position);
    const QSignalBlocker block(m_rangeSlider);
    m_rangeSlider->setMinimumValue(kes::truncatedRaw(unscaled(Position, value)));
}

void LimitDialog::on_maxPosSpin_valueChanged(double value)
{
    markGroup(Position);
    const QSignalBlocker block(m_rangeSlider);
    m_rangeSlider->setMaximumValue(kes::truncatedRaw(unscaled(Position, value)));
}

void LimitDialog::on_velocitySlider_valueChanged(int value)
{
    markGroup(Velocity);
    const QSignalBlocker block(m_ui->velocitySpin);
    m_ui->velocitySpin->setValue(scaled(Velocity, value));
}

void LimitDialog::on_velocitySpin_valueChanged(double value)
{
    markGroup(Velocity);
    const QSignalBlocker block(m_ui->velocitySlider);
    m_ui->velocitySlider->setValue(kes::truncatedRaw(unscaled(Velocity, value)));
}

// Current uses an int spin box, so the scaled value passes through truncatedRaw before it is
// shown.
void LimitDialog::on_currentSlider_valueChanged(int value)
{
    markGroup(Current);
    const QSignalBlocker block(m_ui->currentSpin);
    m_ui->currentSpin->setValue(kes::truncatedRaw(scaled(Current, value)));
}

void LimitDialog::on_currentSpin_valueChanged(int value)
{
    markGroup(Current);
    const QSignalBlocker block(m_ui->currentSlider);
    m_ui->currentSlider->setValue(kes::truncatedRaw(unscaled(Current, value)));
}

void LimitDialog::on_pwmSlider_valueChanged(int value)
{
    markGroup(Pwm);
    const QSignalBlocker block(m_ui->pwmSpin);
    m_ui->pwmSpin->setValue(scaled(Pwm, value));
}

void LimitDialog::on_pwmSpin_valueChanged(double value)
{
    markGroup(Pwm);
    const QSignalBlocker block(m_ui->pwmSlider);
    m_ui->pwmSlider->setValue(kes::truncatedRaw(unscaled(Pwm, value)));
}

// setDevice rebuilds every group in the new units and drops the pending marks, so switching units
// discards edits that were not applied.
void LimitDialog::on_actualCheck_toggled(bool checked)
{
    m_actual = checked;
    setDevice(m_model, m_device);
}

// --- buttons and window -------------------------------------------------------------------

void LimitDialog::on_okButton_clicked()
{
    // The writes come first, so they use the slider values; the marks are cleared only after the
    // dialog is hidden.
    applyChanges();
    hide();
    clearMarks();
}

void LimitDialog::on_applyButton_clicked()
{
    applyChanges();
    clearMarks();
}

// The widgets keep the unapplied values until the next refresh or setDevice, which redraws them
// now that no group is marked.
void LimitDialog::on_cancelButton_clicked()
{
    hide();
    clearMarks();
}

void LimitDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        showMarks(); // the translated titles come without the marks of pending changes
    }
    QDialog::changeEvent(event);
}

// Writes the raw slider values of the changed groups, position lower limit first.
void LimitDialog::applyChanges()
{
    if (m_marks[Position]) {
        if (m_lowerItem)
            emit writeData(m_lowerItem, m_rangeSlider->minimumValue());
        if (m_upperItem)
            emit writeData(m_upperItem, m_rangeSlider->maximumValue());
    }
    // The remaining groups follow in the fixed order Velocity, Current, PWM, each written only if
    // marked and still holding an item.
    const struct
    {
        Group group;
        QSlider *slider;
    } sliders[] = {
        {Velocity, m_ui->velocitySlider}, {Current, m_ui->currentSlider}, {Pwm, m_ui->pwmSlider}};
    for (const auto &s : sliders) {
        if (m_marks[s.group] && m_items[s.group])
            emit writeData(m_items[s.group], s.slider->value());
    }
}

void LimitDialog::markGroup(Group group)
{
    // Only a group's first change retitles it; later edits return here.
    if (m_marks[group])
        return;
    m_marks[group] = true;
    showMarks();
}

void LimitDialog::clearMarks()
{
    for (bool &mark : m_marks)
        mark = false;
    showMarks();
}

// Group titles carry "*" exactly while their group has a pending change.
void LimitDialog::showMarks()
{
    QGroupBox *const groups[GroupCount] = {m_ui->positionGroup, m_ui->velocityGroup,
                                           m_ui->currentGroup, m_ui->pwmGroup};
    for (int g = 0; g < GroupCount; ++g) {
        // Any existing "*" is removed first, so repeated calls or a retranslation never double the
        // mark.
        QString title = groups[g]->title();
        title.remove(QLatin1Char('*'));
        groups[g]->setTitle(m_marks[g] ? QLatin1Char('*') + title : title);
    }
}
