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

#include <deque>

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

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { deliverDue(); });
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_clock.start();
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

    void dropClients()
    {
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
    struct Pending
    {
        qint64 dueMs;
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
    };

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            accepted.fetch_add(1);
            m_sockets.append(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, this,
                             [this, socket] { take(socket); });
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
        while (!m_pending.empty() && m_pending.front().dueMs <= now) {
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
};

SimBridgeServer::SimBridgeServer(SimBus *bus, SimDevice *bridge)
    : m_bus(bus)
    , m_busLock(std::make_shared<std::mutex>())
    , m_thread(std::make_unique<QThread>())
{
    m_worker = new SimBridgeWorker(bus, bridge, m_busLock);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    quint16 port = 0;
    QMetaObject::invokeMethod(
        m_worker, [this, &port] { port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    m_port = port;
}

SimBridgeServer::~SimBridgeServer()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->shutDown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

int SimBridgeServer::acceptedCount() const
{
    return m_worker->accepted.load();
}

void SimBridgeServer::dropClients()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->dropClients(); }, Qt::BlockingQueuedConnection);
}

} // namespace kestest
