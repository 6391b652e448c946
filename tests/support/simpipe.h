#pragma once

#include <QElapsedTimer>
#include <QIODevice>
#include <QList>

class QTimer;

namespace kestest {

class SimBus;

// In-process endpoint: a QIODevice whose writes go to a SimBus and whose reads return the bus's
// replies once they are due. The blocking waits of the protocols (waitForReadyRead,
// waitForBytesWritten) are served here, so a protocol can run against the bus in one thread;
// with an event loop, readyRead() is also emitted when a chunk becomes due.
class SimPipe : public QIODevice
{
    Q_OBJECT
public:
    explicit SimPipe(SimBus *bus, QObject *parent = nullptr);
    ~SimPipe() override;

    // Adds the line time of the bytes (ten bits per byte) to each chunk. 0 (default): none.
    void setPacing(int baudrate) { m_pacing = baudrate; }
    // While stalled, waitForBytesWritten() fails, as a port whose write never completes.
    void setWriteStalled(bool on) { m_writeStalled = on; }
    // Bytes from the line that no simulated device sent (noise, another master's packets).
    void inject(const QByteArray &bytes, int delayMs = 0);
    // The same, timed from the host's next write: line bytes that answer the next request
    // (the host drops what arrived before it sends).
    void injectAfterNextWrite(const QByteArray &bytes, int delayMs = 0);
    // Everything the host wrote.
    const QByteArray &written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    // Bytes scheduled and not yet due.
    int pendingChunks() const { return m_pending.size(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool waitForReadyRead(int msecs) override;
    bool waitForBytesWritten(int msecs) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    struct Pending
    {
        qint64 dueUs;
        QByteArray bytes;
    };
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }
    void schedule(const QByteArray &bytes, qint64 delayUs);
    bool deliverDue();
    void armTimer();

    SimBus *m_bus;
    QElapsedTimer m_clock;
    QList<Pending> m_pending;
    QList<QPair<QByteArray, int>> m_afterWrite; // bytes, delay in ms
    QByteArray m_readable;
    QByteArray m_written;
    QTimer *m_timer;
    int m_pacing = 0;
    bool m_writeStalled = false;
};

} // namespace kestest
