#include "packet/packetfc03widget.h"

#include <QEvent>
#include <QLabel>
#include <QSpinBox>

PacketFc03Widget::PacketFc03Widget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketFc03Widget"));
    kes::setComposerPageLook(this, QSize(400, 300));
    m_ui = kes::buildIdAddressForm(this, 1, QStringLiteral("lengthSpinBox"), 0, 9999, 1);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

int PacketFc03Widget::id() const
{
    return m_ui.idSpinBox->value();
}

int PacketFc03Widget::address() const
{
    return m_ui.addressSpinBox->value();
}

int PacketFc03Widget::length() const
{
    return m_ui.thirdSpinBox->value();
}

void PacketFc03Widget::setParameters(int id, int address, int length)
{
    blockSignals(true);
    m_ui.idSpinBox->setValue(id);
    m_ui.addressSpinBox->setValue(address);
    m_ui.thirdSpinBox->setValue(length);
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
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void PacketFc03Widget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_ui.idLabel->setText(tr("ID :"));
    m_ui.addressLabel->setText(tr("Address :"));
    m_ui.thirdLabel->setText(tr("Length :"));
}
