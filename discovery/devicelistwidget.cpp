#include "discovery/devicelistwidget.h"

#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/tableitemmodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// The value of "Protocol Type" that selects Modbus RTU.
constexpr int modbusProtocolType = 10;
// The bus ID of the Ethernet bridge's own record, shown without an ID.
constexpr int bridgeId = 252;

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

// Ports sort by the number their name ends with ("COM9" before "COM10"): the text from the
// first decimal digit to the end, or 0 when there is none or it is not a plain number.
int portSortKey(const QString &portName)
{
    for (int i = 0; i < portName.size(); ++i) {
        if (portName.at(i).isDigit() && portName.at(i).unicode() < 128) {
            bool ok = false;
            const int key = portName.mid(i).toInt(&ok);
            return ok ? key : 0;
        }
    }
    return 0;
}

bool isModbus(const kes::DeviceInfo &d)
{
    return d.protocolVersion == kes::protocolModbus;
}

QIcon protocolIcon(const QString &version)
{
    if (version == kes::protocolVersion1)
        return QIcon(QStringLiteral(":image/image/ico_protocol1.png"));
    if (version == kes::protocolVersion2)
        return QIcon(QStringLiteral(":image/image/ico_protocol2.png"));
    if (version == kes::protocolModbus)
        return QIcon(QStringLiteral(":image/image/ico_modbus.png"));
    return QIcon();
}

kes::DeviceInfo *recordOf(const QStandardItem *row)
{
    return row ? row->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>() : nullptr;
}

QStandardItem *childWithKey(QStandardItem *parent, int key)
{
    for (int i = 0; i < parent->rowCount(); ++i) {
        QStandardItem *child = parent->child(i);
        if (child->data(DeviceListWidget::SortRole).toInt() == key)
            return child;
    }
    return nullptr;
}

QStandardItem *newBaudRow(QStandardItem *top, int baudRate)
{
    auto *row = new QStandardItem(QStringLiteral("%1 bps").arg(baudRate));
    row->setData(baudRate, DeviceListWidget::SortRole);
    top->appendRow(row);
    return row;
}

} // namespace

DeviceListWidget::DeviceListWidget(const kes::ModelRegistry *registry,
                                   QList<kes::DeviceInfo *> *devices, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_devices(devices)
    , m_model(new QStandardItemModel(this))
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
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setIndentation(14);
    m_view->setUniformRowHeights(true);
    m_view->setAnimated(true);
    m_view->setHeaderHidden(true);
    m_view->setStyleSheet(QString::fromLatin1(treeStyleSheet));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeviceListWidget::onDeviceSelectionChanged);
}

// --- filing found devices -------------------------------------------------------------------

void DeviceListWidget::onDeviceFound(kes::DeviceInfo d)
{
    if (d.modelNumber == 0 || d.firmwareVersion == 0)
        return;
    QStandardItem *root = m_model->invisibleRootItem();
    if (d.connectionType == 1) {
        const QString address = QStringLiteral("(%1:%2)").arg(d.ipAddress).arg(d.tcpPort);
        for (int i = 0; i < root->rowCount(); ++i) {
            if (root->child(i)->text().contains(address)) {
                addUnder(root->child(i), d);
                return;
            }
        }
        return; // a bridge that was not listed: the device cannot be reached
    }
    if (d.connectionType != 0 && d.connectionType != 2)
        return;
    QStandardItem *port = nullptr;
    for (int i = 0; i < root->rowCount() && !port; ++i) {
        if (root->child(i)->text() == d.portName)
            port = root->child(i);
    }
    if (!port) {
        port = new QStandardItem(d.portName);
        port->setData(portSortKey(d.portName), SortRole);
        root->appendRow(port);
    }
    addUnder(port, d);
}

void DeviceListWidget::addUnder(QStandardItem *top, const kes::DeviceInfo &d)
{
    QStandardItem *baud = baudRow(top, d.baudRate);
    QStandardItem *model = modelRow(baud, d);
    if (!model)
        return;
    appendDeviceRow(model, d);
    sortAndExpand();
}

