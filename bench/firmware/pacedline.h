#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <mutex>
#include <thread>

namespace kestest {
class SimBus;
}

// A pseudo-terminal whose far end takes the host's bytes no faster than a serial line at a
// given rate: it reads the master only as the wire would deliver, so the host's writes back
// up in the terminal's buffer as they would in an adapter's, and the simulated device's
// replies leave after their own wire time.
class PacedLine
{
public:
    PacedLine(kestest::SimBus *bus, int bps);
    ~PacedLine();
    PacedLine(const PacedLine &) = delete;
    PacedLine &operator=(const PacedLine &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString portName() const { return m_slaveName; }

    // When the byte with this running number (1 = the first the line ever carried) finished
    // arriving at the device, in µs of the steady clock; 0 when it has not arrived yet.
    qint64 arrivalUs(qint64 byteNumber);
    qint64 bytesCarried();

    template <typename F> auto withBus(F f)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return f(*m_bus);
    }

private:
    void run();

    struct Arrival
    {
        qint64 byteNumber; // the last byte of a read
        qint64 us;
    };
    struct Pending
    {
        qint64 dueUs;
        QByteArray bytes;
    };

    kestest::SimBus *m_bus;
    int m_bps;
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    std::mutex m_lock; // the bus and the arrival log
    QVector<Arrival> m_arrivals;
    qint64 m_carried = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
