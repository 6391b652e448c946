/*
 * Checks the timing and bookkeeping that KesComm shares across transports, through a
 * KesProtocolComm subclass with no medium. CountingComm answers each transport call with a fixed
 * value and counts the periodic reads that each timer slot asks for, so a test sees only whether a
 * tick read. Each timing test installs a clock lambda over a local variable and starts one timer
 * kind to set its interval. It then fires that timer's slot by name and moves the variable between
 * ticks, which makes the lateness rule exact to the millisecond.
 */
#include "comm/kesprotocolcomm.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A transport without a medium: it counts the periodic reads it is asked for.
class CountingComm : public KesProtocolComm
{
public:
    // Read counters, one per timer kind. The overrides below raise them, and the reads helper
    // picks one back out.
    int updateReads = 0;
    int graphReads = 0;
    int multiGraphReads = 0;
    // Returned by connectDevice. It stays false, so connectKes fails in the connection test.
    bool connectResult = false;

    using KesComm::setBusy;
    // Exposes the list that startMultiGraph builds, so that the order of its entries and its
    // clearing can be checked.
    QVector<KesProtocol::BulkReadEntry> bulkReadList() const { return m_bulkReadList; }

    bool isOpen() override { return false; }
    bool setBaudrate(int) override { return true; }
    bool open(QString, int) override { return true; }
    void close() override {}
    bool connectDevice(uchar) override { return connectResult; }
    void disconnectDevice() override {}
    // Calls updateCycleTime so that each counted refresh read also records an interval against the
    // test clock. The comma operator then returns 0 after the count is raised.
    int updateRead(uchar, ushort) override
    {
        updateCycleTime();
        return ++updateReads, 0;
    }
    int graphRead(uchar, ushort, ushort) override { return ++graphReads, 0; }
    int multiGraphRead(kes::MultiGraphReadParams) override { return ++multiGraphReads, 0; }
};

// Chooses which of the three timers the helpers drive. The data tables store it as int.
enum TimerKind { Refresh, Graph, MultiGraph };

} // namespace

class tst_KesComm : public QObject
{
    Q_OBJECT
private slots:
    void lateTickIsDropped_data();
    void lateTickIsDropped();
    void tickAfterDroppedTickReadsEvenWhenLate();
    void busyFlagSkipsTicksAndKeepsLateFlag();
    void meanCycleTimeCoversLastHundredIntervals();
    void setParameterStoresKeysAndIgnoresOthers();
    void stateChangedOnlyOnChange();
    void failedConnectOfNeverConnectedTransportEmitsNothing();
    void multiGraphListFollowsDeviceIdOrder();
    void queuedRecordTypesAreRegistered();

private:
    static void tick(CountingComm &comm, TimerKind kind);
    static int reads(const CountingComm &comm, TimerKind kind);
    static void start(CountingComm &comm, TimerKind kind, int interval);
};

// The direct connection runs the slot before invokeMethod returns, so the counters are final by
// the next assertion. A misspelt slot name fails the QVERIFY.
void tst_KesComm::tick(CountingComm &comm, TimerKind kind)
{
    const char *slot = kind == Refresh ? "onUpdateTimer"
                       : kind == Graph ? "onGraphTimer"
                                       : "onMultiGraphTimer";
    QVERIFY(QMetaObject::invokeMethod(&comm, slot, Qt::DirectConnection));
}

int tst_KesComm::reads(const CountingComm &comm, TimerKind kind)
{
    return kind == Refresh ? comm.updateReads
           : kind == Graph ? comm.graphReads
                           : comm.multiGraphReads;
}

// Only the interval varies. The other arguments are fixed, and the multi-graph timer starts with
// empty parameters.
void tst_KesComm::start(CountingComm &comm, TimerKind kind, int interval)
{
    if (kind == Refresh)
        comm.startUpdate(1, 10, interval);
    else if (kind == Graph)
        comm.startGraph(1, 0, 10, interval);
    else
        comm.startMultiGraph(kes::MultiGraphReadParams(), interval, false);
}