QStandardItem *DeviceListWidget::baudRow(QStandardItem *top, int baudRate)
{
    QStandardItem *row = childWithKey(top, baudRate);
    return row ? row : newBaudRow(top, baudRate);
}

const kes::ModelInfo *DeviceListWidget::findModel(quint16 modelNumber) const
{
    if (!m_registry)
        return nullptr;
    const auto found = m_registry->constFind(modelNumber);
    return found == m_registry->constEnd() ? nullptr : &found.value();
}

bool DeviceListWidget::modelFacts(const kes::DeviceInfo &d, ModelFacts &facts) const
{
    facts = ModelFacts();
    const kes::ModelInfo *known = findModel(d.modelNumber);
    if (!known) {
        facts.name = QStringLiteral("Unknown");
    } else {
        const kes::ModelInfo &model = *known;
        facts.model = &model;
        facts.name = model.name;
        facts.tableSize = model.tableSize;
        const kes::Item *baud = model.itemsByName.value(kes::itemBaudRateBus);
        if (!baud)
            return false;
        facts.baudInit = quint8(baud->init);
        facts.baudAddress = baud->address;
        if (model.itemsByName.contains(kes::itemProtocolType)) {
            const kes::Item *protocol = model.itemsByName.value(kes::itemProtocolType);
            if (!protocol)
                return false;
            // Min and Max of this item are plain numbers; a text that is not reads as 0.
            const bool offersModbus = protocol->min.toInt() <= modbusProtocolType &&
                                      protocol->max.toInt() >= modbusProtocolType;
            (offersModbus ? facts.modbusProtocolTypeAddress : facts.protocolTypeAddress) =
                protocol->address;
        }
    }
    if (isModbus(d))
        facts.name += QStringLiteral(" (M)");
    return true;
}

QStandardItem *DeviceListWidget::modelRow(QStandardItem *baud, const kes::DeviceInfo &d)
{
    ModelFacts facts;
    if (!modelFacts(d, facts))
        return nullptr;
    const int modbus = isModbus(d) ? 1 : 0;
    for (int i = 0; i < baud->rowCount(); ++i) {
        QStandardItem *child = baud->child(i);
        if (child->data(SortRole).toInt() == d.modelNumber &&
            (child->data(ModbusGroupRole).toInt() == 1) == (modbus == 1))
            return child;
    }
    auto *row = new QStandardItem(facts.name);
    row->setData(d.modelNumber, ModelNumberRole);
    row->setData(1, GroupRole);
    if (modbus)
        row->setData(1, ModbusGroupRole);
    row->setData(d.modelNumber, SortRole);
    kes::DeviceInfo *group = newRecord(d, facts, row, true);
    row->setData(QVariant::fromValue(group), DeviceRole);
    baud->appendRow(row);
    return row;
}

void DeviceListWidget::appendDeviceRow(QStandardItem *modelRow, const kes::DeviceInfo &d)
{
    ModelFacts facts;
    if (!modelFacts(d, facts))
        return;
    auto *row = new QStandardItem;
    row->setData(d.modelNumber, ModelNumberRole);
    row->setData(d.id, SortRole);
    kes::DeviceInfo *record = newRecord(d, facts, row, false);
    row->setData(QVariant::fromValue(record), DeviceRole);
    row->setIcon(protocolIcon(d.protocolVersion));
    setDeviceText(row, *record);
    modelRow->appendRow(row);
}

kes::DeviceInfo *DeviceListWidget::newRecord(const kes::DeviceInfo &d, const ModelFacts &facts,
                                             QStandardItem *row, bool group)
{
    auto *r = new kes::DeviceInfo;
    r->connectionType = d.connectionType;
    r->portName = d.portName;
    r->baudRate = d.baudRate;
    r->ipAddress = d.ipAddress;
    r->tcpPort = d.tcpPort;
    r->id = d.id;
    r->modelNumber = d.modelNumber;
    r->firmwareVersion = d.firmwareVersion;
    r->protocolVersion = d.protocolVersion;
    r->bridgeModelNumber = d.bridgeModelNumber;
    r->baudInit = facts.baudInit;
    r->baudAddress = facts.baudAddress;
    r->modelName = facts.name;
    r->tableSize = facts.tableSize;
    r->protocolTypeAddress = facts.protocolTypeAddress;
    r->modbusProtocolTypeAddress = facts.modbusProtocolTypeAddress;
    r->errorCounts.fill(0);
    r->treeItem = row;
    r->isGroup = group;
    if (facts.model) {
        kes::buildTableModel(r, facts.model);
        // The item model lives as long as the rows; clear() lets it go.
        r->tableModel->setParent(this);
        if (!group)
            r->model = facts.model;
    }
    if (m_devices)
        m_devices->append(r);
    return r;
}

