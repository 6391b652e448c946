#include "packet/packetfc06widget.h"

#include "ui_packetfc06widget.h"

#include <QEvent>

PacketFc06Widget::PacketFc06Widget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketFc06Widget>())
{
    ui->setupUi(this);
}

PacketFc06Widget::~PacketFc06Widget() = default;

int PacketFc06Widget::id() const
{
    return ui->idSpinBox->value();
}

int PacketFc06Widget::address() const
{
    return ui->addressSpinBox->value();
}

int PacketFc06Widget::value() const
{
    return ui->valueSpinBox->value();
}

void PacketFc06Widget::setParameters(int id, int address, int value)
{
    blockSignals(true);
    ui->idSpinBox->setValue(id);
    ui->addressSpinBox->setValue(address);
    ui->valueSpinBox->setValue(value);
    blockSignals(false);
}

void PacketFc06Widget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::on_addressSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::on_valueSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
