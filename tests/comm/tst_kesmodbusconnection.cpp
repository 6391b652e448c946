/*
 * A Qt Test suite that drives KesModbus, the Modbus RTU transport, against the simulated device
 * and line held by ModbusRig. SimModbusFault entries make the device answer with exceptions,
 * delays or silence. Each test calls the transport, directly or through queued invocations, and
 * checks the signals it emits through QSignalSpy or lambdas, along with the requests the rig
 * logged per function code. Queued calls run from the event loop while a blocking request waits on
 * a delayed reply. This lets the tests check that requests arriving during the wait run only after
 * it.
 */
#include "modbusrig.h"

#include "comm/resultcodes.h"
#include "support/testthread.h"
#include "support/transporttimers.h"

using kestest::SimModbusFault;

// Opening, connecting, losing the port, and the order of requests that meet while one waits.
class tst_KesModbusConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, so the spies and queued calls can carry KesComm::State and kes::Protocol values
    // that are read back with value<>().
    void initTestCase() { KesComm::registerMetaTypes(); }
    void connectOpensPingsAndReportsConnected();
    void pingAnsweredWithExceptionRetriesOnceThenCloses();
    void openOfMissingPortFails();
    void closeStopsTimersAndReportsOnce();
    void lostPortReportsDisconnectedOnceWithoutClosed();
    void refreshTimerReadsTheWholeTable();
    void halfRegisterWritesArrivingTogetherKeepBothBytes();
    void writeArrivingDuringUpdateRunsAfterIt();
    void stopWhileAReplyIsAwaitedEndsInATimeOut();
};

void tst_KesModbusConnection::connectOpensPingsAndReportsConnected()
{
    ModbusRig rig;
    QSignalSpy opened(&rig.modbus, &KesComm::openSucceed);
    QSignalSpy states(&rig.modbus, &KesComm::stateChanged);
    QVERIFY(!rig.modbus.isOpen());
    QVERIFY(rig.modbus.connectKes(rig.id));
    QVERIFY(rig.modbus.isOpen());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), rig.line.port());
    QCOMPARE(opened.at(0).at(1).toInt(), 115200);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).value<KesComm::State>(), KesComm::Connected);

    // a second connect closes first
    QVERIFY(rig.modbus.connectKes(rig.id));
    // A connectKes on an already open transport closes it first, so two more changes follow the
    // first: Disconnected, then Connected, for three in all.
    QCOMPARE(states.count(), 3);
    QCOMPARE(states.at(1).at(0).value<KesComm::State>(), KesComm::Disconnected);
    QCOMPARE(states.at(2).at(0).value<KesComm::State>(), KesComm::Connected);
    QCOMPARE(rig.modbus.transportType(), int(KesComm::ModbusRtu));
}

void tst_KesModbusConnection::pingAnsweredWithExceptionRetriesOnceThenCloses()
{
    ModbusRig rig;
    SimModbusFault fault;
    fault.kind = SimModbusFault::Exception;
    fault.exceptionCode = 4;
    // With count 2, the first ping and its one retry both get exception code 4, so connectKes
    // fails. The count-1 fault added further down fails only the first ping.
    fault.count = 2;
    rig.addFault(fault);
    QSignalSpy closed(&rig.modbus, &KesComm::closed);
    QSignalSpy states(&rig.modbus, &KesComm::stateChanged);
    QList<QPair<int, int>> pauses; // length, pings sent before it
    // The recorder replaces the real wait. Each entry pairs the pause length in ms with the 0x03
    // requests sent so far, so {100, 1} means a single 100 ms pause, taken after the first ping.
    rig.modbus.setPause([&](int ms) { pauses.append({ms, rig.requests(0x03).size()}); });
    QVERIFY(!rig.modbus.connectKes(rig.id));
    // the retry waits before the second ping
    QCOMPARE(pauses, (QList<QPair<int, int>>{{100, 1}}));
    QCOMPARE(rig.requests(0x03).size(), 2);
    // Checked as at least once because the failing connect may report the close more than once.
    QVERIFY(closed.count() >= 1);
    QCOMPARE(states.count(), 0); // never connected, so no change to report
    QVERIFY(!rig.modbus.isOpen());

    // one failed ping is forgiven
    fault.count = 1;
    rig.addFault(fault);
    QVERIFY(rig.modbus.connectKes(rig.id));
}

void tst_KesModbusConnection::openOfMissingPortFails()
{
    kestest::TempHome home;
    KesModbus modbus;
    // The path does not exist, so the open fails, and openFailed carries this name and the 57600
    // rate.
    modbus.setParameter(KesComm::PortName, QStringLiteral("/dev/kes-no-such-port"));
    modbus.setParameter(KesComm::BaudRate, 57600);
    QSignalSpy failed(&modbus, &KesComm::openFailed);
    QVERIFY(!modbus.connectKes(3));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("/dev/kes-no-such-port"));
    QCOMPARE(failed.at(0).at(1).toInt(), 57600);
    QVERIFY(!modbus.isOpen());
}

