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

#include <functional>
#include <memory>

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

QTEST_GUILESS_MAIN(tst_WorkerThread)
#include "tst_workerthread.moc"
