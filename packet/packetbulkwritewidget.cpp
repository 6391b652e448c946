/*
 * Builds the Bulk Write parameter block from the per-device tables that PacketMultiIdPage
 * provides, one DataTable and model per device row, and rebuilds those tables from an imported
 * block. Edits in a table reach itemChangePass unless the page is quiet or that table is busy.
 * DataTableBusy marks a table busy for the guard's scope, so the tables' own rewrites of addresses
 * and rows do not run the pass again. setParameters holds the page quiet while it rebuilds the
 * rows.
 */
#include "packet/packetbulkwritewidget.h"

#include "packet/numdelegate.h"
#include "ui_packetbulkwritewidget.h"
#include "widgets/lengthdelegate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

PacketBulkWriteWidget::PacketBulkWriteWidget(QWidget *parent)
    : PacketMultiIdPage(parent)
    , ui(std::make_unique<Ui::PacketBulkWriteWidget>())
{
    ui->setupUi(this);
    setUpRows();
    for (int row = 0; row < DeviceRows; ++row) {
        m_tableViews[row]->setItemDelegateForColumn(DataTable::AddressColumn,
                                                    m_addressDelegate.get());
        m_tableViews[row]->setItemDelegateForColumn(DataTable::LengthColumn,
                                                    m_lengthDelegate.get());
        resetTable(row);
        m_tables[row].appendInitialRows();
        // Each row's lambda captures its index, so a change only reworks the table it came from.
        connect(m_models[row], &QStandardItemModel::itemChanged, this, [this, row] {
            if (!isQuiet() && !m_tables[row].isBusy())
                itemChangePass(row);
        });
    }
}

PacketBulkWriteWidget::~PacketBulkWriteWidget() = default;

QByteArray PacketBulkWriteWidget::parameters() const
{
    QByteArray out;
    for (int row = 0; row < DeviceRows; ++row) {
        if (!isIncluded(row))
            continue;
        const DataTable &table = m_tables[row];
        // Addresses beyond 16 bits read as 0, like any text that is no number.
        const quint16 address = table.text(0, DataTable::AddressColumn).toUShort();
        // The length is the sum of the items' lengths, cut to 16 bits. Example: ID 2, address 116
        // and four data bytes 01 02 03 04 give 02 74 00 04 00 01 02 03 04, the layout
        // setParameters reads.
        const auto length = quint16(table.entryLengthSum());
        out.append(char(deviceId(row) & 0xFF));
        DataTable::appendValue(out, address, 2, DataTable::Encoding::Bytes);
        DataTable::appendValue(out, length, 2, DataTable::Encoding::Bytes);
        out.append(table.encodedData(DataTable::Encoding::Bytes, false));
    }
    return out;
}

// Each device block is ID, address and length (16 bits, low byte first) and `length` data
// bytes; a block cut short takes what remains, a head cut short and blocks beyond the
// seventh device are dropped.
void PacketBulkWriteWidget::setParameters(const QByteArray &parameters)
{
    setQuiet(true);
    resetDeviceRows();
    const auto byte = [&](int i) { return int(quint8(parameters.at(i))); };
    int at = 0;
    // Five bytes are needed for a device head; with fewer left the import ends.
    for (int row = 0; row < DeviceRows && parameters.size() - at >= 5; ++row) {
        const int id = byte(at);
        const int address = byte(at + 1) | (byte(at + 2) << 8);
        const int length = byte(at + 3) | (byte(at + 4) << 8);
        at += 5;
        // Example: a length of 10 with only 4 bytes left takes those 4, and the loop then ends.
        const int taken = qMin(length, parameters.size() - at);
        fillDeviceRow(row, id);
        resetTable(row);
        // The busy guard lasts to the end of the iteration, so neither the import nor the styling
        // runs itemChangePass.
        DataTableBusy busy(m_tables[row]);
        m_tables[row].appendImportedRows(address, parameters.mid(at, taken),
                                         DataTable::Encoding::Bytes);
        m_tables[row].styleAfterImport();
        at += taken;
    }
    setQuiet(false);
}

void PacketBulkWriteWidget::itemChangePass(int row)
{
    DataTable &table = m_tables[row];
    {
        // The busy scope closes before packetChanged, so the table's own changes here do not start
        // another pass.
        DataTableBusy busy(table);
        table.chainAddresses();
        if (table.rowCount() < 2)
            table.appendInitialRows();
        table.extendTrailingRow();
        table.styleAfterEdit();
    }
    emit packetChanged();
}

void PacketBulkWriteWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete)
        return;
    const int row = focusedTable();
    if (row < 0)
        return;
    DataTable &table = m_tables[row];
    // A table of two rows or fewer keeps its rows, and the pass below still runs.
    if (table.rowCount() > 2) {
        DataTableBusy busy(table);
        table.removeRows(selectedRows(row));
        if (table.rowCount() < 2)
            table.appendInitialRows();
        // parameters reads the start address from the first row, so whichever row is now first
        // gets an editable address cell.
        m_models[row]->item(0, DataTable::AddressColumn)->setEditable(true);
    }
    itemChangePass(row);
}

QStringList PacketBulkWriteWidget::headerLabels() const
{
    return {tr("Address"), tr("Length"), tr("Data")};
}

void PacketBulkWriteWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
