/*
 * Shows the logging record in two check boxes and a spin box. On any change, it copies all three
 * controls back into the record.
 */
#include "options/loggingoptionwidget.h"

#include "devmodel/options.h"
#include "ui_loggingoptionwidget.h"

LoggingOptionWidget::LoggingOptionWidget(kes::LoggingOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LoggingOptionWidget>())
{
    ui->setupUi(this);
    ui->graphCheckBox->setCheckState(option->graphUse ? Qt::Checked : Qt::Unchecked);
    ui->intervalSpinBox->setValue(option->graphInterval);
    ui->packetCheckBox->setCheckState(option->packetUse ? Qt::Checked : Qt::Unchecked);
    // Set only after the controls are filled, so slots fired by the setCheckState and setValue
    // calls above find it null and write nothing.
    m_option = option;
}

LoggingOptionWidget::~LoggingOptionWidget() = default;

void LoggingOptionWidget::updateOption()
{
    if (!m_option)
        return;
    m_option->graphUse = ui->graphCheckBox->checkState() == Qt::Checked;
    m_option->graphInterval = ui->intervalSpinBox->value();
    m_option->packetUse = ui->packetCheckBox->checkState() == Qt::Checked;
}

void LoggingOptionWidget::on_graphCheckBox_stateChanged(int)
{
    updateOption();
}

void LoggingOptionWidget::on_packetCheckBox_stateChanged(int)
{
    updateOption();
}

void LoggingOptionWidget::on_intervalSpinBox_valueChanged(int)
{
    updateOption();
}
