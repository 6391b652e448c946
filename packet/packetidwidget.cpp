/*
 * Wraps the generated form's single ID spin box: its edits are emitted as packetChanged, and
 * setParameters writes it without emitting.
 */
#include "packet/packetidwidget.h"

#include "ui_packetidwidget.h"

#include <QEvent>

PacketIdWidget::PacketIdWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketIdWidget>())
{
    ui->setupUi(this);
}

PacketIdWidget::~PacketIdWidget() = default;

int PacketIdWidget::id() const
{
    return ui->idSpinBox->value();
}

void PacketIdWidget::setParameters(int id)
{
    // The block is on this widget, so on_idSpinBox_valueChanged still runs, but the packetChanged
    // it emits is dropped.
    blockSignals(true);
    ui->idSpinBox->setValue(id);
    blockSignals(false);
}

void PacketIdWidget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketIdWidget::changeEvent(QEvent *event)
{
    // Only the form's texts are redone; the event is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
