/*
 * Function 16 page: the data-table base handles the rows, with values encoded as Modbus words and
 * a length of 1 or 2 per row.
 */
#include "packet/packetfc16widget.h"

#include "ui_packetfc16widget.h"

PacketFc16Widget::PacketFc16Widget(QWidget *parent)
    : PacketDataTablePage(parent)
    , ui(std::make_unique<Ui::PacketFc16Widget>())
{
    ui->setupUi(this);
    // setUpTable must come before resetTable, because installing the length delegate needs the
    // view.
    setUpTable(ui->idSpinBox, ui->tableView);
    resetTable();
}

PacketFc16Widget::~PacketFc16Widget() = default;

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
    ui->retranslateUi(this);
    // The headers come from tr() in headerLabels, not from the form, so they are set again here.
    setHeaders();
}
