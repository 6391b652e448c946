/*
 * Shows the rate the pointer holds and writes every spin box change back to it; a null pointer
 * stores nothing.
 */
#include "dormant/gamepadoptionwidget.h"

#include "ui_gamepadoptionwidget.h"

#include <QSignalBlocker>

GamepadOptionWidget::GamepadOptionWidget(qint32 *rate, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::GamepadOptionWidget>())
    , m_rate(rate)
{
    ui->setupUi(this);
    if (m_rate) {
        // Blocked so that loading the value fires no change that would write the clamped rate
        // back.
        const QSignalBlocker blocker(ui->rateSpin);
        ui->rateSpin->setValue(*m_rate);
    }
}

GamepadOptionWidget::~GamepadOptionWidget() = default;

void GamepadOptionWidget::on_rateSpin_valueChanged(int)
{
    storeRate();
}

void GamepadOptionWidget::storeRate()
{
    if (m_rate)
        *m_rate = ui->rateSpin->value();
}
