// The device operations on their own, without a window: the store, the connection and the
// operations on a simulated bus, with the questions answered by a stand-in asker. The fixture
// follows the operations' requests to reconnect and to let go of the port as the window does.
#include "comm/kesmodbus.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "support/founddevice.h"
#include "support/ptybus.h"
#include "support/simbridgeserver.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>

#include <memory>

using kestest::foundDevice;

namespace {

// Each QTRY_* check and spy wait returns as soon as its condition holds, so this ceiling only
// lengthens a run that is failing.
constexpr int waitMs = 30000; // a ceiling: a loaded sanitizer run may need many seconds
// Model numbers used as registry keys and as the model in foundDevice; initTestCase checks that
// each is loaded, and the data rows give the same numbers as plain ints (2120, 3130).
constexpr quint16 brisk = 2120;
constexpr quint16 corvan = 3130;
constexpr quint16 vantrel = 3300;
// Set on the connection in init; the reset test checks that the restarted refresh carries this
// value as its third argument.
constexpr int refreshMs = 20;

} // namespace

// Each test gets a fresh bus, store, connection and operations from init, while the model registry
// is loaded once and shared by all tests.
class tst_DeviceOperations : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once per run, while init and cleanup run around every test function and
    // every data row.
    void initTestCase();
    void init();
    void cleanup();

    // identity and communication changes
    void idChangeMovesTheRecordAndResumesTheRefreshAtTheNewId();
    void baudrateChangeReconnectsAtTheNewRate_data();
    void baudrateChangeReconnectsAtTheNewRate();
    void protocolVersionChangeIgnoresCurrentAndUnknownTargets_data();
    void protocolVersionChangeIgnoresCurrentAndUnknownTargets();
    void groupBaudrateChangeWritesOnlyWhatNoMateCovers_data();
    void groupBaudrateChangeWritesOnlyWhatNoMateCovers();
    void bridgeAddressChangeRenamesAndReconnects_data();
    void bridgeAddressChangeRenamesAndReconnects();
    void bridgeBusRateChangeMovesASerialLinkOnly_data();
    void bridgeBusRateChangeMovesASerialLinkOnly();
    void writeByNameFollowsTheItemLength_data();
    void writeByNameFollowsTheItemLength();

    // whole-device operations
    void resetRunsOnlyWhenTheUserAgrees_data();
    void resetRunsOnlyWhenTheUserAgrees();
    void boardIsNeverRebootedAndRescansAfterReset();
    void restoreNeedsTorqueOff_data();
    void restoreNeedsTorqueOff();
    void backupAndRestoreReportTheirResult_data();
    void backupAndRestoreReportTheirResult();
    void backupAndRestoreOnModbusShowTheProtocolNotice_data();
    void backupAndRestoreOnModbusShowTheProtocolNotice();
    void operationsWithoutACompletionAreNotStarted_data();
    void operationsWithoutACompletionAreNotStarted();
    void multiturnClearSendsClearOne();

    // error status
    void failedRequestsAreReportedWithTheThreeDigitId_data();
    void failedRequestsAreReportedWithTheThreeDigitId();

private:
    // The store may refuse the record and give null, so callers check the result with QVERIFY or
    // through connectTo.
    kes::DeviceInfo *fileServo();
    // Files a device in the store as the scan does; a connection type that no transport serves
    // stays in the record, filed under its port name.
    kes::DeviceInfo *fileFound(const kes::DeviceInfo &found);
    // Points the operations at the device and its model and aims the connection's refresh at the
    // same pair; connectTo calls it before open, so the refresh target is set before the
    // connection reports connected.
    void select(kes::DeviceInfo *device);
    // True only if open succeeds and the connected signal arrives within waitMs; the spy exists
    // before open, so an early emission is still caught.
    bool connectTo(kes::DeviceInfo *device);
    // value() gives a null pointer for a name the model lacks, so callers that dereference the
    // result need the item to exist in that model.
    kes::Item *modelItem(quint16 model, const QString &name)
    {
        return m_registry[model].itemsByName.value(name);
    }

    // Shared by all tests; item values written into it persist between tests, which is why the
    // torque test puts its item back to 0.
    kes::ModelRegistry m_registry;
    // The operations are built from raw pointers to the connection and store, so cleanup destroys
    // the operations first, then the connection, the store and finally the bus.
    std::unique_ptr<kestest::PtyBus> m_bus;
    std::unique_ptr<DeviceStore> m_store;
    std::unique_ptr<DeviceConnection> m_connection;
    std::unique_ptr<DeviceOperations> m_ops;
    // what the user was asked ("text | detail") and told, in order
    QStringList m_boxes;
    // The asker returns this for every question; init sets it back to true, so only the reset
    // test's "no" row declines.
    bool m_answer = true;
};

