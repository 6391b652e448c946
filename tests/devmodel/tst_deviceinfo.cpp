/*
 * Checks the device record types: the defaults of a record with no device, how
 * completeFromRegistry fills a record from a model description, that copies share table cells,
 * that each type is registered under the name used for queued signals, and that records pass to
 * another thread and back equal. The helpers build a two-item model description and a record in
 * which every field is set. Echo re-emits whatever it receives, so one class serves as sender,
 * relay and receiver. initTestCase registers the metatypes before any test looks them up or queues
 * a signal.
 */
#include "devmodel/deviceinfo.h"
#include "devmodel/metatypes.h"
#include "devmodel/tableitemmodel.h"
#include "support/testthread.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>

namespace {

// Builds a description of model 3130 with two items: the bus baud rate at address 8 and the
// protocol type at address 13. The caller supplies the protocol type's min and max so a test can
// vary only that range.
kes::ModelInfo modelWithProtocolType(const QString &min, const QString &max)
{
    kes::ModelInfo model;
    model.name = "Corvan D30";
    model.modelNumber = 3130;
    model.tableSize = 147;
    // Each item comes from itemStore.add() and is filed three ways: in the ordered list, by
    // address and by name. A lookup by either key therefore finds the same pointer.
    auto add = [&](quint16 address, const QString &name, qint32 init, const QString &lo,
                   const QString &hi) {
        kes::Item *item = model.itemStore.add();
        item->address = address;
        item->length = 1;
        item->name = name;
        item->init = init;
        item->min = lo;
        item->max = hi;
        model.items.append(item);
        model.itemsByAddress.insert(address, item);
        model.itemsByName.insert(name, item);
    };
    add(8, "Baud Rate (Bus)", 1, "0", "7");
    // Added second, so in a table built from this model the protocol type is row 1.
    // copySharesTheCells relies on that.
    add(13, "Protocol Type", 2, min, max);
    return model;
}

// A record in which every field differs from its default, pointers included.
kes::DeviceInfo populatedRecord(const kes::ModelInfo *model, QStandardItemModel *table,
                                QStandardItem *cell)
{
    kes::DeviceInfo d;
    d.connectionType = 2;
    d.portName = "/dev/ttyUSB0";
    d.baudRate = 57600;
    d.ipAddress = "192.168.0.9";
    d.tcpPort = 4001;
    d.bridgeModelNumber = 400;
    d.id = 7;
    d.modelNumber = 3130;
    d.firmwareVersion = 44;
    d.protocolVersion = kes::Protocol::Modbus;
    d.reserved = 3;
    d.baudInit = 1;
    d.baudAddress = 8;
    d.modelName = "Corvan D30";
    d.latestFirmware = 45;
    d.firmwarePath = ":fw/fw/corvan.bin";
    d.tableSize = 147;
    d.protocolTypeAddress = 11;
    d.modbusProtocolTypeAddress = 13;
    d.deviceType = "Kestrix2";
    d.multiturnClear = true;
    // These pointers refer to the caller's objects, so the record must not be used after the
    // model, table or cell is gone.
    d.model = model;
    d.errorCounts = {1, 2, 3, 4, 5, 6, 7, 8};
    d.isGroup = true;
    d.treeItem = cell;
    d.tableModel = table;
    d.decimalCells.insert(1, cell);
    d.hexCells.insert(2, cell);
    d.actualCells.insert(3, cell);
    d.addressCells.insert(4, cell);
    // The chained assignment sets all five flags to true.
    d.connected = d.torqueEnable = d.mateTorqueEnable = d.lock = d.led = true;
    d.firstUpdate = false;
    d.modeName = "Velocity";
    d.ledColor = QColor(1, 2, 3);
    d.ledRed = 1;
    d.ledGreen = 2;
    d.ledBlue = 3;
    d.shutdown = 52;
    d.hybridSave = 1;
    d.gearRatioNumerator = 3;
    d.gearRatioDenominator = 4;
    d.driveMode = 4;
    d.startupConfiguration = 1;
    d.returnDelayTime = 250;
    d.baudRateValue = 3;
    d.protocolTypeValue = 10;
    return d;
}

// Each slot re-emits its argument unchanged through the signal of the same type. When the slot
// runs on another thread, the value makes one round trip per connection hop.
class Echo : public QObject
{
    Q_OBJECT
public slots:
    void device(const kes::DeviceInfo &d) { emit deviceBack(d); }
    void pointer(kes::DeviceInfo *d) { emit pointerBack(d); }
    void graph(const kes::GraphReadDatas &g) { emit graphBack(g); }
    void motor(kes::MotorItem *m) { emit motorBack(m); }
signals:
    void deviceBack(const kes::DeviceInfo &d);
    void pointerBack(kes::DeviceInfo *d);
    void graphBack(const kes::GraphReadDatas &g);
    void motorBack(kes::MotorItem *m);
};

} // namespace

