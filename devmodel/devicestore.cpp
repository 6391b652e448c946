/*
 * Files found devices into a tree model of port (or Ethernet bridge) rows, baud-rate rows, model
 * rows and device rows, and owns the heap record each model and device row points at through
 * DeviceRole. addFound and addBridge are the entry points: addFound goes through addUnder, which
 * finds or makes the baud and model rows, makes the device row and its record in newRecord, hands
 * ownership to keep, then re-sorts the whole tree. refile moves a device row when its baud rate or
 * model changes, carries an emptied model row's group record along, and prunes empty rows. Because
 * rows hold raw pointers into m_records, rows must be removed before records are freed, which both
 * the destructor and clear do.
 */
#include "devmodel/devicestore.h"

#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/tableitemmodel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStandardItemModel>

namespace {

// Ports sort by the number their name ends with ("COM9" before "COM10"): the text from the
// first decimal digit to the end, or 0 when there is none or it is not a plain number.
int portSortKey(const QString &portName)
{
    // Only an ASCII digit starts the key: "COM10" gives mid "10" and key 10; "ttyUSB0" gives 0;
    // "COM1a" gives "1a", which fails toInt, so the key is 0.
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
    return d.protocolVersion == kes::Protocol::Modbus;
}

QIcon protocolIcon(kes::Protocol version)
{
    switch (version) {
    case kes::Protocol::Version1:
        return QIcon(QStringLiteral(":image/image/ico_protocol1.png"));
    case kes::Protocol::Version2:
        return QIcon(QStringLiteral(":image/image/ico_protocol2.png"));
    case kes::Protocol::Modbus:
        return QIcon(QStringLiteral(":image/image/ico_modbus.png"));
    case kes::Protocol::Unknown:
        break;
    }
    // Protocol::Unknown gets a null icon, so such device rows show none.
    return QIcon();
}

QString firmwareTip()
{
    // Translated in the "DeviceListWidget" context each time it is called, so retranslate can give
    // firmware-marked rows the text of the language now installed.
    return QCoreApplication::translate("DeviceListWidget", "Firmware update is available");
}

QStandardItem *newBaudRow(QStandardItem *top, int baudRate)
{
    auto *row = new QStandardItem(QStringLiteral("%1 bps").arg(baudRate));
    // The rate itself is the sort key, so ports list their rates in ascending order and baudRow
    // finds an existing row through childWithSortKey.
    row->setData(baudRate, DeviceStore::SortRole);
    top->appendRow(row);
    return row;
}

} // namespace