void tst_DeviceOperations::initTestCase()
{
    // Lets the spies hold signal arguments of the kes types, which the tests then read back with
    // value<>().
    kes::registerMetaTypes();
    QStringList names;
    // The names list is filled by the loader and not used afterwards.
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                     false);
    // Every later test looks these models up by number, so a missing file fails here rather than
    // in each test.
    QVERIFY(m_registry.contains(brisk));
    QVERIFY(m_registry.contains(corvan));
    QVERIFY(m_registry.contains(vantrel));
}

void tst_DeviceOperations::init()
{
    // Default bus: one simulated device from brisk_b20.xml at ID 5. Tests that need other devices
    // assign a new bus before opening it, which destroys this one.
    m_bus = std::make_unique<kestest::PtyBus>();
    m_bus->add("brisk_b20.xml", 5);
    m_bus->open();
    m_store = std::make_unique<DeviceStore>(&m_registry);
    m_connection = std::make_unique<DeviceConnection>();
    // A short interval makes refresh requests appear quickly enough for the tests to wait on them.
    m_connection->setRefreshInterval(refreshMs);
    m_ops = std::make_unique<DeviceOperations>(m_connection.get(), m_store.get());
    // The simulated device settles at once; the test waits for the states it checks.
    DeviceOperations::Timing timing;
    // Only these three delays are shortened; groupWriteGapMs keeps the Timing default, which the
    // group test checks is 50.
    timing.settleMs = timing.bridgeSettleMs = timing.bridgeReconnectMs = 20;
    m_ops->setTiming(timing);
    m_boxes.clear();
    m_answer = true;
    // Records each question as "text | detail", or the text alone when the detail is empty, and
    // answers with m_answer.
    m_ops->setAsker([this](DeviceOperations::Notice, const QString &text, const QString &detail) {
        m_boxes << (detail.isEmpty() ? text : text + QStringLiteral(" | ") + detail);
        return m_answer;
    });
    // Notices go into the same list as questions, so a test can check the full order, e.g. the
    // backup question followed by "Backup is completed successfully.".
    connect(m_ops.get(), &DeviceOperations::notice, this,
            [this](DeviceOperations::Notice, const QString &text) { m_boxes << text; });
    // What the window does with the operations' requests and a new connection.
    DeviceConnection *c = m_connection.get();
    // The refresh is stopped before the port is reopened at the device's current settings, e.g.
    // its new baud rate after a rate change.
    connect(m_ops.get(), &DeviceOperations::reconnectRequested, c, [c](kes::DeviceInfo *device) {
        c->stopUpdate();
        c->open(*device);
    });
    // The refresh is stopped first, so no refresh runs against a transport that is being
    // disconnected.
    connect(m_ops.get(), &DeviceOperations::releaseRequested, c, [c] {
        c->stopUpdate();
        c->disconnectDevice();
    });
    // Each new connection restarts the refresh through the operations, which is how the tests see
    // startUpdateRequested again after a reconnect.
    connect(c, &DeviceConnection::connected, this, [this] { m_ops->resumeRefresh(); });
}

void tst_DeviceOperations::cleanup()
{
    // Destroys the objects in reverse order of construction, so nothing outlives what it was built
    // from.
    m_ops.reset();
    m_connection.reset();
    m_store.reset();
    m_bus.reset();
}

// The servo at ID 5 on the simulated bus, filed in the store as the scan finds it.
kes::DeviceInfo *tst_DeviceOperations::fileServo()
{
    // Connection type 0 on the bus's port, host baud rate, ID 5, model brisk, protocol 2.0; type 0
    // is the serial case in the bridge test's data rows.
    kes::DeviceInfo found =
        foundDevice(0, m_bus->port(), kes::hostBaudRate, 5, brisk, kes::Protocol::Version2);
    found.firmwareVersion = 40;
    return m_store->addFound(found);
}

kes::DeviceInfo *tst_DeviceOperations::fileFound(const kes::DeviceInfo &found)
{
    // The copy is filed as a serial device; afterwards the record gets back the found connection
    // type, e.g. 7 with port "none", so a later open finds no transport for it.
    kes::DeviceInfo filed = found;
    filed.connectionType = kes::SerialConnection;
    kes::DeviceInfo *record = m_store->addFound(filed);
    // A refused record stays null and is returned as is.
    if (record)
        record->connectionType = found.connectionType;
    return record;
}

void tst_DeviceOperations::select(kes::DeviceInfo *device)
{
    // The model is taken from the registry by the device's model number, so it always matches the
    // device being selected.
    kes::ModelInfo *model = &m_registry[device->modelNumber];
    m_ops->setDevice(device);
    m_ops->setModel(model);
    m_connection->setRefreshTarget(device, model);
}

bool tst_DeviceOperations::connectTo(kes::DeviceInfo *device)
{
    // Made before select and open, so an emission during open is counted.
    QSignalSpy connected(m_connection.get(), &DeviceConnection::connected);
    select(device);
    // When open fails the wait is skipped and the result is false at once.
    return m_connection->open(*device) && connected.wait(waitMs);
}

// --- identity and communication changes -------------------------------------------------------

