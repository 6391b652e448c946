/*
 * Sets up the function 03 form and hands its slave, first-register and count spin boxes to
 * PacketFieldsPage, which reads them and emits packetChanged.
 */
#include "packet/packetfc03widget.h"

#include "ui_packetfc03widget.h"

#include <QEvent>

PacketFc03Widget::PacketFc03Widget(QWidget *parent)
    : PacketFieldsPage(parent)
    , ui(std::make_unique<Ui::PacketFc03Widget>())
{
    ui->setupUi(this);
    bindFields(ui->idSpinBox, ui->addressSpinBox, ui->lengthSpinBox);
}

PacketFc03Widget::~PacketFc03Widget() = default;

void PacketFc03Widget::changeEvent(QEvent *event)
{
    // Only the form's texts are redone; the event is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