void tst_KesModbusConnection::closeStopsTimersAndReportsOnce()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.modbus.startUpdate(rig.id, 20, 20);
    QSignalSpy closed(&rig.modbus, &KesComm::closed);
    QSignalSpy states(&rig.modbus, &KesComm::stateChanged);
    QSignalSpy aging(&rig.modbus, &KesComm::agingStopped);
    QSignalSpy updates(&rig.modbus, &KesComm::updateCompleted);
    // At least one refresh has completed, so the refresh timer is running when the disconnect
    // comes.
    QTRY_VERIFY(updates.count() > 0);
    rig.modbus.disconnectKes();
    // A local disconnect reports each of closed, stateChanged and agingStopped exactly once.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(states.count(), 1);
    QCOMPARE(aging.count(), 1);
    QVERIFY(!rig.modbus.isOpen());
    QVERIFY(kestest::transportTimersStopped(rig.modbus));
}

void tst_KesModbusConnection::lostPortReportsDisconnectedOnceWithoutClosed()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.modbus.startUpdate(rig.id, 20, 20);
    rig.modbus.startGraph(rig.id, 0, 4, 20);
    QSignalSpy closed(&rig.modbus, &KesComm::closed);
    QSignalSpy states(&rig.modbus, &KesComm::stateChanged);
    QSignalSpy updates(&rig.modbus, &KesComm::updateCompleted);
    QTRY_VERIFY(updates.count() > 0);
    // The far end drops the line. This is reported only as a state change to Disconnected, never
    // as closed.
    rig.hangUp();
    QTRY_COMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).value<KesComm::State>(), KesComm::Disconnected);
    QVERIFY(!rig.modbus.isOpen());
    // Once the client is let go it reports no more errors: nothing can follow.
    auto *client = rig.modbus.findChild<QModbusClient *>();
    QVERIFY(client);
    // Waits until the client itself is unconnected, then flushes queued events, so any late error
    // it raised would show up as a second state change.
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), QModbusDevice::UnconnectedState,
                              ModbusRig::drainCeilingMs);
    QCoreApplication::processEvents();
    QCOMPARE(states.count(), 1);
    QCOMPARE(closed.count(), 0);
    QVERIFY(kestest::transportTimersStopped(rig.modbus)); // the refresh and the graph both
}

void tst_KesModbusConnection::refreshTimerReadsTheWholeTable()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    QSignalSpy updates(&rig.modbus, &KesComm::updateCompleted);
    rig.modbus.startUpdate(rig.id, 300, 50);
    QTRY_VERIFY(updates.count() >= 2);
    rig.modbus.stopUpdate();
    // For each update, the first argument is the result (0 on success) and the fourth the data, as
    // long as the 300 bytes asked of startUpdate.
    for (const auto &update : updates) {
        QCOMPARE(update.at(0).toInt(), 0);
        QCOMPARE(update.at(3).toByteArray().size(), 300);
    }
    QVERIFY(rig.modbus.meanCycleTime() > 0);
}

// Both writes are queued before either runs: the second one arrives while the first waits for
// the reply of its read step, and must not slip in between that read and its write-back.
void tst_KesModbusConnection::halfRegisterWritesArrivingTogetherKeepBothBytes()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    // Address 6 is the low byte of register 3 and address 7 its high byte. In order, 0x1234
    // becomes 0x12AA, then 0xBBAA. If both reads came first, each would see 0x1234, and the second
    // write-back of 0xBB34 would lose 0xAA.
    rig.setHoldingRegister(3, 0x1234);
    SimModbusFault slowRead;
    slowRead.kind = SimModbusFault::Delay;
    slowRead.function = 0x03;
    slowRead.delayMs = 20;
    // Every 0x03 reply is held back by 20 ms, so the first write is still waiting on its read when
    // the second queued call is delivered.
    slowRead.count = -1;
    rig.addFault(slowRead);
    QSignalSpy writes(&rig.modbus, &KesComm::write1ByteCompleted);
    // Both calls are queued rather than direct, so they run from the event loop that QTRY_COMPARE
    // spins.
    QMetaObject::invokeMethod(&rig.modbus, "write1ByteTxRx", Qt::QueuedConnection,
                              Q_ARG(uchar, rig.id), Q_ARG(ushort, 6), Q_ARG(uchar, 0xAA),
                              Q_ARG(kes::Protocol, kes::Protocol::Unknown));
    QMetaObject::invokeMethod(&rig.modbus, "write1ByteTxRx", Qt::QueuedConnection,
                              Q_ARG(uchar, rig.id), Q_ARG(ushort, 7), Q_ARG(uchar, 0xBB),
                              Q_ARG(kes::Protocol, kes::Protocol::Unknown));
    QTRY_COMPARE(writes.count(), 2);
    QCOMPARE(writes.at(0).at(0).toInt(), 0);
    QCOMPARE(writes.at(0).at(2).value<ushort>(), ushort(6));
    QCOMPARE(writes.at(1).at(0).toInt(), 0);
    QCOMPARE(writes.at(1).at(2).value<ushort>(), ushort(7));
    QCOMPARE(rig.holdingRegister(3), quint16(0xBBAA));
}

