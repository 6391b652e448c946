// The connection object on its own, without a window: transports made by connection type, a
// real connection to a simulated device, the one decode of the refresh and the retiring of a
// transport whose thread still runs.
#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kestcpclient.h"
#include "comm/resultcodes.h"
#include "connection/deviceconnection.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "devmodel/options.h"
#include "support/ptybus.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

constexpr int waitMs = 30000; // a ceiling: a loaded sanitizer run may need many seconds
// Model numbers that initTestCase checks are loaded; brisk stands in for 2.0 devices and arvo for
// a 1.0 device.
constexpr quint16 brisk = 2120;
constexpr quint16 arvo = 1110;

// Builds a serial DeviceInfo at kes::hostBaudRate for the given port, ID and model, with the
// protocol text turned into its enum by protocolOf. Callers change fields such as connectionType
// or tableSize afterwards.
kes::DeviceInfo found(const QString &port, int id, quint16 model, const QString &protocol)
{
    kes::DeviceInfo d;
    d.connectionType = kes::SerialConnection;
    d.portName = port;
    d.baudRate = kes::hostBaudRate;
    d.id = id;
    d.modelNumber = model;
    d.firmwareVersion = 40;
    d.protocolVersion = kes::protocolOf(protocol);
    return d;
}

} // namespace

class tst_DeviceConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void transportFollowsTheConnectionType_data();
    void transportFollowsTheConnectionType();
    void connectingRefreshingAndWritingReachTheDevice();
    void refreshDecodesOnlyWhatTheBlockHolds_data();
    void refreshDecodesOnlyWhatTheBlockHolds();
    void failedOrRefusedRefreshKeepsTheShownValues_data();
    void failedOrRefusedRefreshKeepsTheShownValues();
    void protocolOneRefreshAsksForAtMost200Bytes();
    void refreshLengthFollowsProtocolAndTable_data();
    void refreshLengthFollowsProtocolAndTable();
    void refreshRunsAtTheIntervalTheOptionsSet();
    void graphReadsFollowSpeedModeAndBlock_data();
    void graphReadsFollowSpeedModeAndBlock();
    void retiredTransportGoesWithItsThread();
    void lateReportOfARetiredTransportLeavesTheNextConnected();
    void factoryReplacesTheTransport();

private:
    // Filled once in initTestCase. Tests take ModelInfo pointers into it and write item values, so
    // values one test leaves are still there for the next.
    kes::ModelRegistry m_registry;
};

void tst_DeviceConnection::initTestCase()
{
    // Registers the kes types so that QSignalSpy can store the DeviceInfo pointers and other
    // values the connection's signals carry.
    kes::registerMetaTypes();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                     false);
    // Every later test uses both models; a failure here ends the run before any test looks up a
    // missing entry.
    QVERIFY(m_registry.contains(brisk) && m_registry.contains(arvo));
}

void tst_DeviceConnection::transportFollowsTheConnectionType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("className"); // empty: no transport
    QTest::addColumn<int>("bridge");
    // Types 0, 1 and 2 map to the serial, TCP and Modbus classes, and 7 to none. The board model
    // itself reports controllerBridge 0 even though bridgeModelNumber is 450 on every row.
    QTest::newRow("serial behind a board") << 0 << int(brisk) << "KesPort" << 450;
    QTest::newRow("the board itself") << 0 << int(kes::boardModelNumber) << "KesPort" << 0;
    QTest::newRow("TCP bridge") << 1 << int(brisk) << "KesTcpClient" << 450;
    QTest::newRow("Modbus RTU") << 2 << int(brisk) << "KesModbus" << 450;
    QTest::newRow("unknown type") << 7 << int(brisk) << "" << 0;
}