void tst_DeviceOperations::idChangeMovesTheRecordAndResumesTheRefreshAtTheNewId()
{
    // Servo at ID 5 on the default bus, connected at the host rate.
    kes::DeviceInfo *device = fileServo();
    QVERIFY(device);
    QVERIFY(connectTo(device));
    // Spies are created after connecting, so they only see what the ID change causes.
    QSignalSpy changed(m_ops.get(), &DeviceOperations::deviceChanged);
    QSignalSpy idChanged(m_ops.get(), &DeviceOperations::idChanged);
    QSignalSpy refresh(m_connection.get(), &DeviceConnection::startUpdateRequested);

    // The ID is changed from 5 to 7.
    m_ops->changeId(7);
    // The record's id changes only after the device has confirmed the change, so the test waits
    // for it.
    QTRY_COMPARE_WITH_TIMEOUT(device->id, 7, waitMs);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<kes::DeviceInfo *>(), device);
    QCOMPARE(idChanged.first().first().toInt(), 7);
    // The last refresh request is the one made after the change, and its first argument is the ID
    // it targets.
    QCOMPARE(int(refresh.last().at(0).value<uchar>()), 7);
    // The tree item's sort key follows the new ID, so the store orders the record under 7.
    QCOMPARE(device->treeItem->data(DeviceStore::SortRole).toInt(), 7);
    // Exactly one request with code 0x03 reached the bus, and its first field shows it was
    // addressed to the old ID 5.
    QCOMPARE(m_bus->requests2(0x03), QStringList({"5:7:7"}));
    // the refresh reads the device under its new ID
    m_bus->clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(m_bus->requests2(0x02).size() > 1, waitMs);
    // More than one read is required, so the refresh has run again; its first field shows the
    // target is ID 7.
    QVERIFY(m_bus->requests2(0x02).first().startsWith("7:0:"));
}

// Each row pairs a start code and rate with a new code and rate, e.g. code 3 with 1000000 for
// model 2120 and code 34 with 57600 for model 1110.
void tst_DeviceOperations::baudrateChangeReconnectsAtTheNewRate_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("startCode");
    QTest::addColumn<int>("startRate");
    QTest::addColumn<int>("newCode");
    QTest::addColumn<int>("newRate");
    QTest::addColumn<bool>("withMate");
    QTest::newRow("Kestrix2 code 3")
        << "brisk_b20.xml" << 2120 << "2.0" << 1 << 57600 << 3 << 1000000 << false;
    QTest::newRow("Kestrix2 with its mate")
        << "brisk_b20.xml" << 2120 << "2.0" << 1 << 57600 << 3 << 1000000 << true;
    QTest::newRow("Kestrix1 code 34")
        << "arvo_a10.xml" << 1110 << "1.0" << 1 << 1000000 << 34 << 57600 << false;
}

void tst_DeviceOperations::baudrateChangeReconnectsAtTheNewRate()
{
    QFETCH(QString, file);
    QFETCH(int, modelNumber);
    QFETCH(QString, protocol);
    QFETCH(int, startCode);
    QFETCH(int, startRate);
    QFETCH(int, newCode);
    QFETCH(int, newRate);
    QFETCH(bool, withMate);
    // A bus of its own replaces the default one, so the servo sits at ID 3 and holds the row's
    // start code.
    m_bus = std::make_unique<kestest::PtyBus>();
    kestest::SimDevice *servo = m_bus->add(qPrintable(file), 3);
    servo->setItemValue("Baud Rate (Bus)", quint32(startCode));
    if (withMate)
        servo->setItemValue("Mate ID", 4); // the refresh brings it into the model's items
    m_bus->open();
    const quint16 number = quint16(modelNumber);
    kes::DeviceInfo *device =
        fileFound(foundDevice(0, m_bus->port(), startRate, 3, number, kes::protocolOf(protocol)));
    // A second record at ID 4 on the same port; it is never connected, and its baud rate shows
    // whether the change carried over to it.
    kes::DeviceInfo *mate =
        fileFound(foundDevice(0, m_bus->port(), startRate, 4, number, kes::protocolOf(protocol)));
    QVERIFY(connectTo(device));
    if (withMate)
        QTRY_COMPARE_WITH_TIMEOUT(modelItem(number, "Mate ID")->value, 4, waitMs);
    // A QPointer becomes null if the old transport is destroyed, so it can be compared with the
    // current transport after the reconnect.
    QPointer<KesComm> old = m_connection->transport();
    QSignalSpy changed(m_ops.get(), &DeviceOperations::baudrateChanged);

    m_ops->changeBaudrate(newCode);
    QTRY_COMPARE_WITH_TIMEOUT(device->baudRate, newRate, waitMs);
    QCOMPARE(changed.at(0).at(0).toInt(), newCode);
    // Only with a mate does ID 4's record move to the new rate; otherwise it keeps the start rate.
    QCOMPARE(mate->baudRate, withMate ? newRate : startRate);
    // The rate change replaces the transport instead of reusing the old one.
    QVERIFY(m_connection->transport() != old.data());
    QTRY_VERIFY_WITH_TIMEOUT(
        m_connection->isConnected() && m_connection->transport()->baudrate() == newRate, waitMs);
    // The host side of the simulated line must also run at the new rate, or later traffic could
    // not be read.
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->line->hostBaudrate(), newRate, waitMs);
}

