/*
 * Tests for KesTcpClient against a loopback server that plays an Ethernet bridge at ID 252, with a
 * servo at ID 1 on the bus behind it. Each test gets a fresh home, bus, server and client from
 * init. The client is pointed at the server with a 1 Mbps bus rate. The tests inspect the requests
 * the bus received, through withBus, to check when the bridge's rate code is written. They also
 * cover latency floors, loss of the link, queued calls into a worker thread and replies that
 * arrive after their window.
 */
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "comm/kestcpclient.h"
#include "support/simbridgeserver.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simrelaydevices.h"
#include "support/temphome.h"
#include "support/testthread.h"
#include "support/transporttimers.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

using kestest::SimBus;
using kestest::SimDevice;

namespace {

// Writes of one byte to address 8 of the bridge: the bus rate code.
int bridgeRateWrites(SimBus &bus)
{
    // Counts the requests that have ID 252 at offset 4, instruction 0x03 at offset 7, and address
    // 8 spread over offsets 8 and 9. The size check keeps all of these offsets in range.
    int n = 0;
    for (const QByteArray &request : bus.requests()) {
        n += request.size() > 10 && uchar(request.at(4)) == 252 && uchar(request.at(7)) == 0x03 &&
                     uchar(request.at(8)) == 8 && uchar(request.at(9)) == 0
                 ? 1
                 : 0;
    }
    return n;
}

int instructionsTo(SimBus &bus, int id, uchar instruction)
{
    // Counts requests by ID at offset 4 and instruction at offset 7. The comparison result adds 1
    // or 0.
    int n = 0;
    for (const QByteArray &request : bus.requests())
        n +=
            request.size() > 7 && uchar(request.at(4)) == id && uchar(request.at(7)) == instruction;
    return n;
}

} // namespace

// The TCP transport against a loopback server playing the Ethernet bridge.
class tst_KesTcpClient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectToBridgeItselfWritesNoRate();
    void connectToDeviceSetsBusRateFirst();
    void setBaudrateWritesCodeOrForgetsRate_data();
    void setBaudrateWritesCodeOrForgetsRate();
    void latencyHasNetworkFloor_data();
    void latencyHasNetworkFloor();
    void refreshAfterCloseRewritesBusRate();
    void refreshOfBridgeNeverWritesRate();
    void multiGraphReadUsesPlainBulkReadEvenWhenFast();
    void serverClosingLinkReportsLoss();
    void refusedPortFailsOpen();
    void queuedRequestsInWorkerThread();
    void lateReplyThroughTheBridgeIsNeverTakenForALaterRead_data();
    void lateReplyThroughTheBridgeIsNeverTakenForALaterRead();

private:
    // These are rebuilt for every test by init and released by cleanup, so no state carries over
    // between tests.
    std::unique_ptr<kestest::TempHome> m_home;
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<kestest::SimBridgeServer> m_server;
    std::unique_ptr<KesTcpClient> m_client;
};

void tst_KesTcpClient::init()
{
    m_home = std::make_unique<kestest::TempHome>();
    m_bus = std::make_unique<SimBus>();
    // The bridge answers at 252 and the servo at 1. Both must exist before the server is built
    // around the bridge.
    SimDevice *bridge = m_bus->addDevice(kestest::simEthernetBridgeDescription(), 252);
    SimDevice *servo = m_bus->addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    QVERIFY(bridge && servo);
    servo->setValue(8, 1, 3); // the servo's bus runs at 1 Mbps
    // The server is given a raw pointer to the bus, so the bus must outlive it.
    m_server = std::make_unique<kestest::SimBridgeServer>(m_bus.get(), bridge);
    QVERIFY(m_server->isListening());
    m_client = std::make_unique<KesTcpClient>();
    m_client->setParameter(KesComm::IpAddress, m_server->address());
    m_client->setParameter(KesComm::TcpPort, m_server->port());
    m_client->setParameter(KesComm::BaudRate, 1000000);
    // Generous reply windows: the suite runs in parallel under the sanitizers.
    m_client->setNetworkDelay(200);
}