void tst_DeviceConnection::transportFollowsTheConnectionType()
{
    QFETCH(int, type);
    QFETCH(int, modelNumber);
    QFETCH(QString, className);
    QFETCH(int, bridge);
    kes::DeviceInfo device =
        found(QStringLiteral("/dev/kes-none"), 1, quint16(modelNumber), kes::protocolVersion2);
    device.connectionType = type;
    device.bridgeModelNumber = 450;
    // createTransport returns a new transport or null for an unknown type; the unique_ptr deletes
    // it at the end of the row.
    std::unique_ptr<KesComm> transport(DeviceConnection::createTransport(device));
    QCOMPARE(transport ? QString::fromLatin1(transport->metaObject()->className()) : QString(),
             className);
    if (transport)
        QCOMPARE(transport->controllerBridge(), bridge);
}

void tst_DeviceConnection::connectingRefreshingAndWritingReachTheDevice()
{
    // PtyBus serves the simulated device on a pseudo-terminal, whose name port() gives, so the
    // real serial transport talks to it.
    kestest::PtyBus bus;
    bus.add("brisk_b20.xml", 5)->setItemValue("Present Position", 1234);
    bus.open();
    DeviceStore store(&m_registry);
    // The pointer addFound returns is the record the refresh must update, including its
    // decimalCells.
    kes::DeviceInfo *device = store.addFound(found(bus.port(), 5, brisk, kes::protocolVersion2));
    QVERIFY(device);
    kes::ModelInfo *model = &m_registry[brisk];

    DeviceConnection connection;
    QSignalSpy connected(&connection, &DeviceConnection::connected);
    // open only starts the transport; connected arrives later through the event loop, hence the
    // wait.
    QVERIFY(connection.open(*device));
    QVERIFY(connection.transport());
    QVERIFY(connected.wait(waitMs));
    QVERIFY(connection.isConnected());
    // The model's items may still hold another device's values until the first refresh.
    QVERIFY(!connection.refreshedSinceConnected());
    // Made after connecting, so it counts only changes from here on.
    QSignalSpy savable(&connection, &DeviceConnection::refreshedSinceConnectedChanged);

    // Replies are decoded into this device record and the model's items, which the checks below
    // read.
    connection.setRefreshTarget(device, model);
    QSignalSpy refreshed(&connection, &DeviceConnection::refreshed);
    connection.startRefresh(device, 20);
    QVERIFY(refreshed.wait(waitMs));
    QVERIFY(connection.refreshedSinceConnected());
    // The first refresh sets the flag and signals its change once.
    QCOMPARE(savable.count(), 1);
    // The first argument of refreshed is the device record being refreshed.
    QCOMPARE(refreshed.first().at(0).value<kes::DeviceInfo *>(), device);
    const kes::Item *position = model->itemsByName.value(QStringLiteral("Present Position"));
    QCOMPARE(position->value, 1234);
    QCOMPARE(device->decimalCells.value(position->address)->text().trimmed(),
             QStringLiteral("1234"));
    // The third argument must not decrease between refreshes; waiting for more than two makes the
    // comparison span separate refreshes.
    const qint64 first = refreshed.first().at(2).toLongLong();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > 2, waitMs);
    QVERIFY(refreshed.last().at(2).toLongLong() >= first);
    connection.stopUpdate();

    QSignalSpy written(&connection, &DeviceConnection::writeCompleted);
    const kes::Item *led = model->itemsByName.value(QStringLiteral("LED"));
    QVERIFY(led);
    // writeCompleted echoes result 0 and then the ID 5, the LED's address and the two 1s passed
    // here, in argument order.
    connection.write(5, led->address, 1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!written.isEmpty(), waitMs);
    const QList<QVariant> done = written.first();
    QCOMPARE(done.at(0).toInt(), 0);
    QCOMPARE(int(done.at(1).value<uchar>()), 5);
    QCOMPARE(int(done.at(2).value<ushort>()), int(led->address));
    QCOMPARE(done.at(3).toInt(), 1);
    QCOMPARE(done.at(4).toUInt(), 1u);

    QSignalSpy disconnected(&connection, &DeviceConnection::disconnected);
    connection.disconnectDevice();
    QVERIFY(disconnected.wait(waitMs));
    QVERIFY(!connection.isConnected());
    QVERIFY(!connection.refreshedSinceConnected());
    // Two changes in all: set by the first refresh and cleared by the disconnect. The further
    // refreshes did not signal again.
    QCOMPARE(savable.count(), 2);
}