void tst_DeviceOperations::protocolVersionChangeIgnoresCurrentAndUnknownTargets_data()
{
    QTest::addColumn<int>("data");
    QTest::newRow("already 2.0") << 2;
    QTest::newRow("no such version") << 3;
}

// Row 2 is the protocol already in use and row 3 is not a known version; neither may stop the
// refresh or write anything.
void tst_DeviceOperations::protocolVersionChangeIgnoresCurrentAndUnknownTargets()
{
    QFETCH(int, data);
    QVERIFY(connectTo(fileServo()));
    QSignalSpy stopped(m_connection.get(), &DeviceConnection::stopUpdateRequested);
    QSignalSpy writes(m_connection.get(), &DeviceConnection::write1ByteRequested);
    m_ops->changeProtocolVersion(data);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(writes.count(), 0);
}

void tst_DeviceOperations::groupBaudrateChangeWritesOnlyWhatNoMateCovers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("writes");
    // IDs 1..4; on the two-axis model 1 and 2, and 3 and 4, are each other's mates.
    QTest::newRow("with mates") << "brisk_b20.xml" << 2120 << QStringList({"1:61:1", "3:61:1"})
                                << QStringList({"1:8:3", "3:8:3"});
    QTest::newRow("model without mates") << "corvan_d30.xml" << 3130 << QStringList()
                                         << QStringList({"1:8:3", "2:8:3", "3:8:3", "4:8:3"});
}

void tst_DeviceOperations::groupBaudrateChangeWritesOnlyWhatNoMateCovers()
{
    QFETCH(QString, file);
    QFETCH(int, modelNumber);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, writes);
    // Only model 2120 has mates in this test; the other model is the no-mates case.
    const bool mates = modelNumber == 2120;
    m_bus = std::make_unique<kestest::PtyBus>();
    // Four devices at IDs 1 to 4 share the bus, each starting at rate code 1. With mates, an odd
    // ID points to the next ID and an even ID to the one before, e.g. 1 to 2 and 4 to 3.
    for (int id = 1; id <= 4; ++id) {
        kestest::SimDevice *sim = m_bus->add(qPrintable(file), id);
        sim->setItemValue("Baud Rate (Bus)", 1);
        if (mates)
            sim->setItemValue("Mate ID", quint32(id % 2 ? id + 1 : id - 1));
    }
    m_bus->open();
    QList<kes::DeviceInfo *> members;
    // All four are filed on one port at 57600, so the store puts them in one group.
    for (int id = 1; id <= 4; ++id)
        members << fileFound(foundDevice(0, m_bus->port(), 57600, id, quint16(modelNumber),
                                         kes::Protocol::Version2));
    // The connection is made to the group record, not to a single member.
    kes::DeviceInfo *group = DeviceStore::groupOf(members.first());
    QVERIFY(connectTo(group));
    QPointer<KesComm> transport = m_connection->transport();
    // Cleared, so only requests caused by the rate change are compared.
    m_bus->clearRequests();

    m_ops->changeBaudrate(3);
    // With mates only IDs 1 and 3 get a write (first field is the ID), because 2 and 4 are covered
    // by their mates; without mates all four get one.
    QCOMPARE(m_bus->requests2(0x03), writes);
    QStringList mateReads;
    // Only reads whose second field is 61 are kept; with mates these are made on IDs 1 and 3, and
    // without mates there are none.
    for (const QString &read : m_bus->requests2(0x02))
        if (read.section(':', 1, 1) == "61")
            mateReads << read;
    QCOMPARE(mateReads, reads);
    // the members get their writes one after another, a pause apart
    QCOMPARE(m_ops->timing().groupWriteGapMs, 50);
    for (kes::DeviceInfo *member : members)
        QTRY_COMPARE_WITH_TIMEOUT(member->baudRate, 1000000, waitMs);
    if (mates)
        QCOMPARE(members.at(0)->reserved, 2);
    QCOMPARE(m_connection->transport(), transport.data()); // a group change keeps the connection
}

void tst_DeviceOperations::bridgeAddressChangeRenamesAndReconnects_data()
{
    QTest::addColumn<bool>("port");
    QTest::newRow("local port") << true;
    QTest::newRow("local IP") << false;
}

