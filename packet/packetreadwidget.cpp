#include "packet/packetreadwidget.h"

#include "ui_packetreadwidget.h"

#include <QEvent>

PacketReadWidget::PacketReadWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketReadWidget>())
{
    ui->setupUi(this);
}

PacketReadWidget::~PacketReadWidget() = default;

int PacketReadWidget::id() const
{
    return ui->idSpinBox->value();
}

int PacketReadWidget::address() const
{
    return ui->addressSpinBox->value();
}

int PacketReadWidget::length() const
{
    return ui->lengthSpinBox->value();
}

void PacketReadWidget::setParameters(int id, int address, int length)
{
    blockSignals(true);
    ui->idSpinBox->setValue(id);
    ui->addressSpinBox->setValue(address);
    ui->lengthSpinBox->setValue(length);
    blockSignals(false);
}

void PacketReadWidget::setVersion(kes::Protocol) {}

void PacketReadWidget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketReadWidget::on_addressSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketReadWidget::on_lengthSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketReadWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