class tst_DeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kes::registerMetaTypes(); }
    void newRecordStandsForNoDevice();
    void protocolTypeRangeChoosesTheAddress_data();
    void protocolTypeRangeChoosesTheAddress();
    void deviceWithoutDescriptionIsUnknown();
    void copySharesTheCells();
    void recordsAreRegisteredUnderTheirQueuedNames_data();
    void recordsAreRegisteredUnderTheirQueuedNames();
    void recordsCrossThreadsUnchanged();
};

// A default record means "no device": ID and reserved -1, gear ratio 1/1, no table, model or tree
// item, an invalid LED colour, zero error counts and Unknown protocol. The graph and motor
// defaults are checked alongside it.
void tst_DeviceInfo::newRecordStandsForNoDevice()
{
    const kes::DeviceInfo d;
    QCOMPARE(d.id, -1);
    QCOMPARE(d.reserved, -1);
    QCOMPARE(int(d.modelNumber), 0);
    QCOMPARE(d.gearRatioNumerator, 1);
    QCOMPARE(d.gearRatioDenominator, 1);
    QVERIFY(d.firstUpdate);
    QVERIFY(!d.tableModel && !d.model && !d.treeItem);
    QVERIFY(!d.ledColor.isValid());
    QVERIFY(d.decimalCells.isEmpty() && d.actualCells.isEmpty());
    for (qint32 count : d.errorCounts)
        QCOMPARE(count, 0);
    QVERIFY(d.protocolVersion == kes::Protocol::Unknown && d.modelName.isEmpty());

    const kes::GraphReadData g;
    QVERIFY(!g.item);
    QCOMPARE(g.scale, 1.0);
    QVERIFY(g.flag);
    QCOMPARE(g.id, -1);
    QCOMPARE(kes::MotorItem().type, QString("None"));
}

// Each row expects exactly one of the two addresses to be 13 and the other 0. The Modbus address
// is expected exactly when min..max includes 10: 2..10 and 10..10 do, 0..1 and 11..20 do not.
void tst_DeviceInfo::protocolTypeRangeChoosesTheAddress_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("protocolTypeAddress");
    QTest::addColumn<int>("modbusProtocolTypeAddress");
    QTest::newRow("2..10 offers Modbus") << "2"
                                         << "10" << 0 << 13;
    QTest::newRow("0..1 does not") << "0"
                                   << "1" << 13 << 0;
    QTest::newRow("10..10 offers Modbus") << "10"
                                          << "10" << 0 << 13;
    QTest::newRow("11..20 does not") << "11"
                                     << "20" << 13 << 0;
}

void tst_DeviceInfo::protocolTypeRangeChoosesTheAddress()
{
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(int, protocolTypeAddress);
    QFETCH(int, modbusProtocolTypeAddress);
    kes::ModelRegistry registry;
    registry.insert(3130, modelWithProtocolType(min, max));
    kes::DeviceInfo d;
    d.modelNumber = 3130;
    // Every count is set to 9 first. The check on index 7 afterwards shows that
    // completeFromRegistry resets the counts rather than leaving them.
    d.errorCounts.fill(9);
    kes::completeFromRegistry(d, registry);
    QCOMPARE(int(d.protocolTypeAddress), protocolTypeAddress);
    QCOMPARE(int(d.modbusProtocolTypeAddress), modbusProtocolTypeAddress);
    // The record points into the registry's own entry, not a copy, so the registry has to outlive
    // the record.
    QCOMPARE(d.model, &registry[3130]);
    QCOMPARE(d.modelName, QString("Corvan D30"));
    QCOMPARE(int(d.tableSize), 147);
    QCOMPARE(int(d.baudInit), 1);
    QCOMPARE(int(d.baudAddress), 8);
    QCOMPARE(d.errorCounts[7], 0);
}

// A model number with no entry yields the name "Unknown" and zeroed table size and addresses. No
// model pointer or table model is set.
void tst_DeviceInfo::deviceWithoutDescriptionIsUnknown()
{
    kes::ModelRegistry registry;
    registry.insert(3130, modelWithProtocolType("2", "10"));
    registry.insert(0, kes::ModelInfo()); // the Unknown description does not stand in here
    kes::DeviceInfo d;
    d.modelNumber = 9999;
    kes::completeFromRegistry(d, registry);
    QCOMPARE(d.modelName, QString("Unknown"));
    QCOMPARE(int(d.tableSize), 0);
    QVERIFY(!d.model);
    QCOMPARE(int(d.baudAddress), 0);
    QCOMPARE(int(d.modbusProtocolTypeAddress), 0);
    QVERIFY(!d.tableModel);
}

