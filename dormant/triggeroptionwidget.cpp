/*
 * Shows a stored start and stop trigger in the form and copies the whole form back into the option
 * on every change of any control. Every slot ignores its argument and calls storeTrigger, which
 * writes all eight fields. The order of edits therefore never matters.
 */
#include "dormant/triggeroptionwidget.h"

#include "devmodel/options.h"
#include "ui_triggeroptionwidget.h"

TriggerOptionWidget::TriggerOptionWidget(kes::TriggerOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TriggerOptionWidget>())
{
    ui->setupUi(this);
    // Both boxes list the same names; a stored item that is not listed leaves the first name
    // chosen, since setCurrentText only picks text that is in the list.
    ui->startComboBox->addItems(option->itemNames);
    ui->stopComboBox->addItems(option->itemNames);
    ui->startGroupBox->setChecked(option->useStart);
    ui->startComboBox->setCurrentText(option->startItem);
    ui->startValueSpinBox->setValue(option->startValue);
    ui->startConditionComboBox->setCurrentIndex(option->startCondition);
    ui->stopGroupBox->setChecked(option->useStop);
    ui->stopComboBox->setCurrentText(option->stopItem);
    ui->stopValueSpinBox->setValue(option->stopValue);
    ui->stopConditionComboBox->setCurrentIndex(option->stopCondition);
    // Set only after the form is filled; setting it earlier would let the first filled control
    // store the still-unfilled others over the option.
    m_option = option;
}

TriggerOptionWidget::~TriggerOptionWidget() = default;

void TriggerOptionWidget::storeTrigger()
{
    // storeTrigger writes nothing while m_option is null.
    if (!m_option)
        return;
    // Each call reads every control, so one routine serves all eight slots.
    m_option->useStart = ui->startGroupBox->isChecked();
    m_option->startItem = ui->startComboBox->currentText();
    m_option->startValue = ui->startValueSpinBox->value();
    m_option->startCondition = ui->startConditionComboBox->currentIndex();
    m_option->useStop = ui->stopGroupBox->isChecked();
    m_option->stopItem = ui->stopComboBox->currentText();
    m_option->stopValue = ui->stopValueSpinBox->value();
    m_option->stopCondition = ui->stopConditionComboBox->currentIndex();
}

void TriggerOptionWidget::on_startGroupBox_toggled(bool)
{
    storeTrigger();
}

void TriggerOptionWidget::on_startComboBox_currentTextChanged(const QString &)
{
    storeTrigger();
}

void TriggerOptionWidget::on_startValueSpinBox_valueChanged(int)
{
    storeTrigger();
}

void TriggerOptionWidget::on_startConditionComboBox_currentIndexChanged(int)
{
    storeTrigger();
}

void TriggerOptionWidget::on_stopGroupBox_toggled(bool)
{
    storeTrigger();
}

void TriggerOptionWidget::on_stopComboBox_currentTextChanged(const QString &)
{
    storeTrigger();
}

void TriggerOptionWidget::on_stopValueSpinBox_valueChanged(int)
{
    storeTrigger();
}

void TriggerOptionWidget::on_stopConditionComboBox_currentIndexChanged(int)
{
    storeTrigger();
}
