/*
 * Keeps the three spin boxes that a subclass passes to bindFields and forwards each of their value
 * changes as packetChanged. Reading a value before bindFields would use null pointers.
 */
#include "packet/packetfieldspage.h"

#include <QSpinBox>

void PacketFieldsPage::bindFields(QSpinBox *id, QSpinBox *address, QSpinBox *third)
{
    m_id = id;
    m_address = address;
    m_third = third;
    for (QSpinBox *field : {id, address, third})
        connect(field, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &PacketFieldsPage::packetChanged);
}

int PacketFieldsPage::id() const
{
    return m_id->value();
}

int PacketFieldsPage::address() const
{
    return m_address->value();
}

int PacketFieldsPage::third() const
{
    return m_third->value();
}

void PacketFieldsPage::setParameters(int id, int address, int third)
{
    // The block is on the page, so the spin boxes still emit valueChanged, but the packetChanged
    // it is connected to is dropped.
    blockSignals(true);
    m_id->setValue(id);
    m_address->setValue(address);
    m_third->setValue(third);
    blockSignals(false);
}