void tst_DeviceConnection::refreshDecodesOnlyWhatTheBlockHolds_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<bool>("decoded"); // "Present Position" (address 132, 4 bytes)
    // Present Position occupies bytes 132 to 135, so only a block of at least 136 bytes holds it
    // whole. Shorter or empty blocks must leave the item untouched rather than decode part of it.
    QTest::newRow("whole item") << 136 << true;
    QTest::newRow("block ends inside the item") << 134 << false;
    QTest::newRow("block ends before the item") << 100 << false;
    QTest::newRow("empty block") << 0 << false;
}

void tst_DeviceConnection::refreshDecodesOnlyWhatTheBlockHolds()
{
    QFETCH(int, blockSize);
    QFETCH(bool, decoded);
    DeviceStore store(&m_registry);
    kes::DeviceInfo *device = store.addFound(found("COM1", 5, brisk, kes::protocolVersion2));
    kes::ModelInfo *model = &m_registry[brisk];
    kes::Item *position = model->itemsByName.value(QStringLiteral("Present Position"));
    // -7 marks the item as not decoded: any decode would overwrite it with the block's value.
    position->value = -7;
    QByteArray block(blockSize, '\0');
    // Byte 132 at 42 with the rest zero must decode to 42, so the item's lowest byte comes first.
    if (blockSize >= 136)
        block[132] = char(42);
    // decodeBlock is static and needs no open connection.
    DeviceConnection::decodeBlock(block, device, model);
    QCOMPARE(position->value, decoded ? 42 : -7);
}

void tst_DeviceConnection::failedOrRefusedRefreshKeepsTheShownValues_data()
{
    QTest::addColumn<int>("shortData"); // >= 0: replies carry only this many data bytes
    QTest::addColumn<int>("error");     // the status error byte of every reply
    QTest::addColumn<int>("result");    // of the refresh that must not be shown
    QTest::newRow("short reply") << 2 << 0 << int(kes::ResultShortReply);
    // With shortData at -1 the reply holds the whole table, so a nonzero status error alone must
    // keep it from being decoded, even with result 0.
    QTest::newRow("status reports a request error") << -1 << 0x04 << 0;
    QTest::newRow("refused: data range error, no data") << 0 << 0x04 << 0;
    QTest::newRow("refused: error 8, no data") << 0 << 0x08 << 0;
}

