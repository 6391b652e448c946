#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kestcpclient.h"
#include "comm/workerthread.h"
#include "support/simbridgeserver.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"
#include "support/simrelaydevices.h"
#include "support/temphome.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstdint>
#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using kestest::SimBus;

namespace {

// A reply window far longer than any wait of the test: a worker that finishes while it is open
// was ended by the stop, never by its time-out.
constexpr int kEndlessWindowMs = 600000;
// The owner's fallback wait before it gives a thread up.
constexpr int kOwnerWaitMs = 2000;
constexpr uchar kSilentId = 9;

// One transport polling on a line, with what the test needs to see its traffic.
struct PollingLine
{
    std::unique_ptr<SimBus> bus = std::make_unique<SimBus>();
    std::unique_ptr<kestest::SimPtyEndpoint> pty;
    std::unique_ptr<kestest::SimBridgeServer> bridge;
    KesComm *transport = nullptr; // deleted by its thread
    uchar polledId = kSilentId;
    bool connectFirst = false;
    std::function<int()> requestsSeen;

    explicit PollingLine(int type)
    {
        switch (type) {
        case KesComm::SerialPort: {
            pty = std::make_unique<kestest::SimPtyEndpoint>(bus.get());
            auto *port = new KesPort;
            port->setParameter(KesComm::PortName, pty->portName());
            port->setParameter(KesComm::BaudRate, 57600);
            port->setNetworkDelay(kEndlessWindowMs);
            transport = port;
            requestsSeen = [this] {
                return pty->withBus([](SimBus &b) { return b.requests().size(); });
            };
            break;
        }
        case KesComm::TcpBridge: {
            kestest::SimDevice *vantrel =
                bus->addDevice(kestest::simEthernetBridgeDescription(), 252);
            bridge = std::make_unique<kestest::SimBridgeServer>(bus.get(), vantrel);
            auto *client = new KesTcpClient;
            client->setParameter(KesComm::IpAddress, bridge->address());
            client->setParameter(KesComm::TcpPort, bridge->port());
            client->setParameter(KesComm::BaudRate, 57600);
            client->setNetworkDelay(kEndlessWindowMs);
            transport = client;
            // The bus rate written to the bridge comes first; the silent device's read second.
            requestsSeen = [this] {
                return bridge->withBus([](SimBus &b) { return b.requests().size(); }) - 1;
            };
            break;
        }
        default: {
            // Modbus waits in event loops of the worker thread, which the stop quits.
            bus->addRegisterDevice(QByteArray(64, '\x11'), 1);
            pty = std::make_unique<kestest::SimPtyEndpoint>(bus.get());
            auto *client = new KesModbus;
            client->setParameter(KesComm::PortName, pty->portName());
            client->setParameter(KesComm::BaudRate, 115200);
            transport = client;
            polledId = 1;
            connectFirst = true;
            requestsSeen = [this] {
                return pty->withBus([](SimBus &b) { return b.modbusRequests().size(); });
            };
            break;
        }
        }
    }
};

#ifdef Q_OS_LINUX
// How the kernel schedules the calling thread, as far as a scope of prompt wake-ups touches it.
struct ThreadTiming
{
    long slackNSecs = -1;
    int nice = 0;
    std::uint64_t sliceNSecs = 0; // 0 on kernels that keep no slice per thread
};

ThreadTiming currentThreadTiming()
{
    // The kernel's first layout of the scheduling attributes.
    struct
    {
        std::uint32_t size = 48;
        std::uint32_t policy = 0;
        std::uint64_t flags = 0;
        std::int32_t nice = 0;
        std::uint32_t priority = 0;
        std::uint64_t runtime = 0;
        std::uint64_t deadline = 0;
        std::uint64_t period = 0;
    } attr;
    static_assert(sizeof(attr) == 48, "the kernel's first attribute layout");
    ThreadTiming t;
    t.slackNSecs = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    t.nice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    if (syscall(SYS_sched_getattr, 0, &attr, unsigned(sizeof attr), 0u) == 0)
        t.sliceNSecs = attr.runtime;
    return t;
}
#endif

} // namespace

// Stopping a transport's worker thread the way the main window does when it closes or replaces
// its connection.
class tst_WorkerThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { KesComm::registerMetaTypes(); }
    void stopEndsThePollInProgressAndTheThreadFinishes_data();
    void stopEndsThePollInProgressAndTheThreadFinishes();
    void promptWakeupsKeepTheNiceValueAndEndWithTheirScope();
};

void tst_WorkerThread::stopEndsThePollInProgressAndTheThreadFinishes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("serial port") << int(KesComm::SerialPort);
    QTest::newRow("TCP bridge") << int(KesComm::TcpBridge);
    QTest::newRow("Modbus RTU") << int(KesComm::ModbusRtu);
}

void tst_WorkerThread::stopEndsThePollInProgressAndTheThreadFinishes()
{
    QFETCH(int, type);
    kestest::TempHome home;
    PollingLine line(type);
    auto *thread = new QThread;
    // A thread that failed to stop is given up as the owner gives it up, never destroyed running.
    const auto release = qScopeGuard([thread] {
        if (thread->isFinished())
            delete thread;
        else
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    });
    line.transport->moveToThread(thread);
    connect(thread, &QThread::finished, line.transport, &QObject::deleteLater);
    QSignalSpy finished(thread, &QThread::finished);
    thread->start();
    if (line.connectFirst)
        QMetaObject::invokeMethod(line.transport, "connectKes", Qt::QueuedConnection,
                                  Q_ARG(uchar, line.polledId));
    QMetaObject::invokeMethod(line.transport, "startUpdate", Qt::QueuedConnection,
                              Q_ARG(uchar, line.polledId), Q_ARG(ushort, 64), Q_ARG(int, 100));
    // The worker is inside a read once the line has seen its request.
    QTRY_VERIFY_WITH_TIMEOUT(line.requestsSeen() > 0, 10000);

    QVERIFY(kes::stopWorkerThread(thread, kOwnerWaitMs));
    QCOMPARE(finished.count(), 1);
    QVERIFY(thread->isFinished());
}

void tst_WorkerThread::promptWakeupsKeepTheNiceValueAndEndWithTheirScope()
{
#ifdef Q_OS_LINUX
    // A thread of its own, so that the test's thread keeps its settings whatever happens.
    ThreadTiming before;
    ThreadTiming inside;
    ThreadTiming after;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // A nice value of the thread's own (raising it needs no rights) must survive the slice.
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 5);
        before = currentThreadTiming();
        {
            const kes::PromptWakeups prompt;
            inside = currentThreadTiming();
        }
        after = currentThreadTiming();
    }));
    thread->start();
    QVERIFY(thread->wait(10000));

    QCOMPARE(before.nice, 5);
    QCOMPARE(inside.slackNSecs, 1L);
    QCOMPARE(inside.nice, 5);
    // Kernels that keep no slice per thread report none either way.
    QVERIFY2(inside.sliceNSecs == kes::PromptWakeups::sliceNSecs ||
                 inside.sliceNSecs == before.sliceNSecs,
             qPrintable(QString::number(inside.sliceNSecs)));
    QCOMPARE(after.slackNSecs, before.slackNSecs);
    QCOMPARE(after.nice, 5);
    QCOMPARE(after.sliceNSecs, before.sliceNSecs);
#else
    QSKIP("timer slack and slices are Linux settings");
#endif
}

QTEST_GUILESS_MAIN(tst_WorkerThread)
#include "tst_workerthread.moc"