// The rows show that the slack is a fixed 10 ms, not a share of the interval: a gap of 110 on an
// interval of 100 reads, and so does 30 on 20.
void tst_KesComm::lateTickIsDropped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("reads");
    // The comparison is strictly greater, so the bound itself still reads.
    QTest::newRow("refresh 110 of 100") << int(Refresh) << 100 << 110 << true;
    QTest::newRow("refresh 111 of 100") << int(Refresh) << 100 << 111 << false;
    QTest::newRow("graph 30 of 20") << int(Graph) << 20 << 30 << true;
    QTest::newRow("graph 31 of 20") << int(Graph) << 20 << 31 << false;
    QTest::newRow("multi-graph 31 of 20") << int(MultiGraph) << 20 << 31 << false;
}

void tst_KesComm::lateTickIsDropped()
{
    QFETCH(int, kind);
    QFETCH(int, interval);
    QFETCH(int, gap);
    QFETCH(bool, reads);
    CountingComm comm;
    qint64 now = 5000;
    // The lambda captures now by reference, so moving now between ticks moves the transport's
    // clock.
    comm.setClock([&now] { return now; });
    start(comm, TimerKind(kind), interval);
    tick(comm, TimerKind(kind));
    QCOMPARE(tst_KesComm::reads(comm, TimerKind(kind)), 1); // the first tick always reads
    now += gap;
    tick(comm, TimerKind(kind));
    QCOMPARE(tst_KesComm::reads(comm, TimerKind(kind)), reads ? 2 : 1);
}

// A dropped tick lets the next tick read however late it is, 300 ms here. A read clears that
// allowance, so the following 300 ms gap is dropped again.
void tst_KesComm::tickAfterDroppedTickReadsEvenWhenLate()
{
    CountingComm comm;
    qint64 now = 5000;
    comm.setClock([&now] { return now; });
    comm.startUpdate(1, 10, 100);
    tick(comm, Refresh);
    now += 111;
    tick(comm, Refresh);
    QCOMPARE(comm.updateReads, 1);
    now += 300;
    tick(comm, Refresh);
    QCOMPARE(comm.updateReads, 2);
    now += 300; // late again after a read: dropped again
    tick(comm, Refresh);
    QCOMPARE(comm.updateReads, 2);
}

// setBusy is the protected KesComm setter that the using declaration exposes. While it is set,
// ticks read nothing, whatever their timing.
void tst_KesComm::busyFlagSkipsTicksAndKeepsLateFlag()
{
    CountingComm comm;
    qint64 now = 5000;
    comm.setClock([&now] { return now; });
    comm.startUpdate(1, 10, 100);
    tick(comm, Refresh);
    now += 111;
    tick(comm, Refresh); // dropped as late: the late flag is set
    comm.setBusy(true);
    now += 100;
    tick(comm, Refresh);
    now += 100;
    tick(comm, Refresh);
    QCOMPARE(comm.updateReads, 1);
    comm.setBusy(false);
    now += 500; // late, but the flag from before the busy time lets it read
    tick(comm, Refresh);
    QCOMPARE(comm.updateReads, 2);
}

// This records 150 intervals: 50 of 5 ms, then 100 of 20 ms. A mean of exactly 20 shows that only
// the last 100 count. Over all of them the mean would be about 15.
void tst_KesComm::meanCycleTimeCoversLastHundredIntervals()
{
    CountingComm comm;
    qint64 now = 5000;
    comm.setClock([&now] { return now; });
    for (int read = 1; read <= 150; ++read) {
        now += read <= 50 ? 5 : 20;
        comm.updateCycleTime();
    }
    QCOMPARE(comm.meanCycleTime(), 20.0);
}

