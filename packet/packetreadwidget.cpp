/*
 * Sets up the Read page's form and hands its three spin boxes to the base page, which reads ID,
 * address and length from them.
 */
#include "packet/packetreadwidget.h"

#include "ui_packetreadwidget.h"

#include <QEvent>

PacketReadWidget::PacketReadWidget(QWidget *parent)
    : PacketFieldsPage(parent)
    , ui(std::make_unique<Ui::PacketReadWidget>())
{
    ui->setupUi(this);
    // The argument order matters: the third box is the length that length() returns.
    bindFields(ui->idSpinBox, ui->addressSpinBox, ui->lengthSpinBox);
}

PacketReadWidget::~PacketReadWidget() = default;

void PacketReadWidget::setVersion(kes::Protocol) {}

void PacketReadWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