// The device keeps answering, but its answers hold no table: the items and their cells keep
// the values of the last good refresh.
void tst_DeviceConnection::failedOrRefusedRefreshKeepsTheShownValues()
{
    QFETCH(int, shortData);
    QFETCH(int, error);
    QFETCH(int, result);
    kestest::PtyBus bus;
    bus.add("brisk_b20.xml", 5)->setItemValue("Present Position", 1234);
    bus.open();
    DeviceStore store(&m_registry);
    kes::DeviceInfo *device = store.addFound(found(bus.port(), 5, brisk, kes::protocolVersion2));
    kes::ModelInfo *model = &m_registry[brisk];
    const kes::Item *position = model->itemsByName.value(QStringLiteral("Present Position"));
    QVERIFY(device && position);

    DeviceConnection connection;
    QSignalSpy connected(&connection, &DeviceConnection::connected);
    QVERIFY(connection.open(*device));
    QVERIFY(connected.wait(waitMs));
    connection.setRefreshTarget(device, model);
    QSignalSpy refreshed(&connection, &DeviceConnection::refreshed);
    connection.startRefresh(device, 20);
    QVERIFY(refreshed.wait(waitMs));
    QCOMPARE(position->value, 1234);

    // The device sits behind the pty line, so its state is changed inside withBus. The new
    // position 999 must never reach the items.
    bus.line->withBus([&](kestest::SimBus &b) {
        kestest::SimDevice *d = b.device(5);
        d->setItemValue("Present Position", 999);
        d->faults().shortReplyData = shortData;
        d->faults().forcedError = error;
    });
    QSignalSpy completed(&connection, &DeviceConnection::updateCompleted);
    // Only a completion with the row's result and error byte shows that a faulty reply was
    // processed; earlier good completions do not count.
    auto faultSeen = [&] {
        for (const QList<QVariant> &c : qAsConst(completed))
            if (c.at(0).toInt() == result && c.at(4).value<uchar>() == uchar(error))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(faultSeen(), waitMs);
    // After a faulty reply the item and its cell still show 1234, not 999.
    QCOMPARE(position->value, 1234);
    QCOMPARE(device->decimalCells.value(position->address)->text().trimmed(),
             QStringLiteral("1234"));
    connection.stopUpdate();
}

void tst_DeviceConnection::protocolOneRefreshAsksForAtMost200Bytes()
{
    DeviceStore store(&m_registry);
    kes::DeviceInfo *one = store.addFound(found("COM1", 1, arvo, kes::protocolVersion1));
    kes::DeviceInfo *two = store.addFound(found("COM1", 2, brisk, kes::protocolVersion2));
    QVERIFY(one && two);
    // The 1.0 device gets a 250-byte table, more than the 200 bytes its refresh may ask for.
    one->tableSize = 250;
    DeviceConnection connection;
    QSignalSpy asked(&connection, &DeviceConnection::startUpdateRequested);
    connection.startRefresh(one, 30);
    connection.startRefresh(two, 30);
    QCOMPARE(asked.count(), 2);
    // The second argument of startUpdateRequested is the length: 200 for the 1.0 device, the full
    // table for the 2.0 device. The third is the interval.
    QCOMPARE(int(asked.at(0).at(1).value<ushort>()), 200);
    QCOMPARE(int(asked.at(1).at(1).value<ushort>()), int(two->tableSize));
    QCOMPARE(asked.at(1).at(2).toInt(), 30);
}

void tst_DeviceConnection::refreshLengthFollowsProtocolAndTable_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<int>("requested"); // -1: nothing requested
    QTest::newRow("1.0, 250-byte table") << "1.0" << 1 << 250 << 200;
    QTest::newRow("1.0, exactly 200") << "1.0" << 1 << 200 << 200;
    QTest::newRow("1.0, 150-byte table") << "1.0" << 1 << 150 << 150;
    QTest::newRow("2.0, 250-byte table") << "2.0" << 1 << 250 << 250;
    // ID -1 marks a port row and table size 0 a device without a description; neither starts a
    // refresh.
    QTest::newRow("port row (ID -1)") << "2.0" << -1 << 250 << -1;
    QTest::newRow("no description (size 0)") << "2.0" << 3 << 0 << -1;
}

void tst_DeviceConnection::refreshLengthFollowsProtocolAndTable()
{
    QFETCH(QString, protocol);
    QFETCH(int, id);
    QFETCH(int, tableSize);
    QFETCH(int, requested);
    DeviceConnection connection;
    QSignalSpy spy(&connection, &DeviceConnection::startUpdateRequested);
    // A null device asks for nothing.
    connection.startRefresh(nullptr, 100); // no current device
    QCOMPARE(spy.count(), 0);

    kes::DeviceInfo device;
    device.protocolVersion = kes::protocolOf(protocol);
    device.id = id;
    device.tableSize = quint16(tableSize);
    connection.startRefresh(&device, 100);
    if (requested < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        // The ID reaches the signal as a uchar.
        QCOMPARE(int(spy.at(0).at(0).value<uchar>()), id);
        QCOMPARE(int(spy.at(0).at(1).value<ushort>()), requested);
        QCOMPARE(spy.at(0).at(2).toInt(), 100);
    }
}