DeviceStore::DeviceStore(const kes::ModelRegistry *registry, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_tree(new QStandardItemModel(this))
{
}

DeviceStore::~DeviceStore()
{
    // The rows point at the records: they go first.
    m_tree->removeRows(0, m_tree->rowCount());
}

// --- filing found devices -------------------------------------------------------------------

kes::DeviceInfo *DeviceStore::addFound(const kes::DeviceInfo &d)
{
    // A device whose model number or firmware version reads as 0 is not listed, and the caller
    // gets nullptr.
    if (d.modelNumber == 0 || d.firmwareVersion == 0)
        return nullptr;
    QStandardItem *root = m_tree->invisibleRootItem();
    // A TCP device is only filed under an existing top row whose text contains "(ip:port)", the
    // form addBridge writes, so its bridge must have been added first.
    if (d.connectionType == kes::TcpBridgeConnection) {
        const QString address = QStringLiteral("(%1:%2)").arg(d.ipAddress).arg(d.tcpPort);
        for (int i = 0; i < root->rowCount(); ++i) {
            if (root->child(i)->text().contains(address))
                return addUnder(root->child(i), d);
        }
        return nullptr; // a bridge that was not listed: the device cannot be reached
    }
    // Any other connection type is refused. Serial and Modbus RTU devices share one port row per
    // exact port name, and a new port row sorts by portSortKey.
    if (d.connectionType != kes::SerialConnection && d.connectionType != kes::ModbusRtuConnection)
        return nullptr;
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
    return addUnder(port, d);
}

kes::DeviceInfo *DeviceStore::addUnder(QStandardItem *top, const kes::DeviceInfo &d)
{
    QStandardItem *baud = baudRow(top, d.baudRate);
    QStandardItem *model = modelRow(baud, d);
    if (!model)
        return nullptr;
    kes::DeviceInfo *record = appendDeviceRow(model, d);
    // Every addition re-sorts all levels, so a returned record's row may move, but the pointer
    // stays valid.
    sort();
    return record;
}

QStandardItem *DeviceStore::baudRow(QStandardItem *top, int baudRate)
{
    QStandardItem *row = childWithSortKey(top, baudRate);
    return row ? row : newBaudRow(top, baudRate);
}

const kes::ModelInfo *DeviceStore::findModel(quint16 modelNumber) const
{
    // Without a registry every model is looked up as unknown.
    if (!m_registry)
        return nullptr;
    const auto found = m_registry->constFind(modelNumber);
    return found == m_registry->constEnd() ? nullptr : &found.value();
}

bool DeviceStore::modelFacts(const kes::DeviceInfo &d, ModelFacts &facts) const
{
    // Reset first so nothing from an earlier call leaks. An unknown model still returns true: it
    // is listed as "Unknown" with table size 0 and no model pointer. A known model without "Baud
    // Rate (Bus)" returns false, and the device is not listed.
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
        // An entry that is present but holds a null item rejects the model. Otherwise the address
        // goes to exactly one of the two fields, according to whether modbusProtocolType lies
        // within Min..Max, and the other field stays 0.
        if (model.itemsByName.contains(kes::itemProtocolType)) {
            const kes::Item *protocol = model.itemsByName.value(kes::itemProtocolType);
            if (!protocol)
                return false;
            // Min and Max of this item are plain numbers; a text that is not reads as 0.
            const bool offersModbus = protocol->min.toInt() <= kes::modbusProtocolType &&
                                      protocol->max.toInt() >= kes::modbusProtocolType;
            (offersModbus ? facts.modbusProtocolTypeAddress : facts.protocolTypeAddress) =
                protocol->address;
        }
    }
    // Appended to "Unknown" as well, so a Modbus row reads "Unknown (M)".
    if (isModbus(d))
        facts.name += QStringLiteral(" (M)");
    return true;
}

QStandardItem *DeviceStore::modelRow(QStandardItem *baud, const kes::DeviceInfo &d)
{
    ModelFacts facts;
    if (!modelFacts(d, facts))
        return nullptr;
    // A model row is reused only if both the model number and the Modbus flag match, so Modbus and
    // non-Modbus devices of one model at one rate get separate rows. A non-Modbus row has
    // ModbusGroupRole unset, which reads as 0.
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
    // The group record takes its reachability fields from the device that created the row;
    // standForFirstMember later overwrites its id, protocol and connection type.
    kes::DeviceInfo *group = newRecord(d, facts, row, true);
    row->setData(QVariant::fromValue(group), DeviceRole);
    baud->appendRow(row);
    return row;
}

kes::DeviceInfo *DeviceStore::appendDeviceRow(QStandardItem *modelRow, const kes::DeviceInfo &d)
{
    ModelFacts facts;
    if (!modelFacts(d, facts))
        return nullptr;
    // The row starts without text: rewriteText writes it once the record exists. Its SortRole is
    // the ID, so devices sort by ID within their model row.
    auto *row = new QStandardItem;
    row->setData(d.modelNumber, ModelNumberRole);
    row->setData(d.id, SortRole);
    kes::DeviceInfo *record = newRecord(d, facts, row, false);
    row->setData(QVariant::fromValue(record), DeviceRole);
    row->setIcon(protocolIcon(d.protocolVersion));
    modelRow->appendRow(row);
    rewriteText(record);
    return record;
}

kes::DeviceInfo *DeviceStore::newRecord(const kes::DeviceInfo &d, const ModelFacts &facts,
                                        QStandardItem *row, bool group)
{
    // Only reachability, identity and registry facts are set. latestFirmware stays 0, so
    // rewriteText marks no row until that field is filled in elsewhere.
    auto r = std::make_unique<kes::DeviceInfo>();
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
        // A group record gets its own table model, but its model pointer stays null, so the '#'
        // prefix in rewriteText never applies to groups.
        kes::buildTableModel(r.get(), facts.model);
        if (!group)
            r->model = facts.model;
    }
    return keep(std::move(r));
}

