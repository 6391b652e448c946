#include "packet/packetfc03widget.h"

#include "ui_packetfc03widget.h"

#include <QEvent>

PacketFc03Widget::PacketFc03Widget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketFc03Widget>())
{
    ui->setupUi(this);
}

PacketFc03Widget::~PacketFc03Widget() = default;

int PacketFc03Widget::id() const
{
    return ui->idSpinBox->value();
}

int PacketFc03Widget::address() const
{
    return ui->addressSpinBox->value();
}

int PacketFc03Widget::length() const
{
    return ui->lengthSpinBox->value();
}

void PacketFc03Widget::setParameters(int id, int address, int length)
{
    blockSignals(true);
    ui->idSpinBox->setValue(id);
    ui->addressSpinBox->setValue(address);
    ui->lengthSpinBox->setValue(length);
    blockSignals(false);
}

void PacketFc03Widget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc03Widget::on_addressSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc03Widget::on_lengthSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc03Widget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