// buildTableModel leaves a new table in original.tableModel, and the test takes ownership of it. A
// plain copy must keep the same cell pointers rather than new cells.
void tst_DeviceInfo::copySharesTheCells()
{
    const kes::ModelInfo model = modelWithProtocolType("0", "1");
    kes::DeviceInfo original;
    kes::buildTableModel(&original, &model);
    std::unique_ptr<QStandardItemModel> owner(original.tableModel);
    const kes::DeviceInfo copy = original;
    // The copy is const, yet the write works, because actualCells holds pointers. Item 13 is row 1
    // of the table, and the test reads the written text back from column 4 of that row.
    copy.actualCells.value(13)->setText("through the copy");
    QCOMPARE(original.tableModel->item(1, 4)->text(), QString("through the copy"));
    QCOMPARE(copy.tableModel, original.tableModel);
}

// Each row pairs a name with the id that qMetaTypeId gives. The names must resolve to those ids
// for queued connections declared by signature to find the types.
void tst_DeviceInfo::recordsAreRegisteredUnderTheirQueuedNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("typeId");
    QTest::newRow("DeviceInfo") << QByteArray("DeviceInfo") << qMetaTypeId<kes::DeviceInfo>();
    QTest::newRow("DeviceInfo*") << QByteArray("DeviceInfo*") << qMetaTypeId<kes::DeviceInfo *>();
    QTest::newRow("MotorItem*") << QByteArray("MotorItem*") << qMetaTypeId<kes::MotorItem *>();
    QTest::newRow("KesGraphReadDatas")
        << QByteArray("KesGraphReadDatas") << qMetaTypeId<kes::GraphReadDatas>();
}

void tst_DeviceInfo::recordsAreRegisteredUnderTheirQueuedNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, typeId);
    // An unregistered name resolves to an id that matches none of the expected ids, so the row
    // fails.
    QCOMPARE(QMetaType::type(name.constData()), typeId);
}

// Sends every registered type from this thread to echo on the worker thread and back through
// queued connections. Values must arrive equal by operator==, and pointers must arrive as the same
// address.
void tst_DeviceInfo::recordsCrossThreadsUnchanged()
{
    const kes::ModelInfo model = modelWithProtocolType("2", "10");
    QStandardItemModel table;
    auto *cell = new QStandardItem("cell");
    table.appendRow(cell);
    kes::DeviceInfo sent = populatedRecord(&model, &table, cell);
    // A populated record must differ from a default one. Otherwise a round trip that reset every
    // field would still pass the equality checks below.
    QVERIFY(!(sent == kes::DeviceInfo()));
    kes::Item item;
    kes::GraphReadDatas graph(2);
    graph[1] = {&item, QColor("#ff0000"), 1, 0.5, -3, false, 7, "Corvan D30", 3130, "LED"};
    kes::MotorItem motor{"Maker", "M1", "BLDC", 1, 2, 3, 4, 5, 6, 7};

    Echo echo;
    kestest::TestThread thread;
    echo.moveToThread(&thread);
    thread.start();
    Echo sender;
    Echo back;
    connect(&sender, &Echo::deviceBack, &echo, &Echo::device, Qt::QueuedConnection);
    connect(&sender, &Echo::pointerBack, &echo, &Echo::pointer, Qt::QueuedConnection);
    connect(&sender, &Echo::graphBack, &echo, &Echo::graph, Qt::QueuedConnection);
    connect(&sender, &Echo::motorBack, &echo, &Echo::motor, Qt::QueuedConnection);
    connect(&echo, &Echo::deviceBack, &back, &Echo::deviceBack, Qt::QueuedConnection);
    connect(&echo, &Echo::pointerBack, &back, &Echo::pointerBack, Qt::QueuedConnection);
    connect(&echo, &Echo::graphBack, &back, &Echo::graphBack, Qt::QueuedConnection);
    connect(&echo, &Echo::motorBack, &back, &Echo::motorBack, Qt::QueuedConnection);
    QSignalSpy device(&back, &Echo::deviceBack);
    QSignalSpy pointer(&back, &Echo::pointerBack);
    QSignalSpy graphs(&back, &Echo::graphBack);
    QSignalSpy motors(&back, &Echo::motorBack);

    emit sender.deviceBack(sent);
    emit sender.pointerBack(&sent);
    emit sender.graphBack(graph);
    emit sender.motorBack(&motor);
    // The motor signal is emitted last, and queued signals between the same pair of objects arrive
    // in order. Once it has arrived, the three earlier ones have too, so only this count needs
    // QTRY.
    QTRY_COMPARE(motors.count(), 1);
    QCOMPARE(device.count(), 1);
    QVERIFY(device.at(0).at(0).value<kes::DeviceInfo>() == sent);
    QCOMPARE(pointer.at(0).at(0).value<kes::DeviceInfo *>(), &sent);
    QVERIFY(graphs.at(0).at(0).value<kes::GraphReadDatas>() == graph);
    QCOMPARE(motors.at(0).at(0).value<kes::MotorItem *>(), &motor);

    // Stops the worker before thread and echo leave scope. The test fails if the thread has not
    // finished within 5000 ms.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

QTEST_MAIN(tst_DeviceInfo)
#include "tst_deviceinfo.moc"