void DeviceListWidget::setDeviceText(QStandardItem *row, const kes::DeviceInfo &d)
{
    QString text =
        d.id == bridgeId
            ? d.modelName
            : QStringLiteral("[ID:%1] %2").arg(d.id, 3, 10, QLatin1Char('0')).arg(d.modelName);
    if (d.firmwareVersion < d.latestFirmware) {
        text.prepend(QLatin1Char('*'));
        row->setForeground(QColor(Qt::darkGray));
        row->setToolTip(tr("Firmware update is available"));
    } else {
        row->setData(QVariant(), Qt::ForegroundRole);
        row->setToolTip(QString());
    }
    if (d.model && d.model->external)
        text.prepend(QLatin1Char('#'));
    row->setText(text);
}

void DeviceListWidget::onVantrelFound(kes::DeviceInfo d)
{
    const kes::ModelInfo *model = findModel(d.modelNumber);
    const QString name = model ? model->name : QStringLiteral("Unknown");

    auto *row =
        new QStandardItem(QStringLiteral("%1 (%2:%3)").arg(name, d.ipAddress).arg(d.tcpPort));
    row->setData(d.modelNumber, ModelNumberRole);
    row->setData(bridgeId, SortRole);

    auto *r = new kes::DeviceInfo;
    r->connectionType = 1;
    r->baudRate = 57600;
    r->ipAddress = d.ipAddress;
    r->tcpPort = d.tcpPort;
    r->id = bridgeId;
    r->modelNumber = d.modelNumber;
    r->firmwareVersion = d.firmwareVersion;
    r->protocolVersion = d.protocolVersion;
    r->modelName = name;
    r->tableSize = model ? model->tableSize : 0;
    r->errorCounts.fill(0);
    r->treeItem = row;
    if (model) {
        kes::buildTableModel(r, model);
        r->tableModel->setParent(this);
        r->model = model;
    }
    row->setData(QVariant::fromValue(r), DeviceRole);
    if (m_devices)
        m_devices->append(r);
    m_model->appendRow(row);
    sortAndExpand();
}

// --- selection --------------------------------------------------------------------------------

