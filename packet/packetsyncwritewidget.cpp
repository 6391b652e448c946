/*
 * Runs the Sync Write page as parallel device tables with Address, Length and Data columns. Table
 * 1 is where items are edited, and each change to it runs itemTablePass: that chains the
 * addresses, turns a filled entry row into an item, mirrors addresses and lengths into the other
 * tables and restyles the cells. Edits to the other tables only emit packetChanged. Programmatic
 * edits run with the quiet flag set, so the model signals they raise do not re-enter these passes.
 */
#include "packet/packetsyncwritewidget.h"

#include "packet/numdelegate.h"
#include "ui_packetsyncwritewidget.h"
#include "widgets/lengthdelegate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Writes only when the text differs, and creates the item if the cell has none.
void setCell(QStandardItemModel *model, int row, int column, const QString &text)
{
    if (QStandardItem *item = model->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        model->setItem(row, column, new QStandardItem(text));
    }
}

// A cell without an item is left as it is.
void look(QStandardItemModel *model, int row, int column, Qt::GlobalColor colour, bool editable)
{
    if (QStandardItem *item = model->item(row, column)) {
        item->setForeground(QBrush(colour));
        item->setEditable(editable);
    }
}
} // namespace

PacketSyncWriteWidget::PacketSyncWriteWidget(QWidget *parent)
    : PacketMultiIdPage(parent)
    , ui(std::make_unique<Ui::PacketSyncWriteWidget>())
{
    ui->setupUi(this);
    setUpRows();
    // Only table 1 gets the address and length delegates, because it is the only table where those
    // columns are edited.
    m_tableViews[0]->setItemDelegateForColumn(DataTable::AddressColumn, m_addressDelegate.get());
    m_tableViews[0]->setItemDelegateForColumn(DataTable::LengthColumn, m_lengthDelegate.get());
    // The tables are filled and styled quietly, before the itemChanged connections below exist.
    setQuiet(true);
    resetAllTables();
    style();
    setQuiet(false);
    // An edit in table 1 can change the row layout and so runs the whole pass; an edit elsewhere
    // only changes data.
    connect(m_models[0], &QStandardItemModel::itemChanged, this, [this] {
        if (!isQuiet())
            itemTablePass();
    });
    for (int row = 1; row < DeviceRows; ++row) {
        connect(m_models[row], &QStandardItemModel::itemChanged, this, [this] {
            if (!isQuiet())
                emit packetChanged();
        });
    }
}

PacketSyncWriteWidget::~PacketSyncWriteWidget() = default;

int PacketSyncWriteWidget::address() const
{
    return m_tables[0].text(0, DataTable::AddressColumn).toInt();
}

int PacketSyncWriteWidget::dataLength() const
{
    return m_tables[0].entryLengthSum();
}

QByteArray PacketSyncWriteWidget::parameters() const
{
    QByteArray out;
    for (int row = 0; row < DeviceRows; ++row) {
        // Devices that isIncluded rejects add nothing, so the block holds the included devices in
        // row order, each as an ID byte followed by its data.
        if (!isIncluded(row))
            continue;
        out.append(char(deviceId(row) & 0xFF));
        out.append(m_tables[row].encodedData(DataTable::Encoding::Bytes, false));
    }
    return out;
}

// Devices are cut at (length + 1) bytes; left-over bytes and devices beyond the seventh are
// dropped. Each table shows at most ImportRowLimit data bytes per device.
void PacketSyncWriteWidget::setParameters(int address, int length, const QByteArray &parameters)
{
    setQuiet(true);
    resetDeviceRows();
    // Each device takes perDevice + 1 bytes. Example: length 4 and 12 parameter bytes give 12 / 5
    // = 2 devices; device 1 has its ID at offset 0 and data at 1 to 4, and device 2 starts at
    // offset 5.
    const int perDevice = qBound(0, length, 0xFFFF);
    // Tables show at most ImportRowLimit bytes, but the stride to the next device still uses the
    // full perDevice.
    const int shown = qMin(perDevice, int(ImportRowLimit));
    const int devices = qMin(parameters.size() / (perDevice + 1), int(DeviceRows));
    for (int row = 0; row < DeviceRows; ++row) {
        resetTable(row);
        DataTableBusy busy(m_tables[row]);
        if (row < devices) {
            const int at = row * (perDevice + 1);
            fillDeviceRow(row, quint8(parameters.at(at)));
            m_tables[row].appendImportedRows(address, parameters.mid(at + 1, shown),
                                             DataTable::Encoding::Bytes);
        } else {
            // Tables beyond the imported devices get the same number of rows, all holding 0, so
            // every table keeps the same layout.
            m_tables[row].appendImportedRows(address, QByteArray(shown, '\0'),
                                             DataTable::Encoding::Bytes);
        }
    }
    style();
    setQuiet(false);
}

