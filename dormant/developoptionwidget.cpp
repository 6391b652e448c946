/*
 * Edits the develop intervals and the graph marker settings held in a shared kes::Options. The
 * constructor loads the values while the spin boxes' signals are blocked, so building the page
 * writes nothing back. After that, each spin box change and each accepted colour choice calls
 * storeDevelop, which copies all six values from the widgets and m_color into the options
 * together.
 */
#include "dormant/developoptionwidget.h"

#include "devmodel/options.h"
#include "ui_developoptionwidget.h"

#include <QColorDialog>
#include <QSignalBlocker>

DevelopOptionWidget::DevelopOptionWidget(kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DevelopOptionWidget>())
    , m_options(options)
{
    ui->setupUi(this);
    {
        // These blockers release at the closing brace. The two marker blockers below stay active
        // until the constructor returns.
        const QSignalBlocker read(ui->readIntervalSpin);
        const QSignalBlocker write(ui->writeIntervalSpin);
        const QSignalBlocker delay(ui->networkDelaySpin);
        ui->readIntervalSpin->setValue(m_options->develop.readInterval);
        ui->writeIntervalSpin->setValue(m_options->develop.writeInterval);
        ui->networkDelaySpin->setValue(m_options->develop.networkDelay);
    }
    // setColor only records the colour and paints the button; it does not store anything.
    setColor(m_options->graph.markerColor);
    const QSignalBlocker width(ui->widthSpin);
    const QSignalBlocker value(ui->valueSpin);
    ui->widthSpin->setValue(m_options->graph.markerWidth);
    ui->valueSpin->setValue(m_options->graph.markerValue);
}

DevelopOptionWidget::~DevelopOptionWidget() = default;

void DevelopOptionWidget::storeDevelop()
{
    if (!m_options)
        return;
    m_options->develop.readInterval = ui->readIntervalSpin->value();
    m_options->develop.writeInterval = ui->writeIntervalSpin->value();
    m_options->develop.networkDelay = ui->networkDelaySpin->value();
    m_options->graph.markerColor = m_color;
    m_options->graph.markerWidth = ui->widthSpin->value();
    m_options->graph.markerValue = ui->valueSpin->value();
}

void DevelopOptionWidget::setColor(const QColor &color)
{
    m_color = color;
    ui->colorButton->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
}

void DevelopOptionWidget::on_readIntervalSpin_valueChanged(int)
{
    storeDevelop();
}

void DevelopOptionWidget::on_writeIntervalSpin_valueChanged(int)
{
    storeDevelop();
}

void DevelopOptionWidget::on_networkDelaySpin_valueChanged(int)
{
    storeDevelop();
}

void DevelopOptionWidget::on_colorButton_clicked()
{
    // An invalid colour means the dialog was cancelled, so the stored colour stays unchanged.
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    if (!chosen.isValid())
        return;
    setColor(chosen);
    storeDevelop();
}

void DevelopOptionWidget::on_widthSpin_valueChanged(double)
{
    storeDevelop();
}

void DevelopOptionWidget::on_valueSpin_valueChanged(double)
{
    storeDevelop();
}
