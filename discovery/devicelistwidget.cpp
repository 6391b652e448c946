/*
 * Shows the DeviceStore's tree model in a read-only tree view and keeps the view in step as the
 * store files, moves, sorts and clears rows. Found devices and bridges are handed to the store,
 * and the tree is expanded afterwards; the store decides where rows go, and this widget decides
 * only what is shown and selected. Selection is filtered so that port, baud-rate and Modbus model
 * rows cannot be chosen. Each accepted choice is forwarded as deviceSelectionChanged with the
 * row's model number and record.
 */
#include "discovery/devicelistwidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char *const treeStyleSheet =
    "QTreeView { border: 1px solid #bdbdbd; background-color: #E8EAF6; font: bold 14px; }"
    "QTreeView::item { padding-top: 3px; padding-bottom: 3px; }"
    "QTreeView::item:selected, QTreeView::item:selected:!active {"
    " background-color: #1E88E5; color: white; }"
    "QTreeView::branch:has-children:!has-siblings:closed,"
    "QTreeView::branch:closed:has-children:has-siblings {"
    " border-image: none; image: url(:/image/image/branch-closed.png); }"
    "QTreeView::branch:open:has-children:!has-siblings,"
    "QTreeView::branch:open:has-children:has-siblings {"
    " border-image: none; image: url(:/image/image/branch-open.png); }";

} // namespace

DeviceListWidget::DeviceListWidget(DeviceStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_view(new QTreeView(this))
{
    setObjectName(QStringLiteral("DeviceListWidget"));
    resize(200, 500);
    QFont font = this->font();
    font.setFamily(QStringLiteral("Roboto"));
    setFont(font);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(m_view);

    m_view->setObjectName(QStringLiteral("treeView"));
    m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // With NoFocus the view takes no keyboard focus, so arrow keys do not move the selection; rows
    // change only by clicking or from code.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setIndentation(14);
    m_view->setUniformRowHeights(true);
    m_view->setAnimated(true);
    m_view->setHeaderHidden(true);
    m_view->setStyleSheet(QString::fromLatin1(treeStyleSheet));
    // The view shows the store's own model, so rows the store adds or moves appear without being
    // copied.
    m_view->setModel(m_store->treeModel());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeviceListWidget::onDeviceSelectionChanged);
}

// --- filing found devices -------------------------------------------------------------------

void DeviceListWidget::onDeviceFound(kes::DeviceInfo d)
{
    if (m_store->addFound(d))
        m_view->expandAll();
}

void DeviceListWidget::onVantrelFound(kes::DeviceInfo d)
{
    m_store->addBridge(d);
    m_view->expandAll();
}

// --- selection --------------------------------------------------------------------------------

void DeviceListWidget::onDeviceSelectionChanged(const QItemSelection &selected,
                                                const QItemSelection &deselected)
{
    if (selected.isEmpty() || selected.indexes().isEmpty())
        return;
    const QModelIndex index = selected.indexes().first();
    const int modelNumber = index.data(ModelNumberRole).toInt();
    // Port and baud rows carry no model number, so toInt gives 0: clicking a port row after a
    // device row puts the device row back and emits nothing.
    if (modelNumber == 0 || index.data(ModbusGroupRole).toBool()) {
        // Port, baud-rate and Modbus model rows cannot be chosen: keep what was selected.
        if (!deselected.isEmpty() && !deselected.indexes().isEmpty()) {
            // The blocker keeps the re-selection from calling this slot again, and the viewport is
            // repainted by hand because with blocked signals the view does not refresh the
            // highlight.
            const QSignalBlocker blocker(m_view->selectionModel());
            selectRow(deselected.indexes().first());
            m_view->viewport()->update();
        }
        return;
    }
    kes::DeviceInfo *record = index.data(DeviceRole).value<kes::DeviceInfo *>();
    if (record && record->isGroup) {
        DeviceStore::standForFirstMember(record);
    }
    emit deviceSelectionChanged(ushort(modelNumber), record);
}

void DeviceListWidget::selectRow(const QModelIndex &index)
{
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

bool DeviceListWidget::selectFirstDevice()
{
    QStandardItem *device = m_store->firstDeviceRow();
    if (!device)
        return false;
    // Clearing first emits a selection change with nothing selected, which the selection slot
    // ignores; the select that follows then emits for the device row.
    m_view->selectionModel()->clearSelection();
    selectRow(device->index());
    return true;
}

// --- re-filing --------------------------------------------------------------------------------

void DeviceListWidget::updateDevice(kes::DeviceInfo *r)
{
    if (!r || !r->treeItem)
        return;
    QStandardItem *row = r->treeItem;
    // The selected state is read before refile, which may move the row or remove its parent rows.
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    const bool wasSelected = !selected.isEmpty() && selected.first() == row->index();
    const bool groupWasSelected =
        !selected.isEmpty() && row->parent() && selected.first() == row->parent()->index();
    {
        const QSignalBlocker blocker(m_view->selectionModel());
        // Selection signals stay blocked while the store moves rows, so the selections in between
        // do not reach listeners.
        if (!m_store->refile(r)) {
            // When refile reports no move, only a repaint is needed.
            m_view->viewport()->update();
            return;
        }
        // A group whose last member left its row moved with its members; it stays selected.
        if (groupWasSelected && r->treeItem->parent())
            selectRow(r->treeItem->parent()->index());
    }
    // The moved row stays the selected one, also when removing its old rows dropped it.
    const QPersistentModelIndex index(row->index());
    if (wasSelected) {
        {
            const QSignalBlocker blocker(m_view->selectionModel());
            m_view->setCurrentIndex(index);
        }
        // The current index is set silently, but a selection that went missing is restored through
        // selectRow with signals on, so listeners hear of the row again.
        if (index.isValid() && !m_view->selectionModel()->isSelected(index))
            selectRow(index);
    }
    m_view->expandAll();
    m_view->viewport()->update();
}

// --- whole tree -------------------------------------------------------------------------------

QStandardItemModel *DeviceListWidget::itemModel() const
{
    return m_store->treeModel();
}

void DeviceListWidget::sortDevices()
{
    m_store->sort();
}

void DeviceListWidget::sortAndExpand()
{
    sortDevices();
    m_view->expandAll();
}

void DeviceListWidget::clear()
{
    m_store->clear();
}

void DeviceListWidget::changeEvent(QEvent *event)
{
    // The store rewrites its translated row texts when the language changes; the base handler
    // still runs for the widget itself.
    if (event->type() == QEvent::LanguageChange)
        m_store->retranslate();
    QWidget::changeEvent(event);
}
