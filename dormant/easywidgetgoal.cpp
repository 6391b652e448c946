// The goal editor of the simplified device panel: the slots the form and the owner reach it by
// hand over to EasyGoalEditor; the dial and the joypad report through the panel's signals.

#include "control/kesjoypad.h"
#include "dormant/easygoaleditor.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"
#include "widgets/kesdial.h"

#include <QComboBox>
#include <QDoubleSpinBox>

void EasyWidget::onModeChanged(QString mode_name)
{
    {
        // While the combo's signals are blocked, setting its text does not run
        // on_modeCombo_currentTextChanged, so a mode that came from the owner is not sent back as
        // changeMode.
        const QSignalBlocker blocker(m_ui->modeCombo);
        m_ui->modeCombo->setCurrentText(mode_name);
    }
    m_goalEditor->chooseMode(mode_name);
}

void EasyWidget::updateGoalEditor(const kes::Item *item)
{
    m_goalEditor->updateEditor(item);
}

void EasyWidget::writeGoal(double value)
{
    m_goalEditor->writeGoal(value);
}

void EasyWidget::startHoldOff()
{
    m_goalEditor->startHoldOff();
}

void EasyWidget::stopHoldOff()
{
    m_goalEditor->stopHoldOff();
}

// Ends the hold-off and then refreshes which controls are enabled.
void EasyWidget::releaseHoldOff()
{
    stopHoldOff();
    updateEnabledState();
}

// A turn requested while the dial is hidden is dropped rather than kept for later.
void EasyWidget::rotateDial(double degrees)
{
    if (m_dial->isVisible())
        m_dial->rotateBy(degrees);
}

// A move requested while the joypad is hidden is dropped.
void EasyWidget::moveJoypad(double x)
{
    if (m_joypad->isVisible())
        m_joypad->driveX(x);
}

void EasyWidget::onKesDialPosChanged(int value)
{
    // A user move on the dial starts the hold-off before the position leaves the panel; the
    // write-completion slots of the status code end it with stopHoldOff.
    startHoldOff();
    emit dialPosChanged(value);
}

void EasyWidget::onKesJoypadPosChanged(float value)
{
    // The joypad's value goes out with the mode currently chosen in the combo.
    emit joypadPosChanged(m_ui->modeCombo->currentText(), value);
}

void EasyWidget::on_modeCombo_currentTextChanged(QString arg1)
{
    emit changeMode(arg1);
}

void EasyWidget::on_dataSpin_editingFinished()
{
    // The goal is written once editing finishes, not on each keystroke.
    writeGoal(m_ui->dataSpin->value());
}

void EasyWidget::on_downButton_clicked()
{
    m_goalEditor->step(-1);
}

void EasyWidget::on_upButton_clicked()
{
    m_goalEditor->step(1);
}

void EasyWidget::on_dataSlider_sliderMoved(int position)
{
    m_goalEditor->moveSlider(position);
}

void EasyWidget::on_ccwButton_clicked()
{
    // Presets 0, 1 and 2 belong to the ccw, centre and cw buttons respectively.
    m_goalEditor->writePreset(0);
}

void EasyWidget::on_centerButton_clicked()
{
    m_goalEditor->writePreset(1);
}

void EasyWidget::on_cwButton_clicked()
{
    m_goalEditor->writePreset(2);
}

void EasyWidget::onGearRatioChanged(int numerator, int denominator)
{
    m_goalEditor->setGearRatio(numerator, denominator);
}
