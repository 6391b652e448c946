#include "packet/packetreadwidget.h"

#include <QEvent>
#include <QLabel>
#include <QSpinBox>

PacketReadWidget::PacketReadWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketReadWidget"));
    kes::setComposerPageLook(this, QSize(400, 300));
    m_ui = kes::buildIdAddressForm(this, 0, QStringLiteral("lengthSpinBox"), 0, 9999, 4);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

int PacketReadWidget::id() const
{
    return m_ui.idSpinBox->value();
}

int PacketReadWidget::address() const
{
    return m_ui.addressSpinBox->value();
}

int PacketReadWidget::length() const
{
    return m_ui.thirdSpinBox->value();
}

void PacketReadWidget::setParameters(int id, int address, int length)
{
    blockSignals(true);
    m_ui.idSpinBox->setValue(id);
    m_ui.addressSpinBox->setValue(address);
    m_ui.thirdSpinBox->setValue(length);
    blockSignals(false);
}

void PacketReadWidget::setVersion(const QString &) {}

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
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void PacketReadWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_ui.idLabel->setText(tr("ID :"));
    m_ui.addressLabel->setText(tr("Address :"));
    m_ui.thirdLabel->setText(tr("Length :"));
}