void DeviceListWidget::onDeviceSelectionChanged(const QItemSelection &selected,
                                                const QItemSelection &deselected)
{
    if (selected.isEmpty() || selected.indexes().isEmpty())
        return;
    const QModelIndex index = selected.indexes().first();
    const int modelNumber = index.data(ModelNumberRole).toInt();
    if (modelNumber == 0 || index.data(ModbusGroupRole).toBool()) {
        // Port, baud-rate and Modbus model rows cannot be chosen: keep what was selected.
        if (!deselected.isEmpty() && !deselected.indexes().isEmpty()) {
            const QSignalBlocker blocker(m_view->selectionModel());
            selectRow(deselected.indexes().first());
            m_view->viewport()->update();
        }
        return;
    }
    kes::DeviceInfo *record = index.data(DeviceRole).value<kes::DeviceInfo *>();
    if (record && record->isGroup) {
        QStandardItem *row = m_model->itemFromIndex(index);
        if (const kes::DeviceInfo *first = recordOf(row ? row->child(0) : nullptr)) {
            record->id = first->id;
            record->protocolVersion = first->protocolVersion;
            record->connectionType = first->connectionType;
        }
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
    QStandardItem *port = m_model->item(0);
    QStandardItem *baud = port ? port->child(0) : nullptr;
    QStandardItem *model = baud ? baud->child(0) : nullptr;
    QStandardItem *device = model ? model->child(0) : nullptr;
    if (!device)
        return false;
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
    setDeviceText(row, *r);

    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    const bool wasSelected = !selected.isEmpty() && selected.first() == row->index();
    QStandardItem *oldModel = row->parent();
    QStandardItem *oldBaud = oldModel ? oldModel->parent() : nullptr;
    QStandardItem *port = oldBaud ? oldBaud->parent() : nullptr;
    if (!port)
        return;

    QStandardItem *baud = baudRow(port, r->baudRate);
    {
        const QSignalBlocker blocker(m_view->selectionModel());
        QList<QStandardItem *> taken = oldModel->takeRow(row->row());
        QStandardItem *model = modelRow(baud, *r);
        if (!model) // cannot happen for a row that was listed; keep it where it was
            model = oldModel;
        model->appendRow(taken);
        if (model != oldModel && oldModel->rowCount() == 0)
            moveGroupRecord(oldModel, model);
        if (wasSelected)
            m_view->setCurrentIndex(row->index());
    }
    removeEmptyRows(port, row->index(), wasSelected);
    sortAndExpand();
    m_view->viewport()->update();
}

// The last device has left `from`, which is removed next. Its group record may be the main
// window's current device, so it goes with the devices to `to` (and stays selected there)
// rather than point at a removed row; the record made for `to` is left without a row.
void DeviceListWidget::moveGroupRecord(QStandardItem *from, QStandardItem *to)
{
    kes::DeviceInfo *group = recordOf(from);
    if (!group)
        return;
    if (kes::DeviceInfo *replaced = recordOf(to); replaced && replaced != group)
        replaced->treeItem = nullptr;
    group->treeItem = to;
    group->baudRate = to->parent()->data(SortRole).toInt();
    to->setData(QVariant::fromValue(group), DeviceRole);
    from->setData(QVariant(), DeviceRole);
    if (m_view->selectionModel()->isSelected(from->index()))
        selectRow(to->index());
}

void DeviceListWidget::removeEmptyRows(QStandardItem *port, const QModelIndex &moved,
                                       bool wasSelected)
{
    {
        const QSignalBlocker blocker(m_view->selectionModel());
        for (int b = port->rowCount() - 1; b >= 0; --b) {
            QStandardItem *baud = port->child(b);
            for (int m = baud->rowCount() - 1; m >= 0; --m) {
                if (baud->child(m)->rowCount() == 0)
                    baud->removeRow(m);
            }
            if (baud->rowCount() == 0)
                port->removeRow(b);
        }
    }
    // The moved row stays the selected one, also when removing its old rows dropped it.
    const QPersistentModelIndex index(moved);
    if (wasSelected && index.isValid() && !m_view->selectionModel()->isSelected(index))
        selectRow(index);
}

// --- whole tree -------------------------------------------------------------------------------

void DeviceListWidget::sortDevices()
{
    m_model->setSortRole(SortRole);
    m_model->sort(0, Qt::AscendingOrder);
}

void DeviceListWidget::sortAndExpand()
{
    sortDevices();
    m_view->expandAll();
}

void DeviceListWidget::clear()
{
    if (m_devices) {
        for (kes::DeviceInfo *record : qAsConst(*m_devices)) {
            // Views may still show the item model until their own clear follows.
            if (record && record->tableModel && record->tableModel->parent() == this) {
                record->tableModel->deleteLater();
                record->tableModel = nullptr;
            }
        }
    }
    m_model->removeRows(0, m_model->rowCount());
}

void DeviceListWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QStringList titles = kes::makeTableColumnTitles();
        if (m_devices) {
            for (kes::DeviceInfo *record : qAsConst(*m_devices)) {
                if (record && record->tableSize != 0 && record->tableModel)
                    record->tableModel->setHorizontalHeaderLabels(titles);
            }
        }
        std::function<void(QStandardItem *)> retranslate = [&](QStandardItem *parent) {
            for (int i = 0; i < parent->rowCount(); ++i) {
                QStandardItem *child = parent->child(i);
                if (!child->toolTip().isEmpty())
                    child->setToolTip(tr("Firmware update is available"));
                retranslate(child);
            }
        };
        retranslate(m_model->invisibleRootItem());
    }
    QWidget::changeEvent(event);
}