// The worked number for the TCP port is 70000 - 65536 = 4464. Key 8 is still accepted with true,
// yet the serial settings keep 8, 0, 1 and 0.
void tst_KesComm::setParameterStoresKeysAndIgnoresOthers()
{
    CountingComm comm;
    QVERIFY(comm.setParameter(KesComm::PortName, QStringLiteral("/dev/ttyX")));
    QVERIFY(comm.setParameter(KesComm::BaudRate, 1000000));
    QVERIFY(comm.setParameter(KesComm::TcpPort, 70000));
    QVERIFY(comm.setParameter(KesComm::IpAddress, QStringLiteral("10.0.0.2")));
    QVERIFY(comm.setParameter(8, 42));
    QCOMPARE(comm.portName(), QStringLiteral("/dev/ttyX"));
    QCOMPARE(comm.baudrate(), 1000000);
    QCOMPARE(comm.tcpPort(), quint16(4464)); // the low 16 bits of 70000
    QCOMPARE(comm.ipAddress(), QStringLiteral("10.0.0.2"));
    QCOMPARE(comm.dataBits(), 8);
    QCOMPARE(comm.parity(), 0);
    QCOMPARE(comm.stopBits(), 1);
    QCOMPARE(comm.flowControl(), 0);
}

// emitStateChanged emits only when the state differs from the stored one, so the repeated
// Connected adds nothing. The signal carries the new state as KesComm::State.
void tst_KesComm::stateChangedOnlyOnChange()
{
    CountingComm comm;
    QSignalSpy spy(&comm, &KesComm::stateChanged);
    comm.emitStateChanged(KesComm::Connected);
    comm.emitStateChanged(KesComm::Connected);
    QCOMPARE(spy.count(), 1);
    comm.emitStateChanged(KesComm::Disconnected);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<KesComm::State>(), KesComm::Disconnected);
}

// connectDevice returns false here. From the initial state, connectKes then returns false without
// a signal. Once the state is Connected, the same failure emits Disconnected, which makes two
// signals together with the forced Connected.
void tst_KesComm::failedConnectOfNeverConnectedTransportEmitsNothing()
{
    CountingComm comm;
    QSignalSpy spy(&comm, &KesComm::stateChanged);
    QVERIFY(!comm.connectKes(1));
    QCOMPARE(spy.count(), 0);
    comm.emitStateChanged(KesComm::Connected);
    QVERIFY(!comm.connectKes(1)); // a connected transport that fails reports the loss
    QCOMPARE(spy.count(), 2);
    QCOMPARE(comm.state(), KesComm::Disconnected);
}

// Parameters inserted for device 7 and then device 2 come out as 2 and then 7, each entry taking
// its id, address and length from its params. Restarting with empty parameters and false leaves
// the list empty.
void tst_KesComm::multiGraphListFollowsDeviceIdOrder()
{
    CountingComm comm;
    kes::MultiGraphReadParams params;
    params.insert(7, {7, 132, 0, 4});
    params.insert(2, {2, 128, 0, 2});
    comm.startMultiGraph(params, 20, true);
    const QVector<KesProtocol::BulkReadEntry> list = comm.bulkReadList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 2);
    QCOMPARE(list.at(0).address, 128);
    QCOMPARE(list.at(0).length, 2);
    QCOMPARE(list.at(1).id, 7);
    comm.startMultiGraph(kes::MultiGraphReadParams(), 20, false);
    QVERIFY(comm.bulkReadList().isEmpty());
    comm.stopMultiGraph();
}

// No registration function is called in this test, so the names must resolve once a transport has
// been constructed. Queued connections that carry these types need them registered.
void tst_KesComm::queuedRecordTypesAreRegistered()
{
    CountingComm comm;
    for (const char *name :
         {"KesCommState", "KesCommCalibrationParam", "KesCommDumpType", "KesCommAgingDatas",
          "KesCommMultiAgingParams", "MultiGraphReadParams", "MultiGraphReadResults", "PacketItem"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

QTEST_GUILESS_MAIN(tst_KesComm)
#include "tst_kescomm.moc"
