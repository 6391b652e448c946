#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kestest {

class SimBus;
class SimDevice;

// A pseudo-terminal pair in front of a simulated bus: the program opens portName() with its
// own serial port, and a thread of this endpoint answers on the master side. The line speed is
// real in one respect: the bus hears the host only when the rate the host set on its port (the
// terminal speed of the pair) is the rate the bus runs at, so a port at the wrong rate gets no
// answer.
//
// With a controller board set, the host side runs at 57600 and the board relays to the bus at
// the rate held in its own baud-rate item, as the real board does.
//
// The bus is used from the endpoint's thread; tests reach it only through withBus().
class SimPtyEndpoint
{
public:
    explicit SimPtyEndpoint(SimBus *bus);
    ~SimPtyEndpoint();
    SimPtyEndpoint(const SimPtyEndpoint &) = delete;
    SimPtyEndpoint &operator=(const SimPtyEndpoint &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString portName() const { return m_slaveName; }

    // Relays through this device (on the bus, normally at ID 200) from a host side at 57600.
    void setControllerBoard(SimDevice *board);
    // Adds the line time of every reply byte at the host's rate. Off by default.
    void setPacing(bool on) { m_pacing.store(on); }
    // Hands the host's bytes to the bus only as fast as the line carries them at the host's
    // rate (ten bits a byte); until then they wait here, as in a real adapter's buffer, while
    // the host's writes go on. Off by default.
    void setHostPacing(bool on) { m_hostPacing.store(on); }
    // The host's rate as last seen on the terminal, in bps (0 before the first request).
    int hostBaudrate() const { return m_hostBaudrate.load(); }
    // Replies (and echoes) written to the host so far.
    int repliesSent() const { return m_delivered.load(); }
    // Host bytes that arrived at a rate nobody listens at.
    int ignoredBytes() const { return m_ignoredBytes.load(); }

    // Bytes on the line that no device of the bus sent (another master, a Modbus device).
    void inject(const QByteArray &bytes);

    // The far end goes away, as an unplugged adapter.
    void closeMaster();

    // Runs f(bus) while the endpoint's thread keeps off the bus.
    template <typename F> auto withBus(F f) -> decltype(f(*static_cast<SimBus *>(nullptr)))
    {
        std::lock_guard<std::mutex> guard(m_busLock);
        return f(*m_bus);
    }

private:
    void run();
    int lineRate(int hostRate) const;
    void handleInput(const QByteArray &bytes, qint64 nowUs);
    void deliverDue(qint64 nowUs);

    struct Pending
    {
        qint64 dueUs;
        QByteArray bytes;
    };

    SimBus *m_bus;
    SimDevice *m_board = nullptr;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    QString m_slaveName;
    std::mutex m_busLock;
    std::vector<Pending> m_pending; // endpoint thread only
    std::mutex m_injectLock;
    QByteArray m_injected;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pacing{false};
    std::atomic<bool> m_hostPacing{false};
    std::atomic<int> m_hostBaudrate{0};
    std::atomic<int> m_ignoredBytes{0};
    std::atomic<int> m_delivered{0};
    std::thread m_thread;
};

} // namespace kestest