// One interval for every refresh: the options' default until they set another, which also
// reaches a refresh that is running.
void tst_DeviceConnection::refreshRunsAtTheIntervalTheOptionsSet()
{
    kes::DeviceInfo device;
    device.protocolVersion = kes::Protocol::Version2;
    device.id = 1;
    device.tableSize = 100;
    DeviceConnection connection;
    QSignalSpy started(&connection, &DeviceConnection::startUpdateRequested);
    QSignalSpy changed(&connection, &DeviceConnection::setUpdateIntervalRequested);
    // Until the options set another, the interval is DevelopOption's default readInterval.
    QCOMPARE(connection.refreshInterval(), kes::DevelopOption().readInterval);
    // Without an interval argument, startRefresh uses refreshInterval.
    connection.startRefresh(&device);
    // Changing the interval emits setUpdateIntervalRequested once with the new value, and later
    // refreshes start at 35.
    connection.setRefreshInterval(35);
    connection.startRefresh(&device);
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.at(0).at(2).toInt(), kes::DevelopOption().readInterval);
    QCOMPARE(started.at(1).at(2).toInt(), 35);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 35);
}

void tst_DeviceConnection::graphReadsFollowSpeedModeAndBlock_data()
{
    QTest::addColumn<bool>("speedMode");
    QTest::addColumn<int>("readLength");
    QTest::addColumn<QString>("requests");
    // Each expected string lists the signals in order: 'update id:length@interval' for a refresh,
    // 'stop' for stopping it, 'graph id:address+length@interval' for graph reads.
    QTest::newRow("refresh sampled") << false << 6 << "update 1:100@20";
    // Speed mode with a block stops the refresh and reads only the 6 bytes at 64 at the graph's 20
    // ms. Otherwise the graph samples the full 100-byte refresh, which then runs at 20.
    QTest::newRow("speed mode reads the block") << true << 6 << "stop, graph 1:64+6@20";
    QTest::newRow("speed mode without a block samples the refresh")
        << true << 0 << "update 1:100@20";
}

void tst_DeviceConnection::graphReadsFollowSpeedModeAndBlock()
{
    QFETCH(bool, speedMode);
    QFETCH(int, readLength);
    QFETCH(QString, requests);
    kes::DeviceInfo device;
    device.protocolVersion = kes::Protocol::Version2;
    device.id = 1;
    device.tableSize = 100;
    kes::GraphOption graph;
    graph.speedMode = speedMode;
    graph.interval = 20;
    graph.readAddress = 64;
    graph.readLength = readLength;
    DeviceConnection connection;
    QStringList seen;
    connect(&connection, &DeviceConnection::startUpdateRequested, this,
            [&](uchar id, ushort length, int interval) {
                seen << QStringLiteral("update %1:%2@%3").arg(id).arg(length).arg(interval);
            });
    connect(&connection, &DeviceConnection::stopUpdateRequested, this, [&] { seen << "stop"; });
    connect(&connection, &DeviceConnection::startGraphRequested, this,
            [&](uchar id, ushort address, ushort length, int interval) {
                seen << QStringLiteral("graph %1:%2+%3@%4")
                            .arg(id)
                            .arg(address)
                            .arg(length)
                            .arg(interval);
            });
    connect(&connection, &DeviceConnection::stopGraphRequested, this,
            [&] { seen << "stop graph"; });
    connection.startGraphReads(&device, graph);
    QCOMPARE(seen.join(", "), requests);
    // Stopping the graph ends its reads before the refresh comes back at its own interval.
    seen.clear();
    connection.stopGraphReads(&device);
    // In every row, stopping graph reads also restarts the refresh at the default interval, not at
    // the graph's 20.
    QCOMPARE(seen, QStringList(
                       {"stop graph",
                        QStringLiteral("update 1:100@%1").arg(kes::DevelopOption().readInterval)}));
}

void tst_DeviceConnection::retiredTransportGoesWithItsThread()
{
    kestest::PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    DeviceStore store(&m_registry);
    kes::DeviceInfo *device = store.addFound(found(bus.port(), 5, brisk, kes::protocolVersion2));
    DeviceConnection connection;
    QSignalSpy connected(&connection, &DeviceConnection::connected);
    QVERIFY(connection.open(*device));
    QVERIFY(connected.wait(waitMs));
    // The QPointer becomes null once the old transport is deleted, which shows that its thread
    // ended and took it along.
    QPointer<KesComm> old = connection.transport();
    QThread *oldThread = old->thread();
    QVERIFY(oldThread->isRunning());
    // Opening again while connected retires the running transport and makes a new one.
    QVERIFY(connection.open(*device));
    QVERIFY(connection.transport() != old.data());
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), waitMs);
    QVERIFY(connected.wait(waitMs));
    // retire drops the current transport and leaves the connection closed.
    connection.retire();
    QVERIFY(!connection.transport());
    QVERIFY(!connection.isOpen());
}

