/*
 * Drives the widgets of the simplified panel's goal editor (spin box, step buttons, dial, slider
 * and preset buttons) on top of an EasyGoal that does the arithmetic. bind must come first, since
 * most calls return early without a model or device. Each user write mirrors the value into the
 * other controls with their signals blocked, emits writeData with the raw goal and starts a
 * hold-off. During the hold-off, showGoal and updateEditor ignore device readings, so those
 * readings do not overwrite the value just set.
 */
#include "dormant/easygoaleditor.h"

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "dormant/easywidgetform.h"
#include "widgets/kesdial.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Length of the hold-off in milliseconds.
constexpr int holdOffMs = 250;

} // namespace

EasyGoalEditor::EasyGoalEditor(EasyWidgetForm *form, KesDial *dial,
                               const kes::ControlOption *options, QObject *parent)
    : QObject(parent)
    , m_ui(form)
    , m_dial(dial)
    , m_options(options)
    , m_holdOffTimer(new QTimer(this))
{
    m_holdOffTimer->setSingleShot(true);
    m_holdOffTimer->setTimerType(Qt::PreciseTimer); // never ends the hold-off early
    // The timeout only clears the flag; the controls catch up with the next reading.
    connect(m_holdOffTimer, &QTimer::timeout, this, [this] { m_holdOff = false; });
}

EasyGoalEditor::~EasyGoalEditor() = default;

void EasyGoalEditor::bind(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    m_goal.setModel(model);
    m_model = model;
    m_device = device;
}

void EasyGoalEditor::clear()
{
    m_goal.clear();
    m_model = nullptr;
    m_device = nullptr;
}

void EasyGoalEditor::chooseMode(const QString &mode)
{
    if (!m_model)
        return;
    // An unknown mode keeps the current page but still refreshes the editor from whatever goal
    // item remains.
    if (const std::optional<EasyGoal::Page> page = m_goal.chooseMode(mode)) {
        QWidget *pages[] = {m_ui->dialPage, m_ui->padPage, m_ui->sliderPage};
        m_ui->kesStack->setCurrentWidget(pages[int(*page)]);
    }
    updateEditor(m_goal.goalItem());
}

bool EasyGoalEditor::isBusy() const
{
    // True while the user is editing: the hold-off is running, the spin box has focus, a step
    // button is held or the slider is being dragged.
    return m_holdOff || m_ui->dataSpin->hasFocus() || m_ui->downButton->isDown() ||
           m_ui->upButton->isDown() || m_ui->dataSlider->isSliderDown();
}

void EasyGoalEditor::updateEditor(const kes::Item *item)
{
    if (!item || !m_model || !m_device || isBusy())
        return;
    QDoubleSpinBox *spin = m_ui->dataSpin;
    const EasyGoal::EditorRange range = m_goal.editorRange(item);
    spin->setSuffix(range.suffix);
    spin->setDecimals(range.decimals);
    // The range is set before the value, so the value is not clamped to the previous item's
    // limits.
    spin->setRange(range.minimum, range.maximum);

    const bool held = m_device->torqueEnable || m_device->lock || m_device->mateTorqueEnable;
    const QSignalBlocker blocker(spin);
    // In a pad mode with torque, lock and mate torque all off, the editor shows 0. Otherwise it
    // shows the item's value in shown units.
    if (!held && EasyGoal::isPadMode(m_device->modeName))
        spin->setValue(0);
    else
        spin->setValue(item->value * m_goal.goalScale());
}

void EasyGoalEditor::showGoal(int goal)
{
    if (m_holdOff)
        return;
    m_dial->setPosition(goal);
    // The slider is left alone while the user holds a step button or drags it. Example: goal
    // 2000000000 with divisor 2 puts the slider at 1000000000.
    if (!m_ui->downButton->isDown() && !m_ui->upButton->isDown() &&
        !m_ui->dataSlider->isSliderDown())
        m_ui->dataSlider->setValue(goal / m_goal.sliderDivisor());
}

