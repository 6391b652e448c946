#include "packet/packetwidget.h"

#include <QCloseEvent>

PacketWidget::PacketWidget(kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("packetWidget"));
    setWindowTitle(tr("Packet"));
    resize(800, 600);
}

void PacketWidget::applyOption() {}
void PacketWidget::clearLog() {}
void PacketWidget::saveLog() {}
void PacketWidget::loadLog() {}
void PacketWidget::showPresetDialog() {}
void PacketWidget::showFilterDialog() {}

void PacketWidget::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
    emit kes_close();
}
