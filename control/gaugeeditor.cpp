/*
 * Shows a numeric item as a spin box, slider, step buttons and limit labels, on top of
 * NumericEditorPage's binding, access and live-write handling. After setItem the spin box holds
 * the exact value and the slider holds that value divided by m_scale. Each user change updates the
 * other control with its signals blocked and then calls startLiveWrite, while Save sends the spin
 * box's value.
 */
#include "control/gaugeeditor.h"

#include "control/editorstyles.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelinfo.h"

#include "ui_gaugeeditor.h"

#include <QSignalBlocker>

namespace {
// Beyond this a slider's pixel steps get too coarse to land on a value, so it shows halves.
constexpr int sliderLimit = 1000000000;
} // namespace

GaugeEditor::GaugeEditor(QWidget *parent)
    : NumericEditorPage(parent)
    , ui(std::make_unique<Ui::GaugeEditor>())
{
    ui->setupUi(this);
    setControls({ui->dataSpinBox, ui->downButton, ui->upButton, ui->dataSlider, ui->saveButton,
                 ui->applyButton},
                {ui->downButton, ui->upButton});
    ui->min->setStyleSheet(kes::limitLabelStyle);
    ui->max->setStyleSheet(kes::limitLabelStyle);
    connect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
}

GaugeEditor::~GaugeEditor() = default;

void GaugeEditor::setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                          int maximum, bool readOnly, bool live)
{
    // If the base refuses the binding, the page is left as it was.
    if (!bindItem(device, interval, item, live))
        return;

    // setting the ranges moves the slider; that is no user change
    disconnect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
    ui->dataSpinBox->setRange(minimum, maximum);
    // A range of 0..1,500,000,000 exceeds the limit, so m_scale is 2 and the slider spans
    // 0..750,000,000.
    if (minimum < -sliderLimit || maximum > sliderLimit) {
        m_scale = 2;
        ui->dataSlider->setRange(minimum / 2, maximum / 2);
    } else {
        m_scale = 1;
        ui->dataSlider->setRange(minimum, maximum);
    }
    showValue(item->value);
    ui->min->setText(QString::number(minimum));
    ui->max->setText(QString::number(maximum));
    finishSetItem({ui->upButton, ui->downButton, ui->dataSpinBox, ui->dataSlider, ui->min, ui->max},
                  readOnly);
    // Reconnected only after showValue has positioned the slider.
    connect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
}

void GaugeEditor::updateValue(int value)
{
    // A refresh is dropped while the user is working the controls.
    if (isUserBusy())
        return;
    showValue(value);
}

void GaugeEditor::showValue(int value)
{
    const QSignalBlocker spinBlock(ui->dataSpinBox);
    const QSignalBlocker sliderBlock(ui->dataSlider);
    ui->dataSpinBox->setValue(value);
    ui->dataSlider->setValue(value / m_scale);
}

void GaugeEditor::onSliderValueChanged(int value)
{
    // Widened to 64 bits so doubling cannot overflow int, then clamped to the spin box range. With
    // m_scale 2 the slider reaches only even values, so an odd one needs the spin box or the step
    // buttons.
    const qint64 scaled = qint64(value) * m_scale;
    const QSignalBlocker block(ui->dataSpinBox);
    ui->dataSpinBox->setValue(
        int(qBound<qint64>(ui->dataSpinBox->minimum(), scaled, ui->dataSpinBox->maximum())));
    startLiveWrite();
}

void GaugeEditor::on_dataSpinBox_editingFinished()
{
    // Leaving the field is no request to write; Enter is.
    if (!ui->dataSpinBox->hasFocus())
        return;
    const QSignalBlocker block(ui->dataSlider);
    ui->dataSlider->setValue(ui->dataSpinBox->value() / m_scale);
    startLiveWrite();
}

void GaugeEditor::on_downButton_clicked()
{
    const int value = ui->dataSpinBox->value();
    // Steps stop at the spin box limits; showValue moves both controls.
    if (value == ui->dataSpinBox->minimum())
        return;
    showValue(value - 1);
    startLiveWrite();
}

void GaugeEditor::on_upButton_clicked()
{
    const int value = ui->dataSpinBox->value();
    if (value == ui->dataSpinBox->maximum())
        return;
    showValue(value + 1);
    startLiveWrite();
}

void GaugeEditor::on_saveButton_clicked()
{
    if (!device() || !item())
        return;
    const int value = ui->dataSpinBox->value();
    // The local port value goes out only as vantrel_changePort, without writeData.
    if (item()->name == kes::itemLocalPort) {
        emit vantrel_changePort(value);
        return;
    }
    emit writeData(item(), value);
    // A goal position write also reports the value through goalPosChanged.
    if (item()->name == kes::itemGoalPosition)
        emit goalPosChanged(value);
}

void GaugeEditor::retranslate()
{
    ui->retranslateUi(this);
}