// On a busy machine the old worker may still be inside an exchange when the hand-over's wait
// ends; it closes its port, and reports so, only after the next transport has connected.
void tst_DeviceConnection::lateReportOfARetiredTransportLeavesTheNextConnected()
{
    kestest::PtyBus first;
    first.add("brisk_b20.xml", 5);
    first.open();
    kestest::PtyBus second;
    second.add("brisk_b20.xml", 6);
    second.open();
    DeviceStore store(&m_registry);
    kes::DeviceInfo *a = store.addFound(found(first.port(), 5, brisk, kes::protocolVersion2));
    kes::DeviceInfo *b = store.addFound(found(second.port(), 6, brisk, kes::protocolVersion2));
    DeviceConnection connection;
    QSignalSpy connected(&connection, &DeviceConnection::connected);
    QSignalSpy disconnected(&connection, &DeviceConnection::disconnected);
    QVERIFY(connection.open(*a));
    QVERIFY(connected.wait(waitMs));
    QPointer<KesComm> old = connection.transport();

    // The old worker is held inside a call until the next transport has connected.
    QSemaphore entered;
    QSemaphore hold;
    // Releases hold when the test returns, including after a failed check, so the held worker
    // thread can finish instead of blocking forever.
    struct Release
    {
        QSemaphore &hold;
        ~Release() { hold.release(); }
    } release{hold};
    // The lambda runs on the old transport's thread. It signals that it has entered, then blocks
    // until hold is released, so the worker is busy when the next open begins.
    QMetaObject::invokeMethod(
        old.data(),
        [&entered, &hold] {
            entered.release();
            hold.acquire();
        },
        Qt::QueuedConnection);
    // The second open starts only once the worker is known to be blocked inside the call.
    QVERIFY(entered.tryAcquire(1, waitMs));
    QVERIFY(connection.open(*b));
    // Right after open, the new transport has not connected yet.
    QVERIFY(!connection.isConnected());
    QVERIFY(connected.wait(waitMs));
    QCOMPARE(disconnected.count(), 1); // the end of the first connection, reported once

    hold.release();
    // Releasing the worker lets its thread finish and delete the old transport.
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), waitMs);
    // the old transport's report of its closed port, posted as it was deleted
    QCoreApplication::sendPostedEvents(&connection, QEvent::MetaCall);
    // The late report of the old transport must neither mark the new connection closed nor emit a
    // second disconnected.
    QVERIFY(connection.isConnected());
    QCOMPARE(disconnected.count(), 1);
    // The current transport is the one opened on the second bus.
    QCOMPARE(connection.transport()->portName(), second.port());
}

void tst_DeviceConnection::factoryReplacesTheTransport()
{
    DeviceConnection connection;
    int made = 0;
    // The factory takes the place of createTransport; returning null makes open fail and leaves no
    // transport.
    connection.setTransportFactory([&made](const kes::DeviceInfo &) -> KesComm * {
        ++made;
        return nullptr;
    });
    kes::DeviceInfo device =
        found(QStringLiteral("/dev/kes-none"), 1, brisk, kes::protocolVersion2);
    QVERIFY(!connection.open(device));
    QCOMPARE(made, 1);
    QVERIFY(!connection.hasTransport());
    connection.setTransportFactory(nullptr); // back to the transports by connection type
    // Type 7 has no transport class, and the cleared factory is not called again, so made stays at
    // 1.
    device.connectionType = 7;
    QVERIFY(!connection.open(device));
    QCOMPARE(made, 1);
}

QTEST_MAIN(tst_DeviceConnection)
#include "tst_deviceconnection.moc"