void tst_KesTcpClient::cleanup()
{
    // Reset in this order: the client drops its link before the server goes, and the server goes
    // before the bus it points into.
    m_client.reset();
    m_server.reset();
    m_bus.reset();
    m_home.reset();
}

void tst_KesTcpClient::connectToBridgeItselfWritesNoRate()
{
    QSignalSpy state(m_client.get(), &KesComm::stateChanged);
    QVERIFY(m_client->connectDevice(252));
    QVERIFY(m_client->isOpen());
    // Connecting emits exactly one state change.
    QCOMPARE(state.count(), 1);
    // -1 means no bus rate is known or has been written. Talking to the bridge itself writes none.
    QCOMPARE(m_client->bridgeBaudrate(), -1);
    m_server->withBus([](SimBus &bus) {
        QCOMPARE(bridgeRateWrites(bus), 0);
        QVERIFY(instructionsTo(bus, 252, 0x01) >= 1);
    });
}

void tst_KesTcpClient::connectToDeviceSetsBusRateFirst()
{
    QVERIFY(m_client->connectDevice(1));
    // Connecting to a device behind the bridge first writes the bus rate. 1000000 is stored as
    // code 3 in the bridge's address 8.
    QCOMPARE(m_client->bridgeBaudrate(), 1000000);
    m_server->withBus([](SimBus &bus) {
        QCOMPARE(bridgeRateWrites(bus), 1);
        QCOMPARE(int(bus.device(252)->value(8, 1)), 3);
        QVERIFY(instructionsTo(bus, 1, 0x01) >= 1);
    });
}

void tst_KesTcpClient::setBaudrateWritesCodeOrForgetsRate_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

// Opening the link alone does not write a rate. setBaudrate then writes the code and remembers the
// rate only if the bridge accepts it.
void tst_KesTcpClient::setBaudrateWritesCodeOrForgetsRate()
{
    QFETCH(bool, refuse);
    QVERIFY(m_client->open(m_server->address(), m_server->port()));
    QVERIFY(m_client->setBaudrate(57600));
    QCOMPARE(m_client->bridgeBaudrate(), 57600);
    m_server->withBus(
        [&](SimBus &bus) { bus.device(252)->faults().forcedError = refuse ? 7 : -1; });
    QCOMPARE(m_client->setBaudrate(1000000), !refuse);
    // After a refusal the rate is forgotten (-1) rather than kept at 57600. The next connection to
    // a device therefore writes it again.
    QCOMPARE(m_client->bridgeBaudrate(), refuse ? -1 : 1000000);
    QVERIFY(m_client->isOpen()); // the link stays up either way
    if (!refuse) {
        QCOMPARE(m_client->currentProtocol()->baudrate(), 1000000);
        m_server->withBus([](SimBus &bus) { QCOMPARE(int(bus.device(252)->value(8, 1)), 3); });
    }
}

void tst_KesTcpClient::latencyHasNetworkFloor_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("latency");
    // Under version 2 the latency has a floor of 50 ms: a delay of 20 becomes 50, while 80 stays
    // 80. Under the default protocol the delay is used as it is.
    QTest::newRow("short delay") << 20 << 50;
    QTest::newRow("long delay") << 80 << 80;
}

void tst_KesTcpClient::latencyHasNetworkFloor()
{
    QFETCH(int, delay);
    QFETCH(int, latency);
    m_client->setNetworkDelay(delay);
    QCOMPARE(m_client->currentProtocol()->latency(), delay);
    m_client->setProtocolVersion(kes::Protocol::Version2);
    QCOMPARE(m_client->currentProtocol()->latency(), latency);
}

