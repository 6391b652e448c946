/*
 * Tests the device tree widget, which files each found device under port, baud-rate, model and
 * device rows, backed by a DeviceStore whose records are completed from a ModelRegistry loaded
 * once from the bundled device descriptions. For each test, init builds a fresh store and widget.
 * The test feeds devices through onDeviceFound or onVantrelFound, then reads the item model, the
 * store's records, the view's selection and the deviceSelectionChanged signal. cleanup clears the
 * widget before dropping it and then the store. It also sets brisk's external flag back to false
 * and restores its latest firmware, because some tests overwrite both fields in the shared
 * registry.
 */
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "discovery/devicelistwidget.h"
#include "resources/kesresources.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

// Model numbers looked up in the loaded registry; initTestCase checks only that brisk, corvan and
// lumo are present.
constexpr quint16 arvo = 1110;   // protocol 1.0 servo
constexpr quint16 brisk = 2120;  // protocol 2.0 servo, latest firmware 44
constexpr quint16 corvan = 3130; // drive that can speak Modbus
constexpr quint16 lumo = 5105;   // no "Baud Rate (Bus)" item

// Builds a record as a scan would report it. Connection type 2 is used for Modbus and 0 otherwise,
// and the protocol enum is derived from the version string, which defaults to protocol 2.0; every
// other field keeps its default.
kes::DeviceInfo found(const QString &port, int baud, int id, quint16 model, quint8 firmware,
                      const QString &version = kes::protocolVersion2)
{
    kes::DeviceInfo d;
    d.connectionType = version == kes::protocolModbus ? 2 : 0;
    d.portName = port;
    d.baudRate = baud;
    d.id = id;
    d.modelNumber = model;
    d.firmwareVersion = firmware;
    d.protocolVersion = kes::protocolOf(version);
    return d;
}

// The texts of a row's children.
QStringList childTexts(const QStandardItem *row)
{
    // Texts are collected in row order, so a comparison checks the widget's sort order as well as
    // which rows exist.
    QStringList texts;
    for (int i = 0; i < row->rowCount(); ++i)
        texts << row->child(i)->text();
    return texts;
}

} // namespace

class tst_DeviceListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void portsSortByTheirTrailingNumber_data();
    void portsSortByTheirTrailingNumber();
    void baudRowsAscendUnderOnePort();
    void modbusDevicesGetTheirOwnUnselectableModelRow();
    void deviceRowTextShowsIdAndMarkers_data();
    void deviceRowTextShowsIdAndMarkers();
    void devicesThatCannotBeListedAreDropped_data();
    void devicesThatCannotBeListedAreDropped();
    void recordsAreCompletedFromTheRegistry();
    void unknownModelIsListedWithoutTable();
    void bridgeRowTakesItsDevices();
    void selectingModelRowReportsGroupWithFirstMembersAddress();
    void selectingPortRowKeepsPreviousSelection();
    void selectFirstDeviceNeedsEveryLevel();
    void updateDeviceRefilesTheRowAndKeepsItSelected();
    void clearEmptiesTreeAndReleasesItemModels();
    void languageChangeRetranslatesHeadersAndTooltips();

private:
    QStandardItem *portRow(const QString &port) const;
    // The registry's latest firmware for a model; passing it as the device's firmware keeps the
    // update marker off unless a test wants it.
    quint8 latest(quint16 model) const { return m_registry.value(model).latestFirmware; }

    kestest::TempHome m_home;
    kes::ModelRegistry m_registry;
    // The widget is given this store's pointer, so the store is created before the widget and
    // destroyed after it.
    std::unique_ptr<DeviceStore> m_store;
    std::unique_ptr<DeviceListWidget> m_tree;
    // Saved in initTestCase so that cleanup can undo tests that overwrite brisk's latestFirmware
    // in the shared registry.
    quint8 m_briskLatest = 0;
};

void tst_DeviceListWidget::initTestCase()
{
    kes::registerMetaTypes();
    kes::initResources();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
    // Later tests read rows and records built from these three descriptions, so the run stops here
    // if any is missing.
    QVERIFY(m_registry.contains(brisk) && m_registry.contains(corvan) && m_registry.contains(lumo));
    m_briskLatest = m_registry[brisk].latestFirmware;
}

