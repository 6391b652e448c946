/*
 * Runs a TCP bridge to a simulated bus in a thread of its own. The constructor starts a QThread,
 * whose started signal runs the worker's start in that thread, and waits until it listens. Bytes
 * from each client are fed to the bus under a shared mutex; the chunks the bus returns are queued
 * with due times and written back when a single-shot timer fires. Other threads reach the worker
 * only through run, which queues a function and blocks until the worker's 1 ms poll has run it.
 * The destructor shuts down through run, then stops the thread, which deletes the worker.
 */
#include "support/simbridgeserver.h"

#include "support/simbus.h"
#include "support/simdevice.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>

namespace kestest {

// The part of the bridge that lives in the server thread.
class SimBridgeWorker : public QObject
{
public:
    SimBridgeWorker(SimBus *bus, SimDevice *bridge, std::shared_ptr<std::mutex> busLock)
        : m_bus(bus)
        , m_bridge(bridge)
        , m_busLock(std::move(busLock))
    {
    }

    // In the worker thread: listen, then take commands from other threads. The commands go
    // through a plain mutex rather than Qt's event queue, so ThreadSanitizer sees the hand-over.
    void start()
    {
        // The server and timer are created here, in the worker thread, so their events are handled
        // there.
        const quint16 port = listen();
        auto *poll = new QTimer(this);
        QObject::connect(poll, &QTimer::timeout, this, [this] { runCommands(); });
        poll->start(1);
        // The port is published under the lock before waking waitUntilListening, which waits on
        // m_started.
        std::lock_guard<std::mutex> guard(m_commandLock);
        m_port = port;
        m_started = true;
        m_commandDone.notify_all();
    }

    quint16 waitUntilListening()
    {
        std::unique_lock<std::mutex> lock(m_commandLock);
        m_commandDone.wait(lock, [this] { return m_started; });
        return m_port;
    }

    // Runs command in the worker thread and waits for it.
    void run(std::function<void(SimBridgeWorker &)> command)
    {
        std::unique_lock<std::mutex> lock(m_commandLock);
        // Commands run in order, so once the done count reaches this ticket this command has run.
        // With tickets 1 and 2 queued, the second caller wakes only after both have run.
        const quint64 ticket = ++m_commandsQueued;
        m_commands.push_back(std::move(command));
        // The wait releases the lock so runCommands can take it. A caller on the worker thread
        // itself would wait forever, since the poll could never run.
        m_commandDone.wait(lock, [this, ticket] { return m_commandsDone >= ticket; });
    }

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { deliverDue(); });
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_clock.start();
        // A port of 0 means listening failed.
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

    void dropClients()
    {
        // Replies not yet due are dropped along with the clients.
        m_pending.clear();
        for (const QPointer<QTcpSocket> &socket : qAsConst(m_sockets)) {
            if (socket)
                socket->disconnectFromHost();
        }
        m_sockets.clear();
    }

    void shutDown()
    {
        dropClients();
        delete m_server;
        m_server = nullptr;
    }

    std::atomic<int> accepted{0};

private:
    void runCommands()
    {
        std::unique_lock<std::mutex> lock(m_commandLock);
        while (!m_commands.empty()) {
            std::function<void(SimBridgeWorker &)> command = std::move(m_commands.front());
            m_commands.pop_front();
            // The lock is released while a command runs, so other threads can queue meanwhile.
            lock.unlock();
            command(*this);
            lock.lock();
            ++m_commandsDone;
            m_commandDone.notify_all();
        }
    }

    struct Pending
    {
        qint64 dueMs;
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
    };

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // Parenting to the worker deletes any socket still open when the worker is deleted.
            socket->setParent(this);
            accepted.fetch_add(1);
            m_sockets.append(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, this,
                             [this, socket] { take(socket); });
            // Once a socket is deleted, the QPointers in m_sockets and m_pending read null.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void take(QTcpSocket *socket)
    {
        const QByteArray bytes = socket->readAll();
        QVector<SimChunk> chunks;
        {
            std::lock_guard<std::mutex> guard(*m_busLock);
            // The bridge relays at the bus rate it holds itself.
            m_bus->setLineBaudrate(m_bridge->baudrate());
            chunks = m_bus->feed(bytes);
        }
        const qint64 now = m_clock.elapsed();
        for (const SimChunk &chunk : qAsConst(chunks))
            m_pending.push_back({now + chunk.delayUs / 1000, socket, chunk.bytes});
        deliverDue();
    }

    void deliverDue()
    {
        const qint64 now = m_clock.elapsed();
        // Delivery goes from the front and stops at the first reply not yet due.
        while (!m_pending.empty() && m_pending.front().dueMs <= now) {
            // A reply for a socket that has gone is dropped.
            if (m_pending.front().socket)
                m_pending.front().socket->write(m_pending.front().bytes);
            m_pending.pop_front();
        }
        if (!m_pending.empty())
            m_timer->start(int(m_pending.front().dueMs - now));
    }

    SimBus *m_bus;
    SimDevice *m_bridge;
    std::shared_ptr<std::mutex> m_busLock;
    QTcpServer *m_server = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    QList<QPointer<QTcpSocket>> m_sockets;
    std::deque<Pending> m_pending;
    std::mutex m_commandLock;
    std::condition_variable m_commandDone;
    std::deque<std::function<void(SimBridgeWorker &)>> m_commands;
    quint64 m_commandsQueued = 0;
    quint64 m_commandsDone = 0;
    quint16 m_port = 0;
    bool m_started = false;
};

SimBridgeServer::SimBridgeServer(SimBus *bus, SimDevice *bridge)
    : m_bus(bus)
    , m_busLock(std::make_shared<std::mutex>())
    , m_thread(std::make_unique<QThread>())
{
    // The worker has no parent, so it can be moved to the thread; finished deletes it there.
    m_worker = new SimBridgeWorker(bus, bridge, m_busLock);
    m_worker->moveToThread(m_thread.get());
    // started is emitted in the new thread, so the worker sets itself up there directly.
    QObject::connect(m_thread.get(), &QThread::started, m_worker, &SimBridgeWorker::start,
                     Qt::DirectConnection);
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until the worker listens, so port reads a settled value.
    m_port = m_worker->waitUntilListening();
}

SimBridgeServer::~SimBridgeServer()
{
    // The server and sockets belong to the worker thread, so they are closed through run before
    // the thread quits.
    m_worker->run([](SimBridgeWorker &worker) { worker.shutDown(); });
    m_thread->quit();
    m_thread->wait();
}

int SimBridgeServer::acceptedCount() const
{
    // The counter is atomic, so any thread may read it.
    return m_worker->accepted.load();
}

void SimBridgeServer::dropClients()
{
    m_worker->run([](SimBridgeWorker &worker) { worker.dropClients(); });
}

} // namespace kestest