void PacketSyncWriteWidget::resetAllTables()
{
    for (int row = 0; row < DeviceRows; ++row) {
        resetTable(row);
        m_tables[row].appendInitialRows();
    }
}

void PacketSyncWriteWidget::itemTablePass()
{
    setQuiet(true);
    DataTable &items = m_tables[0];
    items.chainAddresses();
    // If table 1 has fewer than two rows after chaining, every table returns to its initial rows.
    if (items.rowCount() < 2)
        resetAllTables();
    const int last = items.rowCount() - 1;
    // A length in the entry row turns it into an item. An empty data cell becomes 0 in every
    // table, and a new entry row starts at address plus length; for example, address 64 with
    // length 4 gives 68.
    if (!items.text(last, DataTable::LengthColumn).isEmpty()) {
        if (items.text(last, DataTable::DataColumn).isEmpty()) {
            for (int row = 0; row < DeviceRows; ++row)
                setCell(m_models[row], last, DataTable::DataColumn, QStringLiteral("0"));
        }
        const QString next = QString::number(items.number(last, DataTable::AddressColumn) +
                                             items.number(last, DataTable::LengthColumn));
        for (int row = 0; row < DeviceRows; ++row)
            m_tables[row].appendRow(next, QString(), QString());
    }
    // Mirroring runs after the new entry row exists so that the other tables pick it up too.
    mirrorItemTable();
    style();
    setQuiet(false);
    emit packetChanged();
}

// Tables 2..7 take table 1's addresses and lengths; rows they lack get data 0, rows they have
// beyond table 1 go, so every table keeps the same rows.
void PacketSyncWriteWidget::mirrorItemTable()
{
    const DataTable &items = m_tables[0];
    const int rows = items.rowCount();
    for (int row = 1; row < DeviceRows; ++row) {
        QStandardItemModel *model = m_models[row];
        if (model->rowCount() > rows)
            model->removeRows(rows, model->rowCount() - rows);
        while (model->rowCount() < rows)
            m_tables[row].appendRow(QString(), QString(), QStringLiteral("0"));
        for (int r = 0; r < rows; ++r) {
            setCell(model, r, DataTable::AddressColumn, items.text(r, DataTable::AddressColumn));
            setCell(model, r, DataTable::LengthColumn, items.text(r, DataTable::LengthColumn));
        }
        // The entry row's data cell also follows table 1, so a 0 written there by itemTablePass
        // appears in every table.
        if (rows > 0)
            setCell(model, rows - 1, DataTable::DataColumn,
                    items.text(rows - 1, DataTable::DataColumn));
    }
}

// Computed and mirrored cells are gray and read-only; the user edits data everywhere and the
// first address and the lengths only in table 1.
void PacketSyncWriteWidget::style()
{
    for (int row = 0; row < DeviceRows; ++row) {
        QStandardItemModel *model = m_models[row];
        const int last = model->rowCount() - 1;
        // In every row except the entry row, address and length are gray and fixed, while data is
        // black and editable.
        for (int r = 0; r < last; ++r) {
            look(model, r, DataTable::AddressColumn, Qt::gray, false);
            look(model, r, DataTable::LengthColumn, Qt::gray, false);
            look(model, r, DataTable::DataColumn, Qt::black, true);
        }
        // The entry row is read-only in all three columns. Table 1's first address and all of its
        // lengths, including the entry row's length, are then made editable again.
        for (int column = 0; column < 3 && last >= 0; ++column)
            look(model, last, column, Qt::gray, false);
    }
    QStandardItemModel *items = m_models[0];
    look(items, 0, DataTable::AddressColumn, Qt::black, true);
    for (int r = 0; r < items->rowCount(); ++r)
        look(items, r, DataTable::LengthColumn, Qt::black, true);
}

void PacketSyncWriteWidget::keyPressEvent(QKeyEvent *event)
{
    // Only Delete in table 1 has an effect; other keys and other tables are ignored.
    if (event->key() != Qt::Key_Delete || focusedTable() != 0)
        return;
    // More than two rows are needed, so that at least one item and the entry row survive.
    if (m_tables[0].rowCount() > 2) {
        setQuiet(true);
        const QList<int> rows = selectedRows(0);
        for (int row = 0; row < DeviceRows; ++row)
            m_tables[row].removeRows(rows);
        if (m_tables[0].rowCount() < 2)
            resetAllTables();
        setQuiet(false);
    }
    // The pass runs even when nothing was removed: it rechains the addresses, restores the entry
    // row and emits packetChanged.
    itemTablePass();
}

QStringList PacketSyncWriteWidget::headerLabels() const
{
    return {tr("Address"), tr("Length"), tr("Data")};
}

void PacketSyncWriteWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