void tst_KesModbusConnection::writeArrivingDuringUpdateRunsAfterIt()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.clearRequests();
    // Delays the 0x03 replies by 20 ms, so the queued write is delivered while updateRead is still
    // waiting.
    rig.fault(SimModbusFault::Delay, 0x03, 20);
    QStringList order;
    connect(&rig.modbus, &KesComm::updateCompleted, this,
            [&](int result, uchar, ushort, QByteArray data) {
                // a failed read carries no bytes
                const int byte6 = data.size() > 6 ? quint8(data.at(6)) : -1;
                order << QStringLiteral("update %1 %2").arg(result).arg(byte6);
            });
    connect(&rig.modbus, &KesComm::write1ByteCompleted, this,
            [&](int result) { order << QStringLiteral("write %1").arg(result); });
    QMetaObject::invokeMethod(&rig.modbus, "write1ByteTxRx", Qt::QueuedConnection,
                              Q_ARG(uchar, rig.id), Q_ARG(ushort, 6), Q_ARG(uchar, 0x77),
                              Q_ARG(kes::Protocol, kes::Protocol::Unknown));
    // The blocking refresh reports first and still sees 6 at address 6; the write runs only after
    // it returns.
    QCOMPARE(rig.modbus.updateRead(rig.id, 20), 0);
    QCOMPARE(order, QStringList({"update 0 6", "write 0"}));
    // Exactly one 0x06 request goes out for the single queued write.
    QCOMPARE(rig.requests(0x06).size(), 1);
    // the next refresh shows the written value
    QCOMPARE(rig.modbus.updateRead(rig.id, 20), 0);
    // 119 is 0x77, the value the queued write stored.
    QCOMPARE(order.last(), QStringLiteral("update 0 119"));
}

// The owner stops the worker thread while a write waits for its reply: the wait ends at once,
// as a time-out, never as an answer the device did not give.
void tst_KesModbusConnection::stopWhileAReplyIsAwaitedEndsInATimeOut()
{
    ModbusRig rig; // the line and its device; the transport is one in a thread of its own
    // The device never answers a 0x06 register write, so write2ByteTxRx is left waiting for a
    // reply.
    rig.fault(SimModbusFault::NoReply, 0x06);
    kestest::TestThread thread;
    auto *modbus = new KesModbus;
    modbus->setParameter(KesComm::PortName, rig.line.port());
    modbus->setParameter(KesComm::BaudRate, 115200);
    // Only the stop can end this wait.
    modbus->setReplyTimeoutMs(24 * 3600 * 1000);
    // The transport now belongs to the worker thread. The deleteLater on finished destroys it
    // there once its event loop has ended.
    modbus->moveToThread(&thread);
    connect(&thread, &QThread::finished, modbus, &QObject::deleteLater);
    // The receiver lives in the test thread, so the lambdas run as queued calls, delivered while
    // the QTRY macros spin the event loop.
    QObject receiver;
    QVector<int> states;
    QVector<int> writes;
    connect(modbus, &KesComm::stateChanged, &receiver,
            [&states](KesComm::State state) { states << state; });
    connect(modbus, &KesComm::write2ByteCompleted, &receiver,
            [&writes](int result) { writes << result; });
    thread.start();
    QMetaObject::invokeMethod(modbus, "connectKes", Qt::QueuedConnection, Q_ARG(uchar, rig.id));
    QTRY_COMPARE_WITH_TIMEOUT(states, QVector<int>{KesComm::Connected}, ModbusRig::drainCeilingMs);
    QMetaObject::invokeMethod(modbus, "write2ByteTxRx", Qt::QueuedConnection, Q_ARG(uchar, rig.id),
                              Q_ARG(ushort, 6), Q_ARG(ushort, 0x4321),
                              Q_ARG(kes::Protocol, kes::Protocol::Unknown));
    // Waits until the device has logged the write request, so the quit arrives while its reply is
    // awaited, not before the write is sent.
    QVERIFY(QTest::qWaitFor([&rig] { return !rig.requests(0x06).isEmpty(); },
                            ModbusRig::drainCeilingMs));

    // Ending the worker's loop must cut the day-long wait short and report the write as
    // ResultTimeout.
    thread.quit();
    QVERIFY(thread.wait(ModbusRig::drainCeilingMs));
    QTRY_COMPARE_WITH_TIMEOUT(writes, QVector<int>{int(kes::ResultTimeout)},
                              ModbusRig::drainCeilingMs);
}

QTEST_GUILESS_MAIN(tst_KesModbusConnection)
#include "tst_kesmodbusconnection.moc"
