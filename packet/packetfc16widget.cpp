#include "packet/packetfc16widget.h"

#include <QLabel>

PacketFc16Widget::PacketFc16Widget(QWidget *parent)
    : PacketDataTablePage(QStringLiteral("verticalLayout"), parent)
{
    setObjectName(QStringLiteral("PacketFc16Widget"));
    retranslateUi();
    resetTable();
}

DataTable::Encoding PacketFc16Widget::encoding() const
{
    return DataTable::Encoding::ModbusWords;
}

QStringList PacketFc16Widget::lengthChoices() const
{
    return {QStringLiteral("1"), QStringLiteral("2")};
}

QStringList PacketFc16Widget::headerLabels() const
{
    return {tr("Address"), tr("Length"), tr("Data")};
}

void PacketFc16Widget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_idLabel->setText(tr("ID :"));
    setHeaders();
}
