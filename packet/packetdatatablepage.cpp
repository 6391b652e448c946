/*
 * Base page that ties an ID spin box and a three-column item model to a DataTable, which turns
 * rows into bytes and back. A subclass must call setUpTable once its form exists and then
 * resetTable; before setUpTable the spin box and view pointers are null. The page's row rebuilds
 * run inside a DataTableBusy scope so itemChanged can ignore them. A user edit reruns updateRows,
 * which re-chains the addresses, refills the initial rows when fewer than two remain and then
 * emits packetChanged.
 */
#include "packet/packetdatatablepage.h"

#include "packet/numdelegate.h"
#include "packet/numdelegate1.h"
#include "widgets/lengthdelegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

// m_table is built over m_model, which works because m_model is declared before m_table in the
// class; the delegates are owned here and only lent to the view.
PacketDataTablePage::PacketDataTablePage(QWidget *parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(0, 3, this))
    , m_table(m_model)
    , m_addressDelegate(std::make_unique<NumDelegate>())
    , m_dataDelegate(std::make_unique<NumDelegate1>())
{
}

void PacketDataTablePage::setUpTable(QSpinBox *idSpinBox, QTableView *tableView)
{
    m_idSpinBox = idSpinBox;
    m_tableView = tableView;
    m_tableView->setModel(m_model);
    m_tableView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed);
    // The address and data delegates are set once; the length delegate is replaced on every table
    // reset.
    m_tableView->setItemDelegateForColumn(DataTable::AddressColumn, m_addressDelegate.get());
    m_tableView->setItemDelegateForColumn(DataTable::DataColumn, m_dataDelegate.get());
    connect(m_model, &QStandardItemModel::itemChanged, this, &PacketDataTablePage::itemChanged);
}

PacketDataTablePage::~PacketDataTablePage() = default;

int PacketDataTablePage::id() const
{
    return m_idSpinBox->value();
}

int PacketDataTablePage::address() const
{
    return m_table.firstAddress();
}

QByteArray PacketDataTablePage::data() const
{
    return m_table.encodedData(encoding(), true);
}

void PacketDataTablePage::setParameters(int id, int address, const QByteArray &data)
{
    // The busy scope stops itemChanged from treating the rebuild as an edit, and blocking the
    // page's own signals drops the packetChanged that setValue would trigger through
    // on_idSpinBox_valueChanged.
    DataTableBusy busy(m_table);
    blockSignals(true);
    m_idSpinBox->setValue(id);
    // clear() also drops the headers and columns, so both are restored before rows are added.
    m_model->clear();
    m_model->setColumnCount(3);
    setHeaders();
    installLengthDelegate();
    m_table.appendImportedRows(address, data, encoding());
    m_table.styleAfterEdit();
    blockSignals(false);
}

void PacketDataTablePage::resetTable()
{
    DataTableBusy busy(m_table);
    m_model->clear();
    m_model->setColumnCount(3);
    setHeaders();
    installLengthDelegate();
    m_table.appendInitialRows();
}

void PacketDataTablePage::setHeaders()
{
    m_model->setHorizontalHeaderLabels(headerLabels());
}

void PacketDataTablePage::installLengthDelegate()
{
    // The new delegate is set on the view before the old one is released, so the view never holds
    // a deleted delegate.
    auto next = std::make_unique<LengthDelegate>(lengthChoices());
    m_tableView->setItemDelegateForColumn(DataTable::LengthColumn, next.get());
    m_lengthDelegate = std::move(next);
}

void PacketDataTablePage::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketDataTablePage::itemChanged(QStandardItem *)
{
    // The table's own writes come back through the model; only the user's edit counts.
    if (m_table.isBusy())
        return;
    updateRows();
}

void PacketDataTablePage::updateRows()
{
    {
        DataTableBusy busy(m_table);
        // Addresses are chained before rows are added or extended, and styling comes last so it
        // sees the final rows.
        m_table.chainAddresses();
        if (m_table.rowCount() < 2)
            m_table.appendInitialRows();
        m_table.extendTrailingRow();
        m_table.styleAfterEdit();
    }
    emit packetChanged();
}

void PacketDataTablePage::removeSelectedRows()
{
    // With two rows or fewer nothing is removed, so the table never drops below its initial rows.
    if (m_table.rowCount() <= 2)
        return;
    QList<int> rows;
    // selectedIndexes gives one index per selected cell, so a row with several selected cells
    // appears several times.
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedIndexes())
        rows << index.row();
    DataTableBusy busy(m_table);
    m_table.removeRows(rows);
    if (m_table.rowCount() < 2)
        m_table.appendInitialRows();
    // Whichever row is now first has its address cell made editable again.
    m_model->item(0, DataTable::AddressColumn)->setEditable(true);
}

void PacketDataTablePage::keyPressEvent(QKeyEvent *event)
{
    // Delete removes the selected rows, then updateRows re-chains them and emits packetChanged,
    // even when no row was removed.
    if (event->key() == Qt::Key_Delete) {
        removeSelectedRows();
        updateRows();
    }
}

void PacketDataTablePage::changeEvent(QEvent *event)
{
    // Only the subclass's texts are redone; the event is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}
