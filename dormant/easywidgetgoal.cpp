// The goal editor of the simplified device panel: the operating mode chooses the goal item and
// the control (dial with presets, joypad or slider); the numeric editor below works in raw
// units or, with Actual ticked, in the item's units. After each user action a short hold-off
// keeps incoming refreshes from moving what the user is handling.

#include "app/widgets/kesdial.h"
#include "control/kesjoypad.h"
#include "devmodel/itemvalue.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"
#include "dormant/engineeringunits.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace {

constexpr int holdOffMs = 250;
// Sliders hold ints; a wider multi-turn range is shown at half resolution.
constexpr qint64 sliderLimit = 1000000000;

enum class Page { Dial, Pad, Slider };

struct ModeRow
{
    const char *mode;
    const char *goal;
    Page page;
    bool extended;
};
const ModeRow modeRows[] = {
    {"Joint", "Goal Position", Page::Dial, false},
    {"Position", "Goal Position", Page::Dial, false},
    {"Current", "Goal Current", Page::Pad, false},
    {"Velocity", "Goal Velocity", Page::Pad, false},
    {"PWM", "Goal PWM", Page::Pad, false},
    {"Wheel", "Moving Speed", Page::Pad, false},
    {"Multiturn", "Goal Position", Page::Slider, true},
    {"Extended Position", "Goal Position", Page::Slider, true},
    {"Current-based Position", "Goal Position", Page::Slider, true},
};

bool isPadMode(const QString &mode)
{
    return mode == QLatin1String("Current") || mode == QLatin1String("Velocity") ||
           mode == QLatin1String("PWM") || mode == QLatin1String("Wheel");
}

bool isDialMode(const QString &mode)
{
    return mode == QLatin1String("Joint") || mode == QLatin1String("Position");
}

bool isSliderMode(const QString &mode)
{
    return mode == QLatin1String("Multiturn") || mode == QLatin1String("Extended Position") ||
           mode == QLatin1String("Current-based Position");
}

} // namespace

double EasyWidget::goalScale() const
{
    return m_actual ? m_scale : 1.0;
}

void EasyWidget::onModeChanged(QString mode_name)
{
    {
        const QSignalBlocker blocker(m_ui->modeCombo);
        m_ui->modeCombo->setCurrentText(mode_name);
    }
    if (!m_model)
        return;
    m_extendedRange = false;
    for (const ModeRow &row : modeRows) {
        if (mode_name != QLatin1String(row.mode))
            continue;
        QWidget *pages[] = {m_ui->dialPage, m_ui->padPage, m_ui->sliderPage};
        m_ui->kesStack->setCurrentWidget(pages[int(row.page)]);
        m_extendedRange = row.extended;
        m_goalItem = modelItem(QLatin1String(row.goal));
        if (!m_goalItem)
            return;
        break;
    }
    if (!m_goalItem)
        return;
    // a Scale that reads as 0 shows and writes raw units
    m_scale = kes::usableFactor(kes::currentScale(m_goalItem, m_model));
    m_step = m_scale * 1.1 > 1.0 ? m_scale * 1.1 : 1.0;
    updateGoalEditor(m_goalItem);
}

bool EasyWidget::editorBusy() const
{
    return m_holdOff || m_ui->dataSpin->hasFocus() || m_ui->downButton->isDown() ||
           m_ui->upButton->isDown() || m_ui->dataSlider->isSliderDown();
}

void EasyWidget::updateGoalEditor(const kes::Item *item)
{
    if (!item || !m_model || !m_device || editorBusy())
        return;
    QDoubleSpinBox *spin = m_ui->dataSpin;
    const double scale = goalScale();
    const QString unit = kes::currentUnit(item, m_model);
    spin->setSuffix(m_actual && !unit.isEmpty() ? QStringLiteral(" [%1]").arg(unit) : QString());
    spin->setDecimals(m_actual && m_scale != 1.0 ? 1 : 0);
    const double low = m_extendedRange ? m_model->multiturnMin : kes::currentMinimum(item, m_model);
    const double high =
        m_extendedRange ? m_model->multiturnMax : kes::currentMaximum(item, m_model);
    spin->setRange(scale * low, scale * high);

    const bool held = m_device->torqueEnable || m_device->lock || m_device->mateTorqueEnable;
    const QSignalBlocker blocker(spin);
    if (!held && isPadMode(m_device->modeName))
        spin->setValue(0);
    else
        spin->setValue(item->value * scale);
}

void EasyWidget::writeGoal(double value)
{
    if (!m_device || !m_model || !m_goalItem)
        return;
    const qint32 raw = kes::truncatedRaw(value / goalScale());
    const QString &mode = m_device->modeName;
    if (isDialMode(mode)) {
        const QSignalBlocker blocker(m_dial);
        m_dial->setPosition(raw);
    } else if (isSliderMode(mode)) {
        const QSignalBlocker blocker(m_ui->dataSlider);
        m_ui->dataSlider->setValue(raw / m_sliderDivisor);
    } else if (!isPadMode(mode)) {
        return;
    }
    startHoldOff();
    emit writeData(m_goalItem, raw);
}

void EasyWidget::startHoldOff()
{
    m_holdOff = true;
    m_holdOffTimer->start(holdOffMs);
}

void EasyWidget::stopHoldOff()
{
    m_holdOff = false;
    m_holdOffTimer->stop();
}

void EasyWidget::releaseHoldOff()
{
    stopHoldOff();
    updateEnabledState();
}