void tst_DeviceOperations::bridgeAddressChangeRenamesAndReconnects()
{
    QFETCH(bool, port);
    // A bridge record at ID 252 of type 1, the TCP case in the bridge rate test's rows.
    kes::DeviceInfo found = foundDevice(1, QString(), 57600, 252, vantrel, kes::Protocol::Version2);
    found.ipAddress = "127.0.0.1";
    found.tcpPort = 1; // nothing listens: the attempts fail quietly for the test
    kes::DeviceInfo *bridge = m_store->addBridge(found);
    // A device behind the bridge with the same address and port; the address change must carry
    // over to it.
    kes::DeviceInfo behindFound =
        foundDevice(1, QString(), 57600, 3, brisk, kes::Protocol::Version2);
    behindFound.ipAddress = found.ipAddress;
    behindFound.tcpPort = found.tcpPort;
    kes::DeviceInfo *behind = m_store->addFound(behindFound);
    QVERIFY(bridge && behind);
    select(bridge);
    m_connection->open(*bridge);
    // Spies are created after open, so they only count what the address change causes.
    QSignalSpy released(m_connection.get(), &DeviceConnection::disconnectRequested);
    QSignalSpy connecting(m_connection.get(), &DeviceConnection::connectRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);

    // The completion handler is called directly, as if the bridge had confirmed the write, so no
    // bridge is needed on the network.
    if (port)
        m_ops->onWriteCompleted(0, 252, 24, 2, 9000, 0);
    else // 127.0.0.2: the reconnect stays on this machine
        m_ops->onWriteCompleted(0, 252, 20, 4, 0x0200007F, 0);
    // Each row changes one half of the address and keeps the other, e.g. port 1 becomes 9000 while
    // the IP stays 127.0.0.1.
    const QString address = port ? "127.0.0.1:9000" : "127.0.0.2:1";
    // The tree text shows the bridge model's name and the new address.
    QCOMPARE(bridge->treeItem->text(), QStringLiteral("Vantrel E1 (%1)").arg(address));
    QCOMPARE(QStringLiteral("%1:%2").arg(behind->ipAddress).arg(behind->tcpPort), address);
    // The port is released exactly once before the reconnect.
    QCOMPARE(released.count(), 1);
    // the bridge restarts its network side: reached anew after the wait, under the busy state
    QTRY_COMPARE_WITH_TIMEOUT(connecting.count(), 1, waitMs);
    // The busy state is set when the wait begins and cleared once the bridge is reached again.
    QVERIFY(!busy.isEmpty() && busy.first().first().toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!busy.last().first().toBool(), waitMs);
    // The new transport uses the changed address half and keeps the other from before.
    QCOMPARE(m_connection->transport()->tcpPort(), quint16(port ? 9000 : 1));
    QCOMPARE(m_connection->transport()->ipAddress(),
             port ? QStringLiteral("127.0.0.1") : "127.0.0.2");
}

void tst_DeviceOperations::bridgeBusRateChangeMovesASerialLinkOnly_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<int>("rateAfter");
    QTest::newRow("on a serial line the port follows") << 0 << 1000000;
    QTest::newRow("over TCP the link stays") << 1 << 57600;
}

void tst_DeviceOperations::bridgeBusRateChangeMovesASerialLinkOnly()
{
    QFETCH(int, connectionType);
    QFETCH(int, rateAfter);
    m_bus = std::make_unique<kestest::PtyBus>();
    // The bridge device at ID 252 starts at rate code 1.
    kestest::SimDevice *sim = m_bus->add("vantrel_e1.xml", 252);
    sim->setItemValue("Baud Rate (Bus)", 1);
    // Only the TCP row creates a server; the serial row opens the simulated line instead.
    std::unique_ptr<kestest::SimBridgeServer> server;
    kes::DeviceInfo found =
        foundDevice(connectionType, QString(), 57600, 252, vantrel, kes::Protocol::Version2);
    // Type 0 reaches the bridge through the simulated line's port, and type 1 through a server
    // that wraps the same bus and device.
    if (connectionType == 0) {
        m_bus->open();
        found.portName = m_bus->port();
    } else {
        server = std::make_unique<kestest::SimBridgeServer>(m_bus->bus.get(), sim);
        found.ipAddress = server->address();
        found.tcpPort = server->port();
    }
    // Reads the bridge's bus rate code through whichever side owns the bus in this row.
    auto busRate = [&] {
        auto code = [&](kestest::SimBus &b) { return b.device(252)->itemValue("Baud Rate (Bus)"); };
        return server ? server->withBus(code) : m_bus->line->withBus(code);
    };
    kes::DeviceInfo *bridge = fileFound(found);
    QVERIFY(connectTo(bridge));
    // Kept so the test can tell whether the rate change replaced the transport.
    QPointer<KesComm> transport = m_connection->transport();
    // Queued after the operations' own completion, so it runs once that has run.
    bool completed = false;
    connect(transport, &KesComm::write1ByteCompleted, this, [&] { completed = true; });

    // The bridge's bus is moved to rate code 3.
    m_ops->changeBridgeBaudrate(3);
    QTRY_VERIFY_WITH_TIMEOUT(completed, waitMs);
    // The device stores the new code in both rows.
    QCOMPARE(busRate(), 3u);
    // Only the serial record moves to 1000000; over TCP the record keeps 57600, because the
    // network link does not depend on the bus rate.
    QCOMPARE(bridge->baudRate, rateAfter);
    if (connectionType == 0) {
        // On a serial line a new transport is opened at the new rate, and the host side of the
        // line follows it.
        QVERIFY(m_connection->transport() != transport.data());
        QTRY_VERIFY_WITH_TIMEOUT(m_connection->isConnected() &&
                                     m_connection->transport()->baudrate() == rateAfter,
                                 waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_bus->line->hostBaudrate(), rateAfter, waitMs);
    } else {
        // Over TCP the same transport stays and remains connected.
        QCOMPARE(m_connection->transport(), transport.data());
        QVERIFY(m_connection->isConnected());
    }
    m_connection->shutDown(); // before the server it talks to
}

