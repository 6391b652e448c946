#include "packet/packetfc06widget.h"

#include <QEvent>
#include <QLabel>
#include <QSpinBox>

PacketFc06Widget::PacketFc06Widget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketFc06Widget"));
    kes::setComposerPageLook(this, QSize(400, 300));
    m_ui = kes::buildIdAddressForm(this, 1, QStringLiteral("valueSpinBox"), -32768, 65535, 1);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

int PacketFc06Widget::id() const
{
    return m_ui.idSpinBox->value();
}

int PacketFc06Widget::address() const
{
    return m_ui.addressSpinBox->value();
}

int PacketFc06Widget::value() const
{
    return m_ui.thirdSpinBox->value();
}

void PacketFc06Widget::setParameters(int id, int address, int value)
{
    blockSignals(true);
    m_ui.idSpinBox->setValue(id);
    m_ui.addressSpinBox->setValue(address);
    m_ui.thirdSpinBox->setValue(value);
    blockSignals(false);
}

void PacketFc06Widget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::on_addressSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::on_valueSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketFc06Widget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void PacketFc06Widget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_ui.idLabel->setText(tr("ID :"));
    m_ui.addressLabel->setText(tr("Address :"));
    m_ui.thirdLabel->setText(tr("Value :"));
}
