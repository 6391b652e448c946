/*
 * Sets up the function 06 form and hands its slave, register and value spin boxes to
 * PacketFieldsPage, which reads them and emits packetChanged.
 */
#include "packet/packetfc06widget.h"

#include "ui_packetfc06widget.h"

#include <QEvent>

PacketFc06Widget::PacketFc06Widget(QWidget *parent)
    : PacketFieldsPage(parent)
    , ui(std::make_unique<Ui::PacketFc06Widget>())
{
    ui->setupUi(this);
    bindFields(ui->idSpinBox, ui->addressSpinBox, ui->valueSpinBox);
}

PacketFc06Widget::~PacketFc06Widget() = default;

void PacketFc06Widget::changeEvent(QEvent *event)
{
    // Only the form's texts are redone; the event is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
