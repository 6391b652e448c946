#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;

namespace kestest {

class SimBus;
class SimDevice;
class SimBridgeWorker;

// The Ethernet bridge in front of a simulated bus: a TCP server on 127.0.0.1 (ephemeral port)
// in a thread of its own. Whatever a client writes goes to the bus and the bus's replies come
// back on the same connection after their return delay. The bridge itself is a device of the
// bus (normally at ID 252, protocol 2.0) whose baud-rate item sets the rate the bus runs at.
//
// The bus is used from the server's thread; tests reach it only through withBus().
class SimBridgeServer
{
public:
    SimBridgeServer(SimBus *bus, SimDevice *bridge);
    ~SimBridgeServer();
    SimBridgeServer(const SimBridgeServer &) = delete;
    SimBridgeServer &operator=(const SimBridgeServer &) = delete;

    bool isListening() const { return m_port != 0; }
    QString address() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // Connections accepted so far.
    int acceptedCount() const;

    // The bridge closes every open connection, as after a reboot or a network failure.
    void dropClients();

    // Runs f(bus) while the server's thread keeps off the bus.
    template <typename F> auto withBus(F f) -> decltype(f(*static_cast<SimBus *>(nullptr)))
    {
        std::lock_guard<std::mutex> guard(*m_busLock);
        return f(*m_bus);
    }

private:
    SimBus *m_bus;
    std::shared_ptr<std::mutex> m_busLock;
    std::unique_ptr<QThread> m_thread;
    SimBridgeWorker *m_worker = nullptr; // lives in m_thread
    quint16 m_port = 0;
};

} // namespace kestest