void tst_DeviceOperations::writeByNameFollowsTheItemLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("1 byte") << "LED" << false << QStringList({"1:1:65:1"});
    QTest::newRow("4 bytes") << "Goal Position" << false << QStringList({"4:1:116:1"});
    QTest::newRow("group") << "LED" << true << QStringList({"1:1:65:1", "1:2:65:1"});
    QTest::newRow("unknown item") << "No Such Item" << false << QStringList();
}

void tst_DeviceOperations::writeByNameFollowsTheItemLength()
{
    QFETCH(QString, name);
    QFETCH(bool, group);
    QFETCH(QStringList, sent);
    // Type 7 on port "none" gives no transport, so writes are seen only as the connection's
    // request signals.
    kes::DeviceInfo *first =
        fileFound(foundDevice(7, "none", 57600, 1, brisk, kes::Protocol::Version2));
    fileFound(foundDevice(7, "none", 57600, 2, brisk, kes::Protocol::Version2));
    // The group row selects the group of IDs 1 and 2, so one call writes to both.
    select(group ? DeviceStore::groupOf(first) : first);
    QStringList seen;
    // Writes are recorded as "bytes:id:address:value", so the rows can tell 1-byte writes from
    // 4-byte writes.
    connect(m_connection.get(), &DeviceConnection::write1ByteRequested, this,
            [&](uchar id, ushort a, uchar d, kes::Protocol) {
                seen << QStringLiteral("1:%1:%2:%3").arg(id).arg(a).arg(d);
            });
    connect(m_connection.get(), &DeviceConnection::write4ByteRequested, this,
            [&](uchar id, ushort a, uint d, kes::Protocol) {
                seen << QStringLiteral("4:%1:%2:%3").arg(id).arg(a).arg(d);
            });
    QSignalSpy stopped(m_connection.get(), &DeviceConnection::stopUpdateRequested);
    // Rows: "LED" gives one 1-byte write, "Goal Position" gives one 4-byte write, the group sends
    // to IDs 1 and 2, and an unknown name sends nothing.
    m_ops->writeByName(name, 1);
    QCOMPARE(seen, sent);
    // Writing by name does not pause the refresh.
    QCOMPARE(stopped.count(), 0); // the refresh goes on
}

// --- whole-device operations ------------------------------------------------------------------

void tst_DeviceOperations::resetRunsOnlyWhenTheUserAgrees_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_DeviceOperations::resetRunsOnlyWhenTheUserAgrees()
{
    QFETCH(bool, answer);
    // The asker gives this answer to the reset question.
    m_answer = answer;
    kes::DeviceInfo *device = fileServo();
    QVERIFY(connectTo(device));
    QSignalSpy resets(m_connection.get(), &DeviceConnection::resetRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    QSignalSpy refresh(m_connection.get(), &DeviceConnection::startUpdateRequested);

    m_ops->reset();
    // Exactly one question is asked, whatever the answer.
    QCOMPARE(m_boxes, QStringList("All values except ID and baudrate are initialized | "
                                  "Do you want to continue?"));
    QCOMPARE(resets.count(), answer ? 1 : 0);
    // When the user declines, the busy state is never entered.
    if (!answer) {
        QVERIFY(busy.isEmpty());
        return;
    }
    // The busy state is entered as soon as the reset is sent.
    QCOMPARE(busy.first().first().toBool(), true);
    // the device answers, settles, and the refresh goes on at the connection's interval
    QTRY_VERIFY_WITH_TIMEOUT(!busy.last().first().toBool(), waitMs);
    // After the reset the refresh is restarted exactly once, at the interval init gave the
    // connection.
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.at(0).at(2).toInt(), refreshMs);
    // Exactly one request with code 0x06 reached the bus.
    QCOMPARE(m_bus->requests2(0x06).size(), 1);
}

void tst_DeviceOperations::boardIsNeverRebootedAndRescansAfterReset()
{
    m_bus = std::make_unique<kestest::PtyBus>();
    // A device from nivero.xml at ID 200, marked as the line's controller board and filed with
    // model number 400.
    kestest::SimDevice *board = m_bus->add("nivero.xml", 200);
    m_bus->open();
    m_bus->line->setControllerBoard(board);
    kes::DeviceInfo *device =
        fileFound(foundDevice(0, m_bus->port(), 57600, 200, 400, kes::Protocol::Version2));
    QVERIFY(connectTo(device));
    QSignalSpy reboots(m_connection.get(), &DeviceConnection::rebootRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    // Reboot is refused without a question or a notice: no reboot request and no busy state.
    m_ops->reboot();
    QCOMPARE(reboots.count(), 0);
    QVERIFY(busy.isEmpty());

    // Reset is agreed by the default answer and ends with a rescan request, with busy cleared by
    // then.
    QSignalSpy rescan(m_ops.get(), &DeviceOperations::rescanRequested);
    m_ops->reset();
    QVERIFY(rescan.wait(waitMs));
    QCOMPARE(busy.last().first().toBool(), false);
}

void tst_DeviceOperations::restoreNeedsTorqueOff_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("torque") << "Torque Enable";
    QTest::newRow("mate torque") << "Mate Torque Enable";
}

