/*
 * Runs the serial transport against a simulated bus behind a pseudo-terminal, with the port object
 * moved into a worker thread of its own. Requests go in as queued invocations by method name.
 * Results come back as queued signals to a receiver in the test thread. Meanwhile the test thread
 * calls the port's getters directly, so both threads touch the port at once. The port must be
 * connected before its updates and writes can succeed. Quitting the thread ends the test, and the
 * port is then deleted through deleteLater.
 */
#include "comm/kesport.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using kestest::SimBus;

// The serial transport as the program uses it: in a worker thread of its own, driven by queued
// requests, while the user-interface thread reads its cycle time, open flag and protocol.
class tst_KesPortWorker : public QObject
{
    Q_OBJECT
private slots:
    void queuedRequestsAndDirectReadsInWorkerThread();
};

void tst_KesPortWorker::queuedRequestsAndDirectReadsInWorkerThread()
{
    kestest::TempHome home;
    SimBus bus;
    QVERIFY(bus.addDevice(SimBus::fixture("sim-kx20.xml"), 1));
    kestest::SimPtyEndpoint endpoint(&bus);
    QVERIFY(endpoint.isValid());

    auto *port = new KesPort;
    port->setParameter(KesComm::PortName, endpoint.portName());
    port->setParameter(KesComm::BaudRate, 57600);
    port->setNetworkDelay(200); // generous reply windows under the sanitizers
    auto *thread = new QThread;
    port->moveToThread(thread);
    // Deleting the port when the thread finishes runs its destructor in the worker thread it lives
    // in, not in this one.
    connect(thread, &QThread::finished, port, &QObject::deleteLater);
    thread->start();

    // Results arrive queued in this thread.
    int updates = 0;
    int writes = 0;
    QVector<int> states;
    // A receiver living in this thread makes each lambda connection queued, so the counters and
    // the state list are only touched here.
    QObject receiver;
    connect(port, &KesComm::updateCompleted, &receiver, [&](int result) {
        if (result == 0)
            ++updates;
    });
    connect(port, &KesComm::write1ByteCompleted, &receiver, [&] { ++writes; });
    connect(port, &KesComm::stateChanged, &receiver,
            [&](KesComm::State state) { states.append(state); });

    // Invocations queued to one object run in the order they were posted, so the connection is
    // made before the update starts and the writes follow it.
    QMetaObject::invokeMethod(port, "connectKes", Qt::QueuedConnection, Q_ARG(uchar, 1));
    QMetaObject::invokeMethod(port, "startUpdate", Qt::QueuedConnection, Q_ARG(uchar, 1),
                              Q_ARG(ushort, 64), Q_ARG(int, 10));
    // Per-call protocol switches in the worker while this thread asks for the protocol.
    for (int i = 0; i < 5; ++i)
        QMetaObject::invokeMethod(port, "write1ByteTxRx", Qt::QueuedConnection, Q_ARG(uchar, 1),
                                  Q_ARG(ushort, 65), Q_ARG(uchar, 1),
                                  Q_ARG(kes::Protocol, kes::Protocol::Version1));

    // The 60-second cap keeps a stalled worker from hanging the test; the counts themselves are
    // checked after the loop.
    QElapsedTimer clock;
    clock.start();
    while ((updates < 10 || writes < 5) && clock.elapsed() < 60000) {
        // Read while the worker may be switching the protocol for a single write; the value must
        // always be one of the two versions.
        const kes::Protocol version = port->protocolVersion();
        QVERIFY(version == kes::Protocol::Version1 || version == kes::Protocol::Version2);
        (void)port->meanCycleTime();
        (void)port->isOpen();
        (void)port->isTestRunning();
        QVERIFY(!port->isModbus());
        // Queued signals from the worker reach the lambdas only when this thread processes its
        // events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QVERIFY(updates >= 10);
    QCOMPARE(writes, 5);
    QVERIFY(port->isOpen());
    QVERIFY(port->meanCycleTime() > 0.0);
    // After the Version1 writes the port reports Version2 again, so each per-call switch is undone
    // once its call is done.
    QCOMPARE(port->protocolVersion(), kes::Protocol::Version2);

    QMetaObject::invokeMethod(port, "disconnectKes", Qt::QueuedConnection);
    // QTRY waits because the disconnect and its state signal both travel through queues.
    QTRY_COMPARE(states, (QVector<int>{KesComm::Connected, KesComm::Disconnected}));
    QTRY_VERIFY(!port->isOpen());

    thread->quit();
    QVERIFY(thread->wait(5000));
    delete thread;
}

QTEST_GUILESS_MAIN(tst_KesPortWorker)
#include "tst_kesportworker.moc"