void tst_DeviceListWidget::init()
{
    // A fresh store and widget for every test, so no rows, records or selection carry over between
    // tests.
    m_store = std::make_unique<DeviceStore>(&m_registry);
    m_tree = std::make_unique<DeviceListWidget>(m_store.get());
}

void tst_DeviceListWidget::cleanup()
{
    // clear runs while the store the widget refers to still exists; only then are the widget and
    // the store released, in that order.
    m_tree->clear();
    m_tree.reset();
    m_store.reset();
    // The registry outlives the tests, so the fields changed by deviceRowTextShowsIdAndMarkers and
    // languageChangeRetranslatesHeadersAndTooltips are put back here.
    m_registry[brisk].external = false;
    m_registry[brisk].latestFirmware = m_briskLatest;
}

QStandardItem *tst_DeviceListWidget::portRow(const QString &port) const
{
    // findItems with its default arguments matches exact text among top-level rows only, so only a
    // port row can be returned; gives null when there is none.
    const auto rows = m_tree->itemModel()->findItems(port);
    return rows.isEmpty() ? nullptr : rows.first();
}

void tst_DeviceListWidget::portsSortByTheirTrailingNumber_data()
{
    // Ports order by their trailing number. COM9 (9) comes before COM10 (10) although plain string
    // order would put COM10 first. A name with no trailing digits, such as ttyACM, or one ending
    // in letters, such as COM1a, counts as 0 and so comes first.
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("COM9 before COM10")
        << QStringList{"COM10", "COM9"} << QStringList{"COM9", "COM10"};
    QTest::newRow("no digit sorts as 0")
        << QStringList{"COM3", "ttyACM"} << QStringList{"ttyACM", "COM3"};
    QTest::newRow("digits then letters sort as 0")
        << QStringList{"COM2", "COM1a"} << QStringList{"COM1a", "COM2"};
    QTest::newRow("path with a number")
        << QStringList{"/dev/pts/12", "/dev/pts/3"} << QStringList{"/dev/pts/3", "/dev/pts/12"};
}

void tst_DeviceListWidget::portsSortByTheirTrailingNumber()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, order);
    // One device per port at the same rate and ID, so each device adds exactly one top-level row
    // whose order is then compared.
    for (const QString &port : ports)
        m_tree->onDeviceFound(found(port, 57600, 1, brisk, latest(brisk)));
    QCOMPARE(childTexts(m_tree->itemModel()->invisibleRootItem()), order);
}

void tst_DeviceListWidget::baudRowsAscendUnderOnePort()
{
    // The 1000000 bps device arrives first, yet its row ends up second: baud rows ascend by
    // numeric rate, not by arrival. IDs 2 and 3 at 57600 share one model row.
    m_tree->onDeviceFound(found("COM3", 1000000, 1, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM3", 57600, 2, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM3", 57600, 3, brisk, latest(brisk)));
    QCOMPARE(m_tree->itemModel()->rowCount(), 1);
    QStandardItem *port = portRow("COM3");
    QCOMPARE(childTexts(port), (QStringList{"57600 bps", "1000000 bps"}));
    QCOMPARE(childTexts(port->child(0)), QStringList{"Brisk B20"});
    QCOMPARE(childTexts(port->child(1)), QStringList{"Brisk B20"});
    QCOMPARE(childTexts(port->child(0)->child(0)),
             (QStringList{"[ID:002] Brisk B20", "[ID:003] Brisk B20"}));
    // The model row under which devices were filed is expanded, so its device rows show without
    // user action.
    QVERIFY(m_tree->treeView()->isExpanded(port->child(0)->child(0)->index()));
}