void tst_DeviceOperations::restoreNeedsTorqueOff()
{
    QFETCH(QString, item);
    kes::DeviceInfo *device =
        fileFound(foundDevice(7, "none", 57600, 1, brisk, kes::Protocol::Version2));
    select(device);
    // A transport that would answer: a serial one that is not connected.
    kes::DeviceInfo reachable = *device;
    reachable.connectionType = 0;
    reachable.portName = "/dev/kes-no-such-port";
    m_connection->open(reachable);
    QSignalSpy restores(m_connection.get(), &DeviceConnection::auxRestoreRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    // The item is set in the shared model only for the call and put back to 0 right after, so
    // later tests start with torque off.
    modelItem(brisk, item)->value = 1;
    m_ops->restore();
    modelItem(brisk, item)->value = 0;
    // Only the notice is shown; no question is asked and nothing is sent.
    QCOMPARE(m_boxes, QStringList({"This function works only in Torque Off state."}));
    QCOMPARE(restores.count(), 0);
    QVERIFY(busy.isEmpty());
}

void tst_DeviceOperations::backupAndRestoreReportTheirResult_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QStringList>("boxes");
    const QString ask = "Previously saved data will be deleted. | Do you want to continue?";
    QTest::newRow("backup") << false << false
                            << QStringList({ask, "Backup is completed successfully."});
    QTest::newRow("backup fails") << false << true << QStringList({ask, "Backup is failed."});
    QTest::newRow("restore") << true << false
                             << QStringList({"Restore EEPROM is completed successfully."});
    QTest::newRow("restore fails") << true << true << QStringList({"Restore EEPROM is failed."});
}

void tst_DeviceOperations::backupAndRestoreReportTheirResult()
{
    QFETCH(bool, restore);
    QFETCH(bool, fail);
    QFETCH(QStringList, boxes);
    m_bus = std::make_unique<kestest::PtyBus>();
    // A bus of its own with one device at ID 1.
    kestest::SimDevice *sim = m_bus->add("brisk_b20.xml", 1);
    m_bus->open();
    QVERIFY(connectTo(
        fileFound(foundDevice(0, m_bus->port(), 57600, 1, brisk, kes::Protocol::Version2))));
    // Both values are set through withBus, so they are changed while the simulated bus is held.
    m_bus->line->withBus([sim, fail](kestest::SimBus &) {
        sim->m_backup = sim->table(); // a backup made earlier
        if (fail)
            sim->faults().forcedError = 0x01;
    });
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    QSignalSpy rescan(m_ops.get(), &DeviceOperations::rescanRequested);

    restore ? m_ops->restore() : m_ops->backup();
    // Backup asks before it runs and restore does not; both then report the result as a notice.
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes, boxes, waitMs);
    QVERIFY(!busy.isEmpty() && !busy.last().first().toBool());
    // Exactly one request with code 0x20 is sent in every row, including the failing ones.
    QCOMPARE(m_bus->requests2(0x20).size(), 1);
    if (fail) // the port is let go after a failure
        QTRY_VERIFY_WITH_TIMEOUT(!m_connection->isConnected(), waitMs);
    else if (restore) // a restored table may carry another ID or rate: scan again
        QTRY_COMPARE_WITH_TIMEOUT(rescan.count(), 1, waitMs);
    else
        QVERIFY(m_connection->isConnected());
}

