/*
 * Edits one angle item through a dial and a spin box that mirror each other. A change in either
 * one is copied into the other under a signal blocker, so it does not echo back, and then a live
 * write starts. setItem binds the device and item and sizes both controls. Refreshed values from
 * updateValue are shown only while the user is not busy. The step buttons move by one inside the
 * spin box range, the preset buttons jump to the positions given by setPresetPositions, and save
 * emits writeData with the spin box value.
 */
#include "control/angleeditor.h"

#include "control/editorstyles.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelinfo.h"
#include "widgets/kesdial.h"

#include "ui_angleeditor.h"

#include <QSignalBlocker>

AngleEditor::AngleEditor(QWidget *parent)
    : NumericEditorPage(parent)
    , ui(std::make_unique<Ui::AngleEditor>())
{
    ui->setupUi(this);

    m_dial = new KesDial(this);
    m_dial->setObjectName(QStringLiteral("kesDial"));
    m_dial->setStyleSheet(QStringLiteral("background-color: #27272B; color: #FFFFFF;"));
    ui->dialLayout->addWidget(m_dial);
    connect(m_dial, &KesDial::positionChanged, this, &AngleEditor::onDialValueChanged);
    setControls(
        {ui->spinBox, ui->downButton, ui->upButton, m_dial, ui->saveButton, ui->applyButton},
        {ui->ccwButton, ui->centerButton, ui->cwButton, ui->downButton, ui->upButton});
}

AngleEditor::~AngleEditor() = default;

void AngleEditor::setItem(kes::DeviceInfo *device, int interval, const kes::Item *item,
                          int dialMinimum, int dialMaximum, int minLimit, int maxLimit,
                          int angleRange, int limitMode, bool readOnly, bool live)
{
    // When the base page refuses the binding, the controls keep their previous setup.
    if (!bindItem(device, interval, item, live))
        return;
    m_dial->setRepeatInterval(interval);

    // Both blockers last to the end of setItem, so the range and value changes below neither reach
    // onDialValueChanged nor start a write.
    const QSignalBlocker dialBlock(m_dial);
    const QSignalBlocker spinBlock(ui->spinBox);
    // Equal bounds, such as 0 and 0, leave the dial's previous range in place.
    if (dialMinimum != dialMaximum)
        m_dial->setRange(dialMinimum, dialMaximum);
    m_dial->setAngleRange(angleRange);
    m_dial->setMarkerMode(limitMode);
    // A limit item may itself be set anywhere on the dial.
    const int low = limitMode == 1 ? dialMinimum : minLimit;
    const int high = limitMode == 1 ? dialMaximum : maxLimit;
    m_dial->setMinLimit(low);
    m_dial->setMaxLimit(high);
    ui->spinBox->setRange(low, high);
    showValue(item->value);

    finishSetItem({m_dial, ui->spinBox, ui->upButton, ui->downButton, ui->ccwButton,
                   ui->centerButton, ui->cwButton},
                  readOnly);
    m_dial->update();
}

void AngleEditor::setPresetPositions(int ccw90, int center, int cw90)
{
    m_presetCcw90 = ccw90;
    m_presetCenter = center;
    m_presetCw90 = cw90;
}

void AngleEditor::updateValue(int value)
{
    // While the user works the controls, a refreshed value would overwrite their input, so it is
    // dropped.
    if (isUserBusy())
        return;
    showValue(value);
}

void AngleEditor::showValue(int value)
{
    // A displayed value is not a user edit, so neither control may signal or start a write.
    const QSignalBlocker spinBlock(ui->spinBox);
    const QSignalBlocker dialBlock(m_dial);
    ui->spinBox->setValue(value);
    m_dial->setPosition(value);
}

void AngleEditor::onDialValueChanged(int value)
{
    // Here the dial is the source: the spin box only follows, without emitting.
    const QSignalBlocker block(ui->spinBox);
    ui->spinBox->setValue(value);
    startLiveWrite();
}

void AngleEditor::on_spinBox_editingFinished()
{
    // Leaving the field is no request to write; Enter is.
    if (!ui->spinBox->hasFocus())
        return;
    const QSignalBlocker block(m_dial);
    m_dial->setPosition(ui->spinBox->value());
    startLiveWrite();
}

void AngleEditor::on_downButton_clicked()
{
    stepBy(-1);
}

void AngleEditor::on_upButton_clicked()
{
    stepBy(1);
}

void AngleEditor::stepBy(int step)
{
    // Multi-turn limits reach the ends of int; the spin box range is where a step stops.
    const qint64 next = qint64(ui->spinBox->value()) + step;
    // For example, a value of 2147483647 plus 1 is 2147483648 in qint64, and it is bounded back to
    // the maximum instead of wrapping to the minimum.
    showValue(int(qBound<qint64>(ui->spinBox->minimum(), next, ui->spinBox->maximum())));
    startLiveWrite();
}

void AngleEditor::jumpTo(int position)
{
    // A preset beyond the limits is ignored rather than pulled in: it would not be the angle
    // the button names.
    if (position < ui->spinBox->minimum() || position > ui->spinBox->maximum())
        return;
    showValue(position);
    startLiveWrite();
}

void AngleEditor::on_ccwButton_clicked()
{
    jumpTo(m_presetCcw90);
}

void AngleEditor::on_centerButton_clicked()
{
    jumpTo(m_presetCenter);
}

void AngleEditor::on_cwButton_clicked()
{
    jumpTo(m_presetCw90);
}

void AngleEditor::on_saveButton_clicked()
{
    // Without a bound device and item there is nothing to write.
    if (!device() || !item())
        return;
    const int value = ui->spinBox->value();
    emit writeData(item(), value);
    // Only the goal position item also reports goalPosChanged.
    if (item()->name == kes::itemGoalPosition)
        emit goalPosChanged(value);
}

void AngleEditor::retranslate()
{
    ui->retranslateUi(this);
}
