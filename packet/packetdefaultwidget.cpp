/*
 * Builds the empty page from its generated form; it has no fields, values or signals of its own.
 */
#include "packet/packetdefaultwidget.h"

#include "ui_packetdefaultwidget.h"

PacketDefaultWidget::PacketDefaultWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketDefaultWidget>())
{
    ui->setupUi(this);
}

PacketDefaultWidget::~PacketDefaultWidget() = default;
