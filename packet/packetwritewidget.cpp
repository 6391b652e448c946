/*
 * Adapts the shared data-table page to Write and Reg Write, whose rows depend on the protocol.
 * setVersion stores the protocol, rebuilds the table and emits packetChanged; encoding and
 * lengthChoices read the stored protocol whenever the page asks.
 */
#include "packet/packetwritewidget.h"

#include "ui_packetwritewidget.h"

namespace {
bool isModbus(kes::Protocol version)
{
    return version == kes::Protocol::Modbus;
}
} // namespace

PacketWriteWidget::PacketWriteWidget(QWidget *parent)
    : PacketDataTablePage(parent)
    , ui(std::make_unique<Ui::PacketWriteWidget>())
{
    ui->setupUi(this);
    // setUpTable hands the page its id spin box and table view first, because resetTable then
    // works on that table.
    setUpTable(ui->idSpinBox, ui->tableView);
    resetTable();
}

PacketWriteWidget::~PacketWriteWidget() = default;

void PacketWriteWidget::setVersion(kes::Protocol version)
{
    m_version = version;
    // The table is rebuilt before packetChanged goes out, so anything reacting to the signal sees
    // the table already in the new protocol's form.
    resetTable();
    emit packetChanged();
}

DataTable::Encoding PacketWriteWidget::encoding() const
{
    return isModbus(m_version) ? DataTable::Encoding::ModbusWords : DataTable::Encoding::Bytes;
}

QStringList PacketWriteWidget::lengthChoices() const
{
    // Under Modbus a row holds 1 or 2 registers; under any other protocol it holds 1, 2 or 4
    // bytes.
    if (isModbus(m_version))
        return {QStringLiteral("1"), QStringLiteral("2")};
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
}

QStringList PacketWriteWidget::headerLabels() const
{
    return {tr("Address"), tr("Length"), tr("Data")};
}

void PacketWriteWidget::retranslateUi()
{
    ui->retranslateUi(this);
    setHeaders();
}