kes::DeviceInfo *DeviceStore::keep(std::unique_ptr<kes::DeviceInfo> record)
{
    // The item model lives as long as the rows; clear() lets it go.
    if (record->tableModel)
        record->tableModel->setParent(this);
    // The returned raw pointer stays valid until clear or destruction: vector growth moves the
    // unique_ptr, not the record.
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

void DeviceStore::rewriteText(kes::DeviceInfo *record)
{
    QStandardItem *row = record ? record->treeItem : nullptr;
    if (!row)
        return;
    const kes::DeviceInfo &d = *record;
    // A bridge shows only its model name. Every other record reads "[ID:nnn] name" with the ID
    // zero-padded to three digits: ID 7 gives "[ID:007] name".
    QString text =
        d.id == kes::bridgeId
            ? d.modelName
            : QStringLiteral("[ID:%1] %2").arg(d.id, 3, 10, QLatin1Char('0')).arg(d.modelName);
    // The else branch clears the gray colour and the tooltip, so a row brought up to date loses
    // its marks. retranslate treats a non-empty tooltip as this mark. '#' is prepended after '*',
    // so a marked external model reads "#*[ID:…]".
    if (d.firmwareVersion < d.latestFirmware) {
        text.prepend(QLatin1Char('*'));
        row->setForeground(QColor(Qt::darkGray));
        row->setToolTip(firmwareTip());
    } else {
        row->setData(QVariant(), Qt::ForegroundRole);
        row->setToolTip(QString());
    }
    if (d.model && d.model->external)
        text.prepend(QLatin1Char('#'));
    row->setText(text);
}

kes::DeviceInfo *DeviceStore::addBridge(const kes::DeviceInfo &d)
{
    const kes::ModelInfo *model = findModel(d.modelNumber);
    // A bridge is listed even when its model is unknown. Its row text is what addFound searches
    // for devices behind it.
    const QString name = model ? model->name : QStringLiteral("Unknown");

    auto *row =
        new QStandardItem(QStringLiteral("%1 (%2:%3)").arg(name, d.ipAddress).arg(d.tcpPort));
    row->setData(d.modelNumber, ModelNumberRole);
    row->setData(kes::bridgeId, SortRole);

    auto r = std::make_unique<kes::DeviceInfo>();
    r->connectionType = kes::TcpBridgeConnection;
    r->baudRate = kes::hostBaudRate;
    r->ipAddress = d.ipAddress;
    r->tcpPort = d.tcpPort;
    r->id = kes::bridgeId;
    r->modelNumber = d.modelNumber;
    r->firmwareVersion = d.firmwareVersion;
    r->protocolVersion = d.protocolVersion;
    r->modelName = name;
    r->tableSize = model ? model->tableSize : 0;
    r->errorCounts.fill(0);
    r->treeItem = row;
    if (model) {
        kes::buildTableModel(r.get(), model);
        r->model = model;
    }
    kes::DeviceInfo *record = keep(std::move(r));
    row->setData(QVariant::fromValue(record), DeviceRole);
    m_tree->appendRow(row);
    sort();
    return record;
}

// --- re-filing --------------------------------------------------------------------------------

bool DeviceStore::refile(kes::DeviceInfo *r)
{
    // rewriteText runs before the checks, so even a record that returns false gets fresh text.
    // Only a device row has the three ancestors model, baud and port (or bridge); group and bridge
    // records return false.
    if (!r || !r->treeItem)
        return false;
    QStandardItem *row = r->treeItem;
    rewriteText(r);
    QStandardItem *oldModel = row->parent();
    QStandardItem *oldBaud = oldModel ? oldModel->parent() : nullptr;
    QStandardItem *port = oldBaud ? oldBaud->parent() : nullptr;
    if (!port)
        return false;
    QStandardItem *baud = baudRow(port, r->baudRate);
    // takeRow detaches the row without deleting it, so record->treeItem stays valid while modelRow
    // finds or makes the target row; that row may be oldModel again when nothing relevant changed.
    QList<QStandardItem *> taken = oldModel->takeRow(row->row());
    QStandardItem *model = modelRow(baud, *r);
    if (!model) // cannot happen for a row that was listed; keep it where it was
        model = oldModel;
    model->appendRow(taken);
    // The emptied row is about to be pruned, so its group record moves to the target model row.
    if (model != oldModel && oldModel->rowCount() == 0)
        moveGroupRecord(oldModel, model);
    // Prunes the whole top row, which removes the old baud row if the move left it empty.
    removeEmptyRows(port);
    sort();
    return true;
}

// The last device has left `from`, which is removed next. Its group record may be the current
// device, so it goes with the devices to `to` rather than point at a removed row; the record
// made for `to` is left without a row (the store still deletes it when cleared).
void DeviceStore::moveGroupRecord(QStandardItem *from, QStandardItem *to)
{
    kes::DeviceInfo *group = recordOf(from);
    if (!group)
        return;
    if (kes::DeviceInfo *replaced = recordOf(to); replaced && replaced != group)
        replaced->treeItem = nullptr;
    group->treeItem = to;
    // The rate is read from the SortRole of the target's baud row.
    group->baudRate = to->parent()->data(SortRole).toInt();
    to->setData(QVariant::fromValue(group), DeviceRole);
    from->setData(QVariant(), DeviceRole);
}

void DeviceStore::removeEmptyRows(QStandardItem *port)
{
    // Walks backwards so each removeRow shifts only rows already visited. The top row itself is
    // kept even when it becomes empty.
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

void DeviceStore::sort()
{
    // QStandardItemModel::sort sorts every level recursively by SortRole.
    m_tree->setSortRole(SortRole);
    m_tree->sort(0, Qt::AscendingOrder);
}

void DeviceStore::clear()
{
    // Sent before anything is freed, so holders can drop their pointers. Only item models still
    // parented to the store by keep are deleted here, but tableModel is set to null on every
    // record.
    emit aboutToClear();
    for (const auto &record : m_records) {
        // Views may still show the item model until their own clear follows.
        if (record->tableModel && record->tableModel->parent() == this)
            record->tableModel->deleteLater();
        record->tableModel = nullptr;
    }
    m_tree->removeRows(0, m_tree->rowCount());
    m_records.clear();
}

void DeviceStore::retranslate()
{
    // Records of unknown models (table size 0) have no columns to title. The recursive lambda
    // needs std::function to call itself.
    const QStringList titles = kes::makeTableColumnTitles();
    for (const auto &record : m_records) {
        if (record->tableSize != 0 && record->tableModel)
            record->tableModel->setHorizontalHeaderLabels(titles);
    }
    std::function<void(QStandardItem *)> retranslateRows = [&](QStandardItem *parent) {
        for (int i = 0; i < parent->rowCount(); ++i) {
            QStandardItem *child = parent->child(i);
            if (!child->toolTip().isEmpty())
                child->setToolTip(firmwareTip());
            retranslateRows(child);
        }
    };
    retranslateRows(m_tree->invisibleRootItem());
}

// --- queries ----------------------------------------------------------------------------------

QList<kes::DeviceInfo *> DeviceStore::records() const
{
    QList<kes::DeviceInfo *> list;
    for (const auto &record : m_records)
        list.append(record.get());
    return list;
}

kes::DeviceInfo *DeviceStore::recordOf(const QStandardItem *row)
{
    // Port and baud rows carry no DeviceRole, so they give nullptr.
    return row ? row->data(DeviceRole).value<kes::DeviceInfo *>() : nullptr;
}

QStandardItem *DeviceStore::childWithSortKey(const QStandardItem *parent, int key)
{
    // Returns the first match. The key is a rate among baud rows, a model number among model rows
    // and an ID among device rows.
    for (int i = 0; parent && i < parent->rowCount(); ++i) {
        QStandardItem *child = parent->child(i);
        if (child && child->data(SortRole).toInt() == key)
            return child;
    }
    return nullptr;
}

QStandardItem *DeviceStore::firstDeviceRow() const
{
    // Follows child 0 at each level of the sorted tree, so the top row may be a bridge. Gives
    // nullptr as soon as a level is empty.
    QStandardItem *port = m_tree->item(0);
    QStandardItem *baud = port ? port->child(0) : nullptr;
    QStandardItem *model = baud ? baud->child(0) : nullptr;
    return model ? model->child(0) : nullptr;
}

QList<kes::DeviceInfo *> DeviceStore::membersOf(const kes::DeviceInfo *group)
{
    QList<kes::DeviceInfo *> members;
    // A group left without a row by moveGroupRecord has no members.
    if (!group || !group->treeItem)
        return members;
    for (int row = 0; row < group->treeItem->rowCount(); ++row) {
        if (kes::DeviceInfo *member = recordOf(group->treeItem->child(row)))
            members.append(member);
    }
    return members;
}

kes::DeviceInfo *DeviceStore::memberWithId(const kes::DeviceInfo *group, int id)
{
    for (kes::DeviceInfo *member : membersOf(group)) {
        if (member->id == id)
            return member;
    }
    return nullptr;
}

kes::DeviceInfo *DeviceStore::groupOf(const kes::DeviceInfo *member)
{
    if (!member || !member->treeItem)
        return nullptr;
    // Besides returning the group, this overwrites the group's id, protocol and connection type
    // with those of its first member on every call.
    kes::DeviceInfo *group = recordOf(member->treeItem->parent());
    standForFirstMember(group);
    return group;
}

void DeviceStore::standForFirstMember(kes::DeviceInfo *group)
{
    if (!group || !group->isGroup || !group->treeItem)
        return;
    // With no members child(0) is null and the group stays unchanged.
    if (const kes::DeviceInfo *first = recordOf(group->treeItem->child(0))) {
        group->id = first->id;
        group->protocolVersion = first->protocolVersion;
        group->connectionType = first->connectionType;
    }
}

void DeviceStore::forEachRecordBelow(const QStandardItem *row,
                                     const std::function<void(kes::DeviceInfo *)> &f)
{
    if (!row)
        return;
    for (int i = 0; i < row->rowCount(); ++i) {
        const QStandardItem *child = row->child(i);
        if (kes::DeviceInfo *record = recordOf(child))
            f(record);
        forEachRecordBelow(child, f);
    }
}

kes::DeviceInfo *DeviceStore::mateOf(const kes::DeviceInfo *device, int id)
{
    if (!device)
        return nullptr;
    // Climbs until the node's parent is a top row: device row D under model M, baud B and port P
    // gives D→M→B and stops, since P has no parent. A group starts at M and also ends at B; a
    // bridge record stays at its own top row.
    const QStandardItem *baud = device->treeItem;
    while (baud && baud->parent() && baud->parent()->parent())
        baud = baud->parent();
    kes::DeviceInfo *found = nullptr;
    forEachRecordBelow(baud, [&](kes::DeviceInfo *record) {
        // Skips the device itself and group records, and keeps the first match in row order.
        if (!found && record != device && !record->isGroup && record->id == id)
            found = record;
    });
    return found;
}

bool DeviceStore::sameIdListed(const kes::DeviceInfo *device, int baudRate)
{
    const QStandardItem *port = device ? device->treeItem : nullptr;
    if (!port)
        return false;
    while (port->parent())
        port = port->parent();
    // Checks each model row under the top row's baud row at baudRate for a device row whose
    // SortRole equals the device's ID.
    const QStandardItem *baud = childWithSortKey(port, baudRate);
    for (int m = 0; baud && m < baud->rowCount(); ++m) {
        if (childWithSortKey(baud->child(m), device->id))
            return true;
    }
    return false;
}

// --- what the tree shows ------------------------------------------------------------------------

void DeviceStore::setId(kes::DeviceInfo *record, int id)
{
    // SortRole follows the ID for childWithSortKey and the next sort. The text is neither
    // rewritten nor re-sorted here.
    record->id = id;
    if (record->treeItem)
        record->treeItem->setData(id, SortRole);
}

void DeviceStore::setBridgeAddress(kes::DeviceInfo *bridge, const QString &ip, quint16 port)
{
    bridge->ipAddress = ip;
    bridge->tcpPort = port;
    // Groups and devices below the bridge all take the new address. The row text keeps the
    // "(ip:port)" form addFound matches, so devices found later at the new address land under this
    // bridge.
    forEachRecordBelow(bridge->treeItem, [&](kes::DeviceInfo *r) {
        r->ipAddress = ip;
        r->tcpPort = port;
    });
    if (bridge->treeItem)
        bridge->treeItem->setText(
            QStringLiteral("%1 (%2:%3)").arg(bridge->modelName, ip).arg(port));
    sort();
}

void DeviceStore::setProtocolIcon(kes::DeviceInfo *record, kes::Protocol version)
{
    // Group rows and records without a row get no icon.
    if (record && !record->isGroup && record->treeItem)
        record->treeItem->setIcon(protocolIcon(version));
}