void EasyWidget::rotateDial(double degrees)
{
    if (m_dial->isVisible())
        m_dial->rotateBy(degrees);
}

void EasyWidget::moveJoypad(double x)
{
    if (m_joypad->isVisible())
        m_joypad->driveX(x);
}

void EasyWidget::onKesDialPosChanged(int value)
{
    startHoldOff();
    emit dialPosChanged(value);
}

void EasyWidget::onKesJoypadPosChanged(float value)
{
    emit joypadPosChanged(m_ui->modeCombo->currentText(), value);
}

void EasyWidget::on_modeCombo_currentTextChanged(QString arg1)
{
    emit changeMode(arg1);
}

void EasyWidget::on_dataSpin_editingFinished()
{
    writeGoal(m_ui->dataSpin->value());
}

void EasyWidget::on_downButton_clicked()
{
    QDoubleSpinBox *spin = m_ui->dataSpin;
    const double step = m_actual ? m_step : 1.0;
    {
        const QSignalBlocker blocker(spin);
        spin->setValue(qMax(spin->value() - step, spin->minimum()));
    }
    writeGoal(spin->value());
}

void EasyWidget::on_upButton_clicked()
{
    QDoubleSpinBox *spin = m_ui->dataSpin;
    const double step = m_actual ? m_step : 1.0;
    {
        const QSignalBlocker blocker(spin);
        spin->setValue(qMin(spin->value() + step, spin->maximum()));
    }
    writeGoal(spin->value());
}

void EasyWidget::on_dataSlider_sliderMoved(int position)
{
    if (!m_goalItem)
        return;
    startHoldOff();
    emit writeData(m_goalItem, position * m_sliderDivisor);
}

void EasyWidget::writePreset(int preset)
{
    const double x = preset * goalScale();
    writeGoal(x);
    const QSignalBlocker blocker(m_ui->dataSpin);
    m_ui->dataSpin->setValue(x);
}

void EasyWidget::on_ccwButton_clicked()
{
    writePreset(m_ccwPreset);
}

void EasyWidget::on_centerButton_clicked()
{
    writePreset(m_centerPreset);
}

void EasyWidget::on_cwButton_clicked()
{
    writePreset(m_cwPreset);
}

// The dial's range and limits from the model, the three preset positions and, when the panel
// is bound to a device (withSlider), the slider range. applyControlOptions repeats the
// presets without touching the dial or the slider.
void EasyWidget::setUpDial(bool withSlider)
{
    if (!m_model)
        return;
    qint64 low = 0;
    qint64 high = 0;
    if (m_model->minMaxType == 1 || m_model->minMaxType == 2) {
        low = m_model->positionMin;
        high = m_model->positionMax;
        if (withSlider) {
            m_dial->setAngleRange(int(m_model->angleRange));
            m_dial->setMinLimit(int(low));
            m_dial->setMaxLimit(int(high));
            if (low != high)
                m_dial->setRange(int(low), int(high));
        }
    } else if (m_model->minMaxType == 3) {
        qint64 r = m_model->resolution;
        const kes::Item *numerator = modelItem(QStringLiteral("Gear Ratio Numerator"));
        const kes::Item *denominator = modelItem(QStringLiteral("Gear Ratio Denominator"));
        const qint64 d = denominator ? denominator->init : 1;
        if (numerator && numerator->init != 0)
            r = r * d / numerator->init;
        else if (!numerator && denominator)
            r = r * d;
        if (r != 0) {
            high = r / 2;
            low = -high;
            if (withSlider) {
                m_dial->setAngleRange(int(m_model->angleRange));
                m_dial->setMinLimit(int(low));
                m_dial->setMaxLimit(int(high));
                if (r > 1)
                    m_dial->setRange(int(low), int(high));
            }
        }
    }

    if (const kes::Item *goal = modelItem(QStringLiteral("Goal Position"))) {
        // a Scale that reads as 0 takes the angles as raw steps
        const double scale = kes::usableFactor(goal->scale.toDouble());
        qint64 centre = (low + high) / 2;
        if (centre != 0)
            centre += 1;
        qint64 ccw = centre + qint64(kes::truncatedRaw(m_options->ccw / scale));
        qint64 cw = centre + qint64(kes::truncatedRaw(m_options->cw / scale));
        if (centre != 0) {
            ccw += 1;
            cw -= 1;
        }
        m_centerPreset = int(centre);
        m_ccwPreset = int(ccw);
        m_cwPreset = int(cw);
        m_ui->ccwButton->setText(QStringLiteral("%1°").arg(m_options->ccw));
        m_ui->cwButton->setText(QStringLiteral("%1°").arg(m_options->cw));
    }

    if (!withSlider)
        return;
    qint64 sliderLow = m_model->multiturnMin;
    qint64 sliderHigh = m_model->multiturnMax;
    m_sliderDivisor = 1;
    if (sliderLow < -sliderLimit || sliderHigh > sliderLimit) {
        m_sliderDivisor = 2;
        sliderLow /= 2;
        sliderHigh /= 2;
    }
    m_ui->dataSlider->setRange(int(sliderLow), int(sliderHigh));
}

void EasyWidget::onGearRatioChanged(int numerator, int denominator)
{
    if (!m_model)
        return;
    const qint64 r = numerator != 0 ? qint64(m_model->resolution) * denominator / numerator
                                    : qint64(m_model->resolution) * denominator;
    m_dial->setAngleRange(int(m_model->angleRange));
    if (r > 1)
        m_dial->setRange(int(-(r / 2)), int(r / 2));
    m_dial->update();
}