void tst_KesTcpClient::refreshAfterCloseRewritesBusRate()
{
    QVERIFY(m_client->connectDevice(1));
    m_client->close();
    // Closing forgets the bus rate.
    QCOMPARE(m_client->bridgeBaudrate(), -1);
    // Clears the requests from the first connection, so only those from the refresh are counted.
    m_server->withBus([](SimBus &bus) { bus.clearRequests(); });
    m_client->setClock([] { return qint64(4242); }); // the graph's monotonic time
    QSignalSpy update(m_client.get(), &KesComm::updateCompleted);
    QCOMPARE(m_client->updateRead(1, 64), 0);
    QCOMPARE(update.count(), 1);
    // Argument 5 of updateCompleted is the time from the injected clock. Argument 3 is the bytes
    // read from the device's table.
    QCOMPARE(update.at(0).at(5).toLongLong(), 4242LL);
    const QByteArray table =
        m_server->withBus([](SimBus &bus) { return bus.device(1)->table().left(64); });
    QCOMPARE(update.at(0).at(3).toByteArray(), table);
    m_server->withBus([](SimBus &bus) {
        QCOMPARE(bridgeRateWrites(bus), 1);
        QVERIFY(!bus.requests().isEmpty());
        // The refresh reconnects and sends the rate write to the bridge before any request to the
        // servo.
        QCOMPARE(uchar(bus.requests().first().at(4)), uchar(252)); // the rate comes first
    });
}

void tst_KesTcpClient::refreshOfBridgeNeverWritesRate()
{
    QVERIFY(m_client->open(m_server->address(), m_server->port()));
    // Refreshing and graphing the bridge itself never writes a rate, not even on the first request
    // after open.
    QCOMPARE(m_client->updateRead(252, 26), 0);
    QCOMPARE(m_client->graphRead(252, 8, 1), 0);
    m_server->withBus([](SimBus &bus) { QCOMPARE(bridgeRateWrites(bus), 0); });
}

void tst_KesTcpClient::multiGraphReadUsesPlainBulkReadEvenWhenFast()
{
    QVERIFY(m_client->connectDevice(1));
    kes::MultiGraphReadParams params;
    params.insert(1, {1, 132, 0, 4});
    // Starts with fast reads requested, then stops at once. Only the single multiGraphRead below
    // is then counted.
    m_client->startMultiGraph(params, 1000, true);
    m_client->stopMultiGraph();
    QSignalSpy done(m_client.get(), &KesComm::multiGraphReadCompleted);
    QCOMPARE(m_client->multiGraphRead({}), 0);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(1).value<kes::MultiGraphReadResults>().size(), 1);
    m_server->withBus([](SimBus &bus) {
        // The read goes to ID 254 as one plain bulk read (0x92), with no request using 0x9A.
        QCOMPARE(instructionsTo(bus, 254, 0x92), 1);
        QCOMPARE(instructionsTo(bus, 254, 0x9A), 0);
    });
}

void tst_KesTcpClient::serverClosingLinkReportsLoss()
{
    QVERIFY(m_client->connectDevice(1));
    QSignalSpy closed(m_client.get(), &KesComm::closed);
    QSignalSpy state(m_client.get(), &KesComm::stateChanged);
    m_client->startUpdate(1, 64, 50);
    m_server->dropClients();
    // Loss is detected asynchronously, so the count is polled until it reaches one.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).value<KesComm::State>(), KesComm::Disconnected);
    QVERIFY(!m_client->isOpen());
    // The refresh timer stopped with the link: nothing reconnects by itself.
    QCoreApplication::processEvents();
    // Pending events are processed first, so a timer that was still running would have had a
    // chance to fire.
    QVERIFY(kestest::transportTimersStopped(*m_client));
    // One accepted connection shows the client did not reconnect after the drop.
    QCOMPARE(m_server->acceptedCount(), 1);
}

void tst_KesTcpClient::refusedPortFailsOpen()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The port is noted and then closed again when
        // the scope ends.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed again: nobody listens there now
    QSignalSpy failed(m_client.get(), &KesComm::openFailed);
    QSignalSpy opened(m_client.get(), &KesComm::openSucceed);
    QVERIFY(!m_client->open(QStringLiteral("127.0.0.1"), port));
    QCOMPARE(failed.count(), 1);
    // Argument 1 of openFailed is the port that failed.
    QCOMPARE(failed.at(0).at(1).toInt(), int(port));
    QCOMPARE(opened.count(), 0);
    QVERIFY(!m_client->isOpen());
}