void tst_DeviceOperations::backupAndRestoreOnModbusShowTheProtocolNotice_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void tst_DeviceOperations::backupAndRestoreOnModbusShowTheProtocolNotice()
{
    QFETCH(bool, restore);
    // A line of its own, local to this test; the connection is shut down before it goes out of
    // scope.
    kestest::PtyBus line;
    // A zeroed register table two bytes longer than the model's table, with the model number in
    // its first two bytes, low byte first: 3130 gives 0x3A then 0x0C.
    QByteArray table(m_registry.value(corvan).tableSize + 2, '\0');
    table[0] = char(corvan & 0xFF);
    table[1] = char(corvan >> 8);
    line.addRegisters(table, 4);
    line.open();
    kes::DeviceInfo *device =
        fileFound(foundDevice(2, line.port(), 57600, 4, corvan, kes::Protocol::Modbus));
    QVERIFY(connectTo(device));
    QVERIFY(m_connection->transport()->isModbus());
    QSignalSpy backups(m_connection.get(), &DeviceConnection::auxBackupRequested);
    QSignalSpy restores(m_connection.get(), &DeviceConnection::auxRestoreRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    restore ? m_ops->restore() : m_ops->backup();
    // Only the notice is shown; nothing is requested and the busy state is not entered.
    QCOMPARE(m_boxes, QStringList({"This function works only in Protocol 2.0."}));
    QCOMPARE(backups.count() + restores.count(), 0);
    QVERIFY(busy.isEmpty());
    m_connection->shutDown(); // before the line it talks to
}

void tst_DeviceOperations::operationsWithoutACompletionAreNotStarted_data()
{
    QTest::addColumn<bool>("modbus");
    QTest::newRow("no transport") << false;
    QTest::newRow("Modbus transport") << true;
}

void tst_DeviceOperations::operationsWithoutACompletionAreNotStarted()
{
    QFETCH(bool, modbus);
    // Type 2 gives a Modbus transport even on a missing port, and type 7 gives none.
    const int type = modbus ? 2 : 7;
    kes::DeviceInfo *device = fileFound(
        foundDevice(type, "/dev/kes-no-such-port", 57600, 1, brisk, kes::Protocol::Version2));
    select(device);
    m_connection->open(*device);
    // The Modbus row has a transport, the other row has none; in both rows the operations refuse
    // to run.
    QCOMPARE(m_connection->hasTransport(), modbus);
    QSignalSpy resets(m_connection.get(), &DeviceConnection::resetRequested);
    QSignalSpy reboots(m_connection.get(), &DeviceConnection::rebootRequested);
    QSignalSpy backups(m_connection.get(), &DeviceConnection::auxBackupRequested);
    QSignalSpy restores(m_connection.get(), &DeviceConnection::auxRestoreRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    QVERIFY(!m_ops->canRunDeviceOperation());
    m_ops->reset();
    m_ops->reboot();
    m_ops->backup();
    m_ops->restore();
    // Refused operations ask nothing and show no notice.
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(resets.count() + reboots.count() + backups.count() + restores.count(), 0);
    QVERIFY(busy.isEmpty());
}

void tst_DeviceOperations::multiturnClearSendsClearOne()
{
    QSignalSpy clears(m_connection.get(), &DeviceConnection::clearRequested);
    // With no device selected nothing is requested, so the single request counted belongs to the
    // call after select.
    m_ops->clearMultiturn(); // no device
    select(fileFound(foundDevice(7, "none", 57600, 9, brisk, kes::Protocol::Version2)));
    m_ops->clearMultiturn();
    QCOMPARE(clears.count(), 1);
    // The request carries the selected ID 9 and a second argument of 1.
    QCOMPARE(int(clears.at(0).at(0).value<uchar>()), 9);
    QCOMPARE(int(clears.at(0).at(1).value<uchar>()), 1);
}

// --- error status -----------------------------------------------------------------------------

void tst_DeviceOperations::failedRequestsAreReportedWithTheThreeDigitId_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("counted"); // index of the counted error, -1 for none
    QTest::newRow("time-out") << -3001 << 0 << true << "[ID:005] TIME OUT" << -1;
    QTest::newRow("transmit failed") << -1001 << 0 << true << "[ID:005] ERROR" << -1;
    QTest::newRow("CRC error from the device") << 0 << 0x83 << true << "" << 2;
    QTest::newRow("hardware alert only") << 0 << 0x80 << false << "" << -1;
    QTest::newRow("success") << 0 << 0 << false << "" << -1;
}

void tst_DeviceOperations::failedRequestsAreReportedWithTheThreeDigitId()
{
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(bool, failed);
    QFETCH(QString, report);
    QFETCH(int, counted);
    // A record on the stack, so its error counts start fresh for every row.
    kes::DeviceInfo device;
    device.id = 5;
    device.protocolVersion = kes::Protocol::Version2;
    m_ops->setDevice(&device);
    QSignalSpy reported(m_ops.get(), &DeviceOperations::requestFailed);
    QSignalSpy countedSpy(m_ops.get(), &DeviceOperations::errorCounted);
    // Rows: the time-out and transmit results fail with a report; an error of 0x83 fails and
    // counts index 2 without a report; 0x80 and success do not fail.
    QCOMPARE(m_ops->completionFailed(result, 5, uchar(error)), failed);
    QCOMPARE(reported.isEmpty(), report.isEmpty());
    if (!report.isEmpty())
        QCOMPARE(reported.first().first().toString(), report);
    QCOMPARE(countedSpy.isEmpty(), counted < 0);
    if (counted >= 0) {
        QCOMPARE(countedSpy.first().first().toInt(), counted);
        // The record's count at that index is raised from 0 to 1.
        QCOMPARE(device.errorCounts[size_t(counted)], 1);
    }
    // Cleared before the stack record goes out of scope, since the operations live on until
    // cleanup.
    m_ops->setDevice(nullptr);
}

QTEST_MAIN(tst_DeviceOperations)
#include "tst_deviceoperations.moc"
