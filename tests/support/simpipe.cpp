/*
 * Carries the host's writes to the SimBus and hands back the bus's reply chunks. Each chunk waits
 * in a time-ordered queue until its due time, then moves into the readable buffer. Reads,
 * availability checks and waits first move whatever is due. Under an event loop, a single-shot
 * timer does the same and emits readyRead(). All times are microseconds from one elapsed timer.
 */
#include "support/simpipe.h"

#include "support/simbus.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace kestest {

SimPipe::SimPipe(SimBus *bus, QObject *parent)
    : QIODevice(parent)
    , m_bus(bus)
    , m_timer(new QTimer(this))
{
    m_clock.start();
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    // The timer is set again after each delivery, so it targets the earliest chunk still queued.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (deliverDue())
            emit readyRead();
        armTimer();
    });
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

SimPipe::~SimPipe() = default;

void SimPipe::inject(const QByteArray &bytes, int delayMs)
{
    schedule(bytes, qint64(delayMs) * 1000);
}

void SimPipe::injectAfterNextWrite(const QByteArray &bytes, int delayMs)
{
    m_afterWrite.append({bytes, delayMs});
}

void SimPipe::schedule(const QByteArray &bytes, qint64 delayUs)
{
    // With pacing, a chunk also waits its own line time: 14 bytes at 1,000,000 baud add 14 * 10 *
    // 1000000 / 1000000 = 140 us.
    if (m_pacing > 0)
        delayUs += qint64(bytes.size()) * 10 * 1000000 / m_pacing;
    Pending p{nowUs() + delayUs, bytes};
    // Chunks arrive in the order they are due; equal times keep the order of scheduling.
    int i = m_pending.size();
    while (i > 0 && m_pending[i - 1].dueUs > p.dueUs)
        --i;
    m_pending.insert(i, p);
    armTimer();
}

bool SimPipe::deliverDue()
{
    const qint64 now = nowUs();
    bool any = false;
    while (!m_pending.isEmpty() && m_pending.first().dueUs <= now) {
        m_readable.append(m_pending.takeFirst().bytes);
        any = true;
    }
    return any;
}

void SimPipe::armTimer()
{
    if (m_pending.isEmpty()) {
        m_timer->stop();
        return;
    }
    const qint64 waitUs = m_pending.first().dueUs - nowUs();
    // Rounding up to whole milliseconds keeps the timer from firing before the chunk is due: 1500
    // us waits 2 ms, and a due time already past waits 0.
    m_timer->start(int(qMax<qint64>(0, (waitUs + 999) / 1000)));
}

qint64 SimPipe::bytesAvailable() const
{
    const_cast<SimPipe *>(this)->deliverDue();
    return m_readable.size() + QIODevice::bytesAvailable();
}

bool SimPipe::waitForReadyRead(int msecs)
{
    const qint64 deadline = nowUs() + qint64(msecs) * 1000;
    const bool hadBytes = !m_readable.isEmpty();
    if (deliverDue() || hadBytes) {
        emit readyRead();
        return true;
    }
    // A chunk due before the deadline is slept for and delivered; otherwise the whole timeout is
    // slept and false returned, as a real port times out.
    if (!m_pending.isEmpty() && m_pending.first().dueUs <= deadline) {
        const qint64 waitUs = m_pending.first().dueUs - nowUs();
        if (waitUs > 0)
            QThread::usleep(quint64(waitUs));
        deliverDue();
        emit readyRead();
        return true;
    }
    const qint64 rest = deadline - nowUs();
    if (rest > 0)
        QThread::usleep(quint64(rest));
    return false;
}

bool SimPipe::waitForBytesWritten(int msecs)
{
    if (m_writeStalled) {
        QThread::msleep(quint64(qMax(0, msecs)));
        return false;
    }
    // Writes finish inside writeData(), so unless stalled there is nothing left to wait for.
    return true;
}

qint64 SimPipe::readData(char *data, qint64 maxSize)
{
    deliverDue();
    const qint64 n = qMin<qint64>(maxSize, m_readable.size());
    memcpy(data, m_readable.constData(), size_t(n));
    m_readable.remove(0, int(n));
    return n;
}

qint64 SimPipe::writeData(const char *data, qint64 size)
{
    const QByteArray bytes(data, int(size));
    m_written.append(bytes);
    // Bus replies and after-write bytes are timed from the end of the host's own bytes on the
    // line, plus their own delay.
    const qint64 lineUs = m_pacing > 0 ? qint64(size) * 10 * 1000000 / m_pacing : 0;
    for (const SimChunk &c : m_bus->feed(bytes))
        schedule(c.bytes, lineUs + c.delayUs);
    // Taking the list empties it, so after-write bytes answer this one write only.
    const auto afterWrite = std::exchange(m_afterWrite, {});
    for (const auto &chunk : afterWrite)
        schedule(chunk.first, lineUs + qint64(chunk.second) * 1000);
    return size;
}

} // namespace kestest
