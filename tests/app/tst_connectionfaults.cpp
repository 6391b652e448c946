// The connection under a misbehaving bus: replies that stop for several refreshes, corrupt check
// bytes, noise on the line, a line that goes away while polling. The program keeps running,
// the failures arrive as results, the refresh recovers when the device answers again, and
// nothing is written that the user did not ask for.
#include "app/configfile.h"
#include "connectionrig.h"
#include "freshhome.h"
#include "support/simbridgeserver.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
// Every QTRY wait in this file uses this bound, so each phase of each test gets the same
// allowance.
constexpr int waitMs = kestest::deviceWaitMs;
// an outage lasts until this many refreshes have failed in it, however slow the machine
constexpr int failedRefreshes = 3;

// Results of the refresh as the user-interface thread receives them.
struct RefreshResults
{
    // Each updateCompleted result code in arrival order; tests clear it between phases so that
    // recovered() judges only what arrived after the fault was seen.
    QList<int> results;
    // Uses the window as the connection's context, so the lambda goes away with it; only the first
    // signal argument is kept. Must be called before any wait that reads results.
    void watch(MainWindow &w)
    {
        QObject::connect(
            w.transport(), &KesComm::updateCompleted, &w,
            [this](int result, uchar, ushort, QByteArray, uchar, qlonglong) { results << result; });
    }
    // True only when something has arrived and the newest code is 0: {-3001, -3001, 0} counts as
    // recovered, {0, -3001} does not, and an empty list does not.
    bool recovered() const { return !results.isEmpty() && results.last() == 0; }
};
} // namespace

class tst_ConnectionFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void serialRefreshSurvivesFaults_data();
    void serialRefreshSurvivesFaults();
    void modbusRefreshRecoversAfterSilence();
    void closedLineWhilePollingDisconnects();
    void droppedBridgeLinkWhilePollingDisconnects();
};

void tst_ConnectionFaults::init()
{
    // Each test starts without a saved configuration file, so settings stored by an earlier test
    // do not shape this one's connection.
    QFile::remove(ConfigFile::defaultPath());
}

void tst_ConnectionFaults::serialRefreshSurvivesFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("reported");
    // fault picks which SimFaults field the test sets, and reported is the result expected while
    // it lasts; the noise row expects 0 because the refresh still succeeds through the noise.
    QTest::newRow("replies dropped for several refreshes") << 0 << -3001;
    QTest::newRow("corrupt CRCs") << 1 << -3002;
    QTest::newRow("noise before replies") << 2 << 0;
}

void tst_ConnectionFaults::serialRefreshSurvivesFaults()
{
    QFETCH(int, fault);
    QFETCH(int, reported);
    PtyBus bus;
    kestest::SimDevice *sim = bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);
    RefreshResults refresh;
    refresh.watch(w);
    // A first successful refresh must arrive before any fault is set, so later failures cannot be
    // confused with a connection that never worked.
    QTRY_VERIFY_WITH_TIMEOUT(refresh.recovered(), waitMs);

    bus.line->withBus([sim, fault](kestest::SimBus &) {
        kestest::SimFaults &f = sim->faults();
        // dropReplies is made far larger than the replies that fit in waitMs, so this silence ends
        // only when the test clears it; the other two faults stay in place until the end.
        if (fault == 0)
            f.dropReplies = 1000000;
        else if (fault == 1)
            f.corruptReplies = 5;
        else
            f.noiseBefore = QByteArray::fromHex("00ff13fffd");
    });
    if (fault == 0) {
        // Waiting for failedRefreshes failures, not one, proves the outage spans several refreshes
        // before replies are let through again.
        QTRY_VERIFY_WITH_TIMEOUT(refresh.results.count(reported) >= failedRefreshes, waitMs);
        bus.line->withBus([sim](kestest::SimBus &) { sim->faults().dropReplies = 0; });
    }
    // For faults 1 and 2 this is the only check that the fault was seen; for noise, reported is 0,
    // so any successful refresh satisfies it.
    QTRY_VERIFY_WITH_TIMEOUT(refresh.results.contains(reported), waitMs);
    // Clearing here means recovered() needs a success that came after the fault, not the baseline
    // from before it.
    refresh.results.clear();
    QTRY_VERIFY_WITH_TIMEOUT(refresh.recovered(), waitMs);
    bus.line->withBus([sim](kestest::SimBus &) { sim->faults() = kestest::SimFaults(); });
    QVERIFY(w.isConnected());
    QCOMPARE(bus.requests2(0x03), QStringList()); // nothing written
}