void tst_KesTcpClient::queuedRequestsInWorkerThread()
{
    // Ownership moves to the thread: deleteLater runs when the thread finishes, so the unique_ptr
    // must not delete it again.
    KesTcpClient *client = m_client.release();
    kestest::TestThread thread;
    client->moveToThread(&thread);
    connect(&thread, &QThread::finished, client, &QObject::deleteLater);
    thread.start();
    int updates = 0;
    QVector<int> states;
    QObject receiver;
    connect(client, &KesComm::updateCompleted, &receiver, [&] { ++updates; });
    connect(client, &KesComm::stateChanged, &receiver,
            [&](KesComm::State state) { states.append(state); });
    // Queued calls run in the worker thread. The update every 10 ms starts only after the
    // connection call has run.
    QMetaObject::invokeMethod(client, "connectKes", Qt::QueuedConnection, Q_ARG(uchar, 1));
    QMetaObject::invokeMethod(client, "startUpdate", Qt::QueuedConnection, Q_ARG(uchar, 1),
                              Q_ARG(ushort, 64), Q_ARG(int, 10));
    QElapsedTimer clock;
    clock.start();
    // While updates run in the worker, the getters are called from the main thread. The loop stops
    // after 10 updates or 60 s.
    while (updates < 10 && clock.elapsed() < 60000) {
        (void)client->isOpen();
        (void)client->meanCycleTime();
        QCOMPARE(client->protocolVersion(), kes::Protocol::Version2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QVERIFY(updates >= 10);
    QVERIFY(client->isOpen());
    m_server->dropClients();
    // Exactly one Connected and then one Disconnected are expected, with no reconnect in between.
    QTRY_COMPARE(states, (QVector<int>{KesComm::Connected, KesComm::Disconnected}));
    // quit ends the thread's loop, and the finished signal then deletes the client.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

void tst_KesTcpClient::lateReplyThroughTheBridgeIsNeverTakenForALaterRead_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::newRow("2.0") << "2.0";
    QTest::newRow("1.0") << "1.0";
}

// One reply comes after its window; the device answers the next requests only after it.
void tst_KesTcpClient::lateReplyThroughTheBridgeIsNeverTakenForALaterRead()
{
    QFETCH(QString, protocol);
    // Version 1.0 is tested against a second device at ID 2, added below. Version 2.0 uses the
    // servo at ID 1.
    const int id = protocol == QLatin1String("1.0") ? 2 : 1;
    if (id == 2) {
        m_server->withBus([](SimBus &bus) {
            bus.addDevice(SimBus::fixture("sim-kx10.xml"), 2)->setValue(4, 1, 1); // 1 Mbps
        });
    }
    QVERIFY(m_client->connectDevice(1));
    m_client->setProtocolVersion(kes::protocolOf(protocol));
    // A settling time far above the lateness, so that a loaded machine cannot outrun it.
    m_client->protocol1()->setLateReplyGraceMs(3000);
    m_client->protocol2()->setLateReplyGraceMs(3000);
    // Header sizes as used here: 6 for version 1.0, 11 for 2.0. Adding 4 data bytes gives the
    // length of the reply whose window is computed.
    const int header = id == 2 ? 6 : 11;
    const int windowMs = m_client->currentProtocol()->packetTimeout(header + 4);
    m_server->withBus([&](SimBus &bus) {
        SimDevice *d = bus.device(id);
        d->setValue(20, 4, 703710);
        d->setValue(24, 4, 1060);
        d->setValue(28, 4, 0x1234567);
        // Each reply is delayed 40 ms past that window.
        d->faults().lateReplyUs = (windowMs + 40) * 1000;
    });
    int value = -1;
    uchar error = 0;
    const int first = m_client->read4Byte(uchar(id), 20, value, error);
    // The late first reply may still be taken in time on a slow machine, but only with its own
    // value.
    QVERIFY2(first == kes::ResultTimeout || (first == 0 && value == 703710),
             qPrintable(QString::number(first)));
    value = -1;
    // The second read may fail while the late reply settles. If it succeeds, it must not carry the
    // first read's 703710.
    if (m_client->read4Byte(uchar(id), 24, value, error) == 0)
        QCOMPARE(value, 1060);
    // After the grace time, the third read must get its own reply.
    QCOMPARE(m_client->read4Byte(uchar(id), 28, value, error), 0);
    QCOMPARE(value, 0x1234567);
}

QTEST_GUILESS_MAIN(tst_KesTcpClient)
#include "tst_kestcpclient.moc"