void tst_DeviceListWidget::modbusDevicesGetTheirOwnUnselectableModelRow()
{
    // The same model is found once over protocol 2.0 and once over Modbus. The Modbus device gets
    // its own model row, suffixed "(M)", whose ModbusGroupRole is 1; the plain row carries no such
    // data.
    m_tree->onDeviceFound(found("COM3", 57600, 1, corvan, latest(corvan)));
    m_tree->onDeviceFound(found("COM3", 57600, 2, corvan, latest(corvan), kes::protocolModbus));
    QStandardItem *baud = portRow("COM3")->child(0);
    QCOMPARE(childTexts(baud), (QStringList{"Corvan D30", "Corvan D30 (M)"}));
    QCOMPARE(baud->child(1)->data(DeviceListWidget::ModbusGroupRole).toInt(), 1);
    QVERIFY(!baud->child(0)->data(DeviceListWidget::ModbusGroupRole).isValid());
    QCOMPARE(baud->child(1)->child(0)->text(), QStringLiteral("[ID:002] Corvan D30 (M)"));

    QSignalSpy spy(m_tree.get(), &DeviceListWidget::deviceSelectionChanged);
    QItemSelectionModel *selection = m_tree->treeView()->selectionModel();
    const QModelIndex device = baud->child(0)->child(0)->index();
    // Selecting a device row emits once; selecting the Modbus model row then emits nothing and
    // leaves the earlier device row selected.
    selection->select(device, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(spy.count(), 1);
    selection->select(baud->child(1)->index(),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(selection->selectedIndexes(), QModelIndexList{device});
    // Its device rows are selectable, one by one.
    selection->select(baud->child(1)->child(0)->index(),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(spy.count(), 2);
    // The second signal argument is the record pointer; this one is the Modbus device's record.
    QCOMPARE(spy.last().at(1).value<kes::DeviceInfo *>()->protocolVersion, kes::Protocol::Modbus);
}

void tst_DeviceListWidget::deviceRowTextShowsIdAndMarkers_data()
{
    // Text rules: '*' is added when the device's firmware is below the registry's latest (40 <
    // 41), but not when it is equal or newer. '#' is added for an external description and goes
    // before '*'. The ID is zero-padded to three digits (7 becomes 007), and ID 252 shows only the
    // name. Only '*' rows get the tooltip and the dark grey text.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("latest");
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::newRow("current firmware") << 7 << 41 << 41 << false << "[ID:007] Brisk B20" << false;
    QTest::newRow("newer firmware on device")
        << 7 << 42 << 41 << false << "[ID:007] Brisk B20" << false;
    QTest::newRow("update available") << 7 << 40 << 41 << false << "*[ID:007] Brisk B20" << true;
    QTest::newRow("external description")
        << 12 << 41 << 41 << true << "#[ID:012] Brisk B20" << false;
    QTest::newRow("external with update")
        << 7 << 40 << 41 << true << "#*[ID:007] Brisk B20" << true;
    QTest::newRow("bridge ID shows the name") << 252 << 41 << 41 << false << "Brisk B20" << false;
    QTest::newRow("three digits") << 200 << 41 << 41 << false << "[ID:200] Brisk B20" << false;
}

void tst_DeviceListWidget::deviceRowTextShowsIdAndMarkers()
{
    QFETCH(int, id);
    QFETCH(int, firmware);
    QFETCH(int, latest);
    QFETCH(bool, external);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    // These changes go into the registry the store reads from; cleanup restores them.
    m_registry[brisk].latestFirmware = quint8(latest);
    m_registry[brisk].external = external;
    m_tree->onDeviceFound(found("COM1", 57600, id, brisk, quint8(firmware)));
    // The path is port, then baud rate, then model, then the device row.
    QStandardItem *row = portRow("COM1")->child(0)->child(0)->child(0);
    QCOMPARE(row->text(), text);
    QCOMPARE(row->toolTip(), marked ? QStringLiteral("Firmware update is available") : QString());
    QCOMPARE(row->data(Qt::ForegroundRole).isValid(), marked);
    if (marked)
        QCOMPARE(row->foreground().color(), QColor(Qt::darkGray));
    // SortRole holds the numeric ID, which is what orders device rows under a model row.
    QCOMPARE(row->data(DeviceListWidget::SortRole).toInt(), id);
    QCOMPARE(row->icon().isNull(), false);
}

void tst_DeviceListWidget::devicesThatCannotBeListedAreDropped_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    // Rejected inputs are model number 0, firmware 0, a model whose description lacks the bus
    // baud-rate item, connection type 1 with no bridge row added for its address, and connection
    // type 5.
    QTest::newRow("model number 0") << 0 << 0 << 10;
    QTest::newRow("firmware 0") << 0 << int(brisk) << 0;
    QTest::newRow("model without bus baud-rate item") << 0 << int(lumo) << 3;
    QTest::newRow("bridge device without bridge row") << 1 << int(brisk) << 44;
    QTest::newRow("unknown connection type") << 5 << int(brisk) << 44;
}

void tst_DeviceListWidget::devicesThatCannotBeListedAreDropped()
{
    QFETCH(int, connectionType);
    QFETCH(int, model);
    QFETCH(int, firmware);
    kes::DeviceInfo d = found("COM1", 57600, 1, quint16(model), quint8(firmware));
    d.connectionType = connectionType;
    // The address is filled in so the bridge case has one to match; no bridge row was added, so it
    // still finds none.
    d.ipAddress = "10.0.0.2";
    d.tcpPort = 4001;
    m_tree->onDeviceFound(d);
    QVERIFY(m_store->records().isEmpty());
    // With nothing stored, no device row exists for selectFirstDevice to pick.
    QCOMPARE(m_tree->selectFirstDevice(), false);
}

void tst_DeviceListWidget::recordsAreCompletedFromTheRegistry()
{
    // The input carries a bridge model number and non-zero error counts, so the test can show
    // which fields are copied and which are reset.
    kes::DeviceInfo d = found("COM4", 1000000, 5, corvan, latest(corvan));
    d.bridgeModelNumber = 450;
    d.errorCounts.fill(3);
    m_tree->onDeviceFound(d);
    QCOMPARE(m_store->records().size(), 2); // the model row's group record, then the device record
    const kes::ModelInfo &model = m_registry[corvan];
    // Both records copy the found address, rate, ID and bridge model. They take name, table size,
    // baud item address and initial value, and the Modbus protocol-type address from the registry.
    // The plain protocol-type address stays 0 and the error counts come back as zeros. Each tree
    // item points back to its record through DeviceRole.
    for (kes::DeviceInfo *r : m_store->records()) {
        QCOMPARE(r->portName, QStringLiteral("COM4"));
        QCOMPARE(r->baudRate, 1000000);
        QCOMPARE(r->id, 5);
        QCOMPARE(r->bridgeModelNumber, 450);
        QCOMPARE(r->modelName, QStringLiteral("Corvan D30"));
        QCOMPARE(r->tableSize, model.tableSize);
        QCOMPARE(r->baudAddress, model.itemsByName.value("Baud Rate (Bus)")->address);
        QCOMPARE(r->baudInit, quint8(model.itemsByName.value("Baud Rate (Bus)")->init));
        QCOMPARE(r->modbusProtocolTypeAddress, model.itemsByName.value("Protocol Type")->address);
        QCOMPARE(r->protocolTypeAddress, quint16(0));
        QCOMPARE(r->errorCounts, (std::array<qint32, 8>{}));
        QVERIFY(r->tableModel);
        QCOMPARE(r->deviceType, QStringLiteral("Kestrix2"));
        QCOMPARE(r->latestFirmware, model.latestFirmware);
        QCOMPARE(r->treeItem->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>(), r);
    }
    kes::DeviceInfo *group = m_store->records().at(0);
    kes::DeviceInfo *device = m_store->records().at(1);
    QVERIFY(group->isGroup && !device->isGroup);
    // Only the device record refers to the registry entry; the group record's model stays null and
    // its row has GroupRole 1.
    QCOMPARE(group->model, nullptr);
    QCOMPARE(device->model, &model);
    QCOMPARE(group->treeItem->data(DeviceListWidget::GroupRole).toInt(), 1);
    // A group lists only the items that may be written to every member.
    QVERIFY(group->tableModel->rowCount() < device->tableModel->rowCount());
}

void tst_DeviceListWidget::unknownModelIsListedWithoutTable()
{
    // Model 4242 is not in the registry, yet a group record and a device record are still made,
    // named "Unknown", with no table model and no model pointer.
    m_tree->onDeviceFound(found("COM1", 57600, 9, 4242, 1));
    QCOMPARE(m_store->records().size(), 2);
    const kes::DeviceInfo *device = m_store->records().at(1);
    QCOMPARE(device->modelName, QStringLiteral("Unknown"));
    QCOMPARE(device->tableSize, quint16(0));
    QCOMPARE(device->tableModel, nullptr);
    QCOMPARE(device->model, nullptr);
    QCOMPARE(device->treeItem->text(), QStringLiteral("[ID:009] Unknown"));
}

void tst_DeviceListWidget::bridgeRowTakesItsDevices()
{
    kes::DeviceInfo bridge;
    bridge.modelNumber = 3300;
    bridge.firmwareVersion = 5;
    bridge.ipAddress = "10.0.0.2";
    bridge.tcpPort = 4001;
    bridge.protocolVersion = kes::Protocol::Version2;
    // The bridge becomes a top-level row labelled with name, IP and port, with SortRole 252. Its
    // own record gets connection type 1, ID 252 and 57600 bps, none of which were set on the
    // input.
    m_tree->onVantrelFound(bridge);
    QStandardItem *row = m_tree->itemModel()->item(0);
    QCOMPARE(row->text(), QStringLiteral("Vantrel E1 (10.0.0.2:4001)"));
    QCOMPARE(row->data(DeviceListWidget::SortRole).toInt(), 252);
    const kes::DeviceInfo *own = m_store->records().at(0);
    QCOMPARE(own->connectionType, 1);
    QCOMPARE(own->id, 252);
    QCOMPARE(own->baudRate, 57600);

    // A device with connection type 1 and the bridge's IP and port is filed under the bridge row
    // even though its port name is empty.
    kes::DeviceInfo d = found(QString(), 1000000, 3, brisk, latest(brisk));
    d.connectionType = 1;
    d.ipAddress = "10.0.0.2";
    d.tcpPort = 4001;
    m_tree->onDeviceFound(d);
    QCOMPARE(childTexts(row), QStringList{"1000000 bps"});
    QCOMPARE(row->child(0)->child(0)->child(0)->text(), QStringLiteral("[ID:003] Brisk B20"));
}

void tst_DeviceListWidget::selectingModelRowReportsGroupWithFirstMembersAddress()
{
    // Two protocol 1.0 devices (IDs 8 and 1) join a protocol 2.0 one (ID 3). Selecting the model
    // row reports the model number and a group record. That record's ID and protocol come from the
    // first row after sorting: ID 1, protocol 1.0.
    m_tree->onDeviceFound(found("COM1", 57600, 3, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM1", 57600, 8, brisk, latest(brisk), kes::protocolVersion1));
    m_tree->onDeviceFound(found("COM1", 57600, 1, brisk, latest(brisk), kes::protocolVersion1));
    QStandardItem *model = portRow("COM1")->child(0)->child(0);
    // Rows sort by ID, so ID 1 is the first member now.
    QCOMPARE(model->child(0)->text(), QStringLiteral("[ID:001] Brisk B20"));
    QSignalSpy spy(m_tree.get(), &DeviceListWidget::deviceSelectionChanged);
    m_tree->treeView()->selectionModel()->select(
        model->index(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<ushort>(), brisk);
    auto *group = spy.first().at(1).value<kes::DeviceInfo *>();
    QVERIFY(group->isGroup);
    QCOMPARE(group->id, 1);
    QCOMPARE(group->protocolVersion, kes::Protocol::Version1);
}

void tst_DeviceListWidget::selectingPortRowKeepsPreviousSelection()
{
    // Port and baud rows are not selectable targets: selecting them emits nothing and leaves the
    // device selection in place.
    m_tree->onDeviceFound(found("COM1", 57600, 3, brisk, latest(brisk)));
    QVERIFY(m_tree->selectFirstDevice());
    QItemSelectionModel *selection = m_tree->treeView()->selectionModel();
    const QModelIndexList before = selection->selectedIndexes();
    QSignalSpy spy(m_tree.get(), &DeviceListWidget::deviceSelectionChanged);
    selection->select(portRow("COM1")->index(),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(portRow("COM1")->child(0)->index(),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(selection->selectedIndexes(), before);
}

void tst_DeviceListWidget::selectFirstDeviceNeedsEveryLevel()
{
    // An empty tree gives false. COM1 comes before COM2 by trailing number, and ID 2 comes before
    // ID 9, so the single emission names COM1, ID 2, as a device record and not a group.
    QCOMPARE(m_tree->selectFirstDevice(), false);
    m_tree->onDeviceFound(found("COM2", 57600, 4, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM1", 1000000, 9, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM1", 1000000, 2, brisk, latest(brisk)));
    QSignalSpy spy(m_tree.get(), &DeviceListWidget::deviceSelectionChanged);
    QVERIFY(m_tree->selectFirstDevice());
    QCOMPARE(spy.count(), 1);
    const auto *record = spy.first().at(1).value<kes::DeviceInfo *>();
    QCOMPARE(record->portName, QStringLiteral("COM1"));
    QCOMPARE(record->id, 2);
    QVERIFY(!record->isGroup);
}

void tst_DeviceListWidget::updateDeviceRefilesTheRowAndKeepsItSelected()
{
    m_tree->onDeviceFound(found("COM1", 57600, 3, brisk, latest(brisk)));
    m_tree->onDeviceFound(found("COM1", 57600, 4, arvo, 31, kes::protocolVersion1));
    m_tree->onDeviceFound(found("COM1", 1000000, 6, arvo, 31, kes::protocolVersion1));
    QVERIFY(m_tree->selectFirstDevice()); // 57600, Arvo (1110 < 2120), ID 4
    QItemSelectionModel *selection = m_tree->treeView()->selectionModel();
    auto *record = selection->selectedIndexes()
                       .first()
                       .data(DeviceListWidget::DeviceRole)
                       .value<kes::DeviceInfo *>();
    QCOMPARE(record->id, 4);

    QSignalSpy spy(m_tree.get(), &DeviceListWidget::deviceSelectionChanged);
    // The record is moved to another rate and ID in place, and updateDevice refiles its row. The
    // now empty Arvo model row under 57600 disappears, the row lands sorted under 1000000, and it
    // stays selected without a new signal.
    record->baudRate = 1000000;
    record->id = 5;
    m_tree->updateDevice(record);
    QStandardItem *port = portRow("COM1");
    QCOMPARE(childTexts(port), (QStringList{"57600 bps", "1000000 bps"}));
    QCOMPARE(childTexts(port->child(0)), QStringList{"Brisk B20"}); // emptied Arvo row gone
    QCOMPARE(childTexts(port->child(1)->child(0)),
             (QStringList{"[ID:005] Arvo A10", "[ID:006] Arvo A10"}));
    QCOMPARE(selection->selectedIndexes(), QModelIndexList{record->treeItem->index()});
    QCOMPARE(spy.count(), 0);

    // Moving the last device of a baud rate removes the baud-rate row too.
    auto *brisk3 = port->child(0)
                       ->child(0)
                       ->child(0)
                       ->data(DeviceListWidget::DeviceRole)
                       .value<kes::DeviceInfo *>();
    // The rate 3000000 had no row yet, so one is created; it sorts after 1000000.
    brisk3->baudRate = 3000000;
    m_tree->updateDevice(brisk3);
    QCOMPARE(childTexts(port), (QStringList{"1000000 bps", "3000000 bps"}));
    QCOMPARE(selection->selectedIndexes(), QModelIndexList{record->treeItem->index()});
    // Also called with null; nothing is checked afterwards.
    m_tree->updateDevice(nullptr);
}

void tst_DeviceListWidget::clearEmptiesTreeAndReleasesItemModels()
{
    m_tree->onDeviceFound(found("COM1", 57600, 3, brisk, latest(brisk)));
    // A QPointer goes null once the model is deleted. Sending posted DeferredDelete events lets
    // any deleteLater take effect before the check.
    QPointer<QStandardItemModel> table = m_store->records().at(1)->tableModel;
    QVERIFY(table);
    m_tree->clear();
    QCOMPARE(m_tree->itemModel()->rowCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!table);
}

void tst_DeviceListWidget::languageChangeRetranslatesHeadersAndTooltips()
{
    m_registry[brisk].latestFirmware = 45;
    m_tree->onDeviceFound(found("COM1", 57600, 3, brisk, latest(brisk)));
    QStandardItemModel *table = m_store->records().at(1)->tableModel;
    // The headers and tooltip are overwritten with other text so that the LanguageChange event can
    // be seen to rewrite both.
    table->setHorizontalHeaderLabels({"a", "b", "c", "d", "e"});
    QStandardItem *row = m_store->records().at(1)->treeItem;
    row->setToolTip("stale");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_tree.get(), &change);
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Address"));
    QCOMPARE(table->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Actual"));
    QCOMPARE(row->toolTip(), QStringLiteral("Firmware update is available"));
}

QTEST_MAIN(tst_DeviceListWidget)
#include "tst_devicelistwidget.moc"