void tst_ConnectionFaults::modbusRefreshRecoversAfterSilence()
{
    PtyBus line;
    MainWindow w;
    QByteArray table(w.registry().value(3130).tableSize + 2, '\0');
    // The zero-filled table starts with the model number 3130 low byte first: 3130 is 0x0C3A, so
    // byte 0 is 0x3A and byte 1 is 0x0C.
    table[0] = char(3130 & 0xFF);
    table[1] = char(3130 >> 8);
    kestest::SimDevice *drive = line.addRegisters(table, 4);
    line.open();
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(2, line.port(), 57600, 4, 3130, kes::Protocol::Modbus));
    w.onDeviceSelectionChanged(3130, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs);
    RefreshResults refresh;
    refresh.watch(w);
    QTRY_VERIFY_WITH_TIMEOUT(refresh.recovered(), waitMs);

    kestest::SimModbusFault silence;
    silence.kind = kestest::SimModbusFault::NoReply;
    silence.count = -1;
    line.addModbusFault(drive, silence);
    // The silence is ended only by clearModbusFaults below, after at least failedRefreshes results
    // of -3001 have been seen.
    QTRY_VERIFY_WITH_TIMEOUT(refresh.results.count(-3001) >= failedRefreshes, waitMs);
    line.clearModbusFaults(drive);
    refresh.results.clear();
    QTRY_VERIFY_WITH_TIMEOUT(refresh.recovered(), waitMs);
    // Checks every request the drive logged, including those from connecting and from the outage.
    for (const kestest::SimModbusRequest &request : line.modbusRequests())
        QCOMPARE(int(request.function), 3); // reads only
}

void tst_ConnectionFaults::closedLineWhilePollingDisconnects()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);

    // The line closes under a polling connection; the window must notice by itself, toast "
    // Disconnected", turn Start off and keep the second toolbar action usable.
    bus.line->closeMaster();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected(), waitMs);
    QTRY_VERIFY(kestest::toastTexts(w).last().endsWith(" Disconnected"));
    QVERIFY(!w.findChild<QAction *>("actionStart")->isEnabled());
    QVERIFY(w.toolBarActions().at(1)->isEnabled());

    // Connecting again reports the missing line and leaves the window usable.
    w.toolBarActions().at(1)->trigger();
    // The line stays closed, so Connect ends in " Connection failed" while the window stays
    // enabled.
    QTRY_VERIFY_WITH_TIMEOUT(kestest::toastTexts(w).last().endsWith(" Connection failed"), waitMs);
    QVERIFY(!w.isConnected());
    QVERIFY(w.isEnabled());
}

void tst_ConnectionFaults::droppedBridgeLinkWhilePollingDisconnects()
{
    PtyBus bus;
    kestest::SimDevice *vantrel = bus.add("vantrel_e1.xml", 252);
    vantrel->setItemValue("Baud Rate (Bus)", 1);
    bus.add("brisk_b20.xml", 5);
    // The servo at 5 is reached through the bridge server over TCP, at the bridge's address and
    // port, so foundDevice gets no port name.
    kestest::SimBridgeServer bridge(bus.bus.get(), vantrel);
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo found = foundDevice(1, QString(), 57600, 5, 2120, kes::Protocol::Version2);
    found.ipAddress = bridge.address();
    found.tcpPort = bridge.port();
    kes::DeviceInfo *device = tree.add(found);
    w.onDeviceSelectionChanged(2120, device);
    QTRY_VERIFY2_WITH_TIMEOUT(w.isConnected(), qPrintable(kestest::toastTexts(w).join(" | ")),
                              waitMs);
    // Only the clients are dropped and the server stays up, which is why Connect below succeeds
    // again.
    bridge.dropClients();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected(), waitMs);
    // The bridge is back: Connect reaches the device again.
    w.toolBarActions().at(1)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ConnectionFaults)
#include "tst_connectionfaults.moc"
