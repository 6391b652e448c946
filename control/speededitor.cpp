/*
 * Edits a signed speed as a magnitude in a spin box and slider plus a CW/CCW button pair;
 * showValue splits a signed value into both, and signedValue joins them back with CW negative.
 * Spin box and slider are kept equal by hand under signal blockers, so setting one never re-enters
 * the other's handler. Every user change ends in startLiveWrite, while direction clicks save at
 * once only on a live page with no write pending.
 */
#include "control/speededitor.h"

#include "control/editorstyles.h"
#include "devmodel/modelinfo.h"

#include "ui_speededitor.h"

#include <QSignalBlocker>

#include <climits>

SpeedEditor::SpeedEditor(QWidget *parent)
    : NumericEditorPage(parent)
    , ui(std::make_unique<Ui::SpeedEditor>())
{
    ui->setupUi(this);
    setControls({ui->dataSpinBox, ui->downButton, ui->upButton, ui->dataSlider, ui->saveButton,
                 ui->applyButton},
                {ui->downButton, ui->upButton});
    ui->cwButton->setStyleSheet(kes::directionButtonStyle);
    ui->ccwButton->setStyleSheet(kes::directionButtonStyle);
    // connectSlotsByName would not match onSliderValueChanged, so the slider is connected here.
    connect(ui->dataSlider, &QSlider::valueChanged, this, &SpeedEditor::onSliderValueChanged);
}

SpeedEditor::~SpeedEditor() = default;

void SpeedEditor::setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                          int maximum, bool readOnly, bool live)
{
    // If bindItem refuses, the page keeps its previous item and ranges.
    if (!bindItem(device, interval, item, live))
        return;
    // CCW is the default, and showValue changes direction only for nonzero values, so a zero value
    // shows as CCW.
    setDirection(false);
    {
        const QSignalBlocker spinBlock(ui->dataSpinBox);
        const QSignalBlocker sliderBlock(ui->dataSlider);
        // The top of the range drops by the item's direction value, keeping the magnitude off the
        // direction bit: maximum 2047 with direction 1024 gives 1023. The blockers stop a range
        // clamp from reaching the slider handler and starting a write.
        ui->dataSpinBox->setRange(minimum, maximum - item->direction());
        ui->dataSlider->setRange(minimum, maximum - item->direction());
    }
    showValue(item->value);
    finishSetItem({ui->cwButton, ui->ccwButton, ui->dataSpinBox, ui->dataSlider, ui->upButton,
                   ui->downButton},
                  readOnly);
}

void SpeedEditor::updateValue(int value)
{
    // While the user is editing, values from the device do not overwrite what is being typed or
    // dragged.
    if (isUserBusy())
        return;
    showValue(value);
}

void SpeedEditor::setDirection(bool cw)
{
    ui->cwButton->setChecked(cw);
    ui->ccwButton->setChecked(!cw);
}

void SpeedEditor::showValue(qint64 value)
{
    if (value < 0)
        setDirection(true);
    else if (value > 0)
        setDirection(false);
    const QSignalBlocker spinBlock(ui->dataSpinBox);
    const QSignalBlocker sliderBlock(ui->dataSlider);
    // qAbs of a large qint64 is clamped to INT_MAX so it fits the int widgets, which then clamp it
    // to their own range.
    const int magnitude = int(qMin<qint64>(qAbs(value), INT_MAX));
    ui->dataSpinBox->setValue(magnitude);
    ui->dataSlider->setValue(magnitude);
}

qint64 SpeedEditor::signedValue() const
{
    const qint64 magnitude = ui->dataSpinBox->value();
    return ui->cwButton->isChecked() ? -magnitude : magnitude;
}

void SpeedEditor::on_cwButton_clicked()
{
    setDirection(true);
    // On a live page the click writes at once unless a write is still pending; otherwise it waits
    // for Save.
    if (isLive() && !isWritePending())
        on_saveButton_clicked();
}

void SpeedEditor::on_ccwButton_clicked()
{
    setDirection(false);
    if (isLive() && !isWritePending())
        on_saveButton_clicked();
}

void SpeedEditor::onSliderValueChanged(int value)
{
    // Only the spin box needs blocking: the slider already holds this value.
    const QSignalBlocker block(ui->dataSpinBox);
    ui->dataSpinBox->setValue(value);
    startLiveWrite();
}

void SpeedEditor::on_dataSpinBox_editingFinished()
{
    // Leaving the field is no request to write; Enter is.
    if (!ui->dataSpinBox->hasFocus())
        return;
    const QSignalBlocker block(ui->dataSlider);
    ui->dataSlider->setValue(ui->dataSpinBox->value());
    startLiveWrite();
}

// The step buttons step the signed value, so that one click moves towards or away from
// standstill and never flips a turning motor to the other direction: CW 5 ◀ gives CW 6.
void SpeedEditor::on_downButton_clicked()
{
    // Zero keeps the direction, so stepping down crosses standstill in two clicks: CCW 1 ◀ gives
    // CCW 0, another ◀ gives CW 1.
    showValue(signedValue() - 1);
    startLiveWrite();
}

void SpeedEditor::on_upButton_clicked()
{
    showValue(signedValue() + 1);
    startLiveWrite();
}

void SpeedEditor::on_saveButton_clicked()
{
    const kes::Item *shown = item();
    if (!device() || !shown)
        return;
    const int magnitude = ui->dataSpinBox->value();
    int value = magnitude;
    // An item without a direction bit holds a plain signed value: clockwise is negative there,
    // or Save would turn the motor the other way.
    if (ui->cwButton->isChecked())
        value = shown->direction() ? magnitude + shown->direction() : -magnitude;
    emit writeData(shown, value);
}

void SpeedEditor::retranslate()
{
    ui->retranslateUi(this);
}