void EasyGoalEditor::writeGoal(double value)
{
    if (!m_device || !m_model || !m_goal.goalItem())
        return;
    const qint32 raw = m_goal.rawGoal(value);
    const QString &mode = m_device->modeName;
    // Dial and slider modes mirror the raw goal with signals blocked, so the mirror does not
    // trigger a second write. Pad modes write without mirroring, and any other mode writes
    // nothing.
    if (EasyGoal::isDialMode(mode)) {
        const QSignalBlocker blocker(m_dial);
        m_dial->setPosition(raw);
    } else if (EasyGoal::isSliderMode(mode)) {
        const QSignalBlocker blocker(m_ui->dataSlider);
        m_ui->dataSlider->setValue(raw / m_goal.sliderDivisor());
    } else if (!EasyGoal::isPadMode(mode)) {
        return;
    }
    startHoldOff();
    emit writeData(m_goal.goalItem(), raw);
}

void EasyGoalEditor::step(int direction)
{
    QDoubleSpinBox *spin = m_ui->dataSpin;
    const double step = m_goal.step();
    {
        const QSignalBlocker blocker(spin);
        // The step is clamped to the spin box limits. Its signal is blocked, so writeGoal runs
        // exactly once per click.
        if (direction < 0)
            spin->setValue(qMax(spin->value() - step, spin->minimum()));
        else
            spin->setValue(qMin(spin->value() + step, spin->maximum()));
    }
    writeGoal(spin->value());
}

void EasyGoalEditor::moveSlider(int position)
{
    if (!m_goal.goalItem())
        return;
    startHoldOff();
    // Multiplies back by the divisor. With divisor 2, position 500000000 writes 1000000000, and
    // odd raw goals cannot be reached from the slider.
    emit writeData(m_goal.goalItem(), position * m_goal.sliderDivisor());
}

void EasyGoalEditor::writePreset(int preset)
{
    // The index follows presets(): 0 counter-clockwise, 1 centre, 2 clockwise. The raw preset is
    // converted to shown units because writeGoal divides by the same scale again.
    const double x = m_goal.presets()[size_t(preset)] * m_goal.goalScale();
    writeGoal(x);
    const QSignalBlocker blocker(m_ui->dataSpin);
    m_ui->dataSpin->setValue(x);
}

void EasyGoalEditor::startHoldOff()
{
    m_holdOff = true;
    m_holdOffTimer->start(holdOffMs);
}

void EasyGoalEditor::stopHoldOff()
{
    m_holdOff = false;
    m_holdOffTimer->stop();
}

// applyControlOptions repeats the presets without touching the dial or the slider.
void EasyGoalEditor::setUp(bool withSlider)
{
    if (!m_model)
        return;
    const EasyGoal::PositionSetUp s = m_goal.setUpPositions(*m_options, withSlider);
    // setUpPositions sets dial only when withSlider is true and minMaxType is 1 or 2, or is 3 with
    // a non-zero derived range.
    if (s.dial) {
        m_dial->setAngleRange(s.angleRange);
        m_dial->setMinLimit(s.low);
        m_dial->setMaxLimit(s.high);
        if (s.dialRange)
            m_dial->setRange(s.low, s.high);
    }
    if (s.presets) {
        // The buttons show the configured preset angles in degrees.
        m_ui->ccwButton->setText(QStringLiteral("%1°").arg(m_options->ccw));
        m_ui->cwButton->setText(QStringLiteral("%1°").arg(m_options->cw));
    }
    if (s.slider)
        m_ui->dataSlider->setRange(s.sliderLow, s.sliderHigh);
}

void EasyGoalEditor::setGearRatio(int numerator, int denominator)
{
    if (!m_model)
        return;
    // Repeats the minMaxType-3 derivation with explicit ratio values. Example: resolution 4096,
    // numerator 4 and denominator 1 give r 1024 and a dial range of -512 to 512. A zero numerator
    // uses resolution times denominator.
    const qint64 r = numerator != 0 ? qint64(m_model->resolution) * denominator / numerator
                                    : qint64(m_model->resolution) * denominator;
    m_dial->setAngleRange(int(m_model->angleRange));
    if (r > 1)
        m_dial->setRange(int(-(r / 2)), int(r / 2));
    m_dial->update();
}
