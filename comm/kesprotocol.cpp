#include "comm/kesprotocol.h"

#include "comm/workerthread.h"
#include "devmodel/constants.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSerialPort>

#include <algorithm>

namespace {
constexpr qint64 kNsPerMs = 1000 * 1000;

// A serial port takes a request packet at once. Handing it over straight away spares the
// readiness poll that waitForBytesWritten makes first, a system call per request that an
// empty-bus scan pays hundreds of times; what the port did not take is waited for as before.
bool writtenAtOnce(QIODevice *device)
{
    auto *port = qobject_cast<QSerialPort *>(device);
    return port && port->flush() && port->bytesToWrite() == 0;
}

const int registered = [] {
    qRegisterMetaType<KesProtocol::PacketItem>("PacketItem");
    qRegisterMetaType<KesProtocol::PacketItem>();
    qRegisterMetaType<KesProtocol::BulkReadEntry>();
    qRegisterMetaType<KesProtocol::BulkReadResult>();
    return 0;
}();
} // namespace

KesProtocol::KesProtocol(QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(registered);
}

KesProtocol::~KesProtocol() = default;

int KesProtocol::packetTimeout(int n) const
{
    // A transport that has no line rate (an unopened port) adds no line time: dividing by
    // it would make the window infinite, and no int holds that.
    const double lineMs = m_baudrate > 0 ? 1000.0 / m_baudrate * 10 * n : 0.0;
    return int(lineMs + 32 + 2 + m_latency);
}

void KesProtocol::startWindow(double ms)
{
    m_windowSpent = false;
    m_timeoutLength = ms;
    // The window of an exchange starts when its request was handed to the port, if it went at
    // once; any other window starts now.
    m_timeoutStart = m_handedOverNs >= 0 ? m_handedOverNs : monotonicNSecs();
    m_handedOverNs = -1;
}

void KesProtocol::setPacketTimeout(int n)
{
    startWindow(packetTimeout(n));
}

void KesProtocol::setTimeout(int ms)
{
    startWindow(ms);
}

qint64 KesProtocol::elapsedNSecs()
{
    const qint64 now = monotonicNSecs();
    const qint64 elapsed = now - m_timeoutStart;
    // A clock that goes back (only a replaced one can) restarts the window rather than
    // stretching it without bound.
    if (elapsed < 0)
        m_timeoutStart = now;
    return elapsed;
}

qint64 KesProtocol::elapsedTime()
{
    return elapsedNSecs() / kNsPerMs;
}

bool KesProtocol::isTimeout()
{
    if (kes::workerStopRequested() || double(elapsedNSecs()) > m_timeoutLength * kNsPerMs) {
        m_timeoutLength = 0;
        return true;
    }
    return false;
}

int KesProtocol::waitMs()
{
    if (kes::workerStopRequested())
        return 0;
    // The window is over only after its last nanosecond (isTimeout).
    const qint64 left = qint64(m_timeoutLength * kNsPerMs) - elapsedNSecs();
    if (left < 0)
        return 0;
    // Devices wait in whole milliseconds. Rounding up ends the last wait just after the
    // window rather than just before it, where another wait would follow.
    const qint64 slice = std::clamp<qint64>(left, 1, qint64(kes::stopCheckMs) * kNsPerMs);
    return int((slice + kNsPerMs - 1) / kNsPerMs);
}

qint64 KesProtocol::monotonicNSecs() const
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

int KesProtocol::transmit(const QByteArray &packet)
{
    emit updateTxStatus(true);
    m_device->write(packet);
    // The port never blocks a write, so this is when the request leaves. The reply window
    // counts from here: a thread held up on its way back from the write (the write itself wakes
    // the kernel's terminal worker, which may run first) loses none of the device's time.
    const qint64 handedOver = monotonicNSecs();
    if (writtenAtOnce(m_device)) {
        m_handedOverNs = handedOver;
    } else {
        m_handedOverNs = -1;
        if (!m_device->waitForBytesWritten(packetTimeout(packet.size())))
            return kes::ResultTxFailed;
    }
    emitPacket(0, packet);
    return kes::ResultSuccess;
}

bool KesProtocol::readIncoming()
{
    if (m_device->bytesAvailable() <= 0) {
        // With the window over, the line is still looked at once without waiting: a reply
        // that came in time waits in the port until it is read, and a thread held up past the
        // end of the window (a busy machine) has not cost the device its answer.
        if (!m_device->waitForReadyRead(waitMs()))
            return false;
    }
    emit updateRxStatus(true);
    m_rxBuffer.append(m_device->readAll());
    emit updateRxStatus(false);
    return true;
}

KesProtocol::WindowRead KesProtocol::readWithinWindow()
{
    if (m_windowSpent)
        return WindowRead::Over;
    const bool got = readIncoming();
    if (!isTimeout())
        return got ? WindowRead::Bytes : WindowRead::Nothing;
    if (!got)
        return WindowRead::Over;
    m_windowSpent = true;
    return WindowRead::Bytes;
}

void KesProtocol::noteUnanswered(uchar id)
{
    m_lateId = id;
    m_lateDeadline.setRemainingTime(m_lateReplyGraceMs, Qt::PreciseTimer);
}

void KesProtocol::dropStaleInput(uchar id)
{
    ReceivingGuard guard(this);
    if (!m_device->isOpen()) {
        m_rxBuffer.clear();
        return;
    }
    if (m_lateId >= 0 && (id == m_lateId || id == kes::broadcastId)) {
        while (!m_lateDeadline.hasExpired() && !kes::workerStopRequested()) {
            const qint64 ms =
                std::clamp<qint64>(m_lateDeadline.remainingTime(), 1, qint64(kes::stopCheckMs));
            if (m_device->bytesAvailable() > 0 || m_device->waitForReadyRead(int(ms)))
                parseIncoming();
        }
        m_lateId = -1;
    }
    // parseIncoming() reads what the device holds and reports the whole packets in it. A line
    // that never falls silent is not waited for beyond a few rounds.
    for (int round = 0; round < 16; ++round) {
        if (m_device->bytesAvailable() <= 0 && !m_device->waitForReadyRead(0))
            break;
        parseIncoming();
    }
    m_rxBuffer.clear();
}

void KesProtocol::emitPacket(int direction, const QByteArray &packet, const QString &note)
{
    PacketItem item;
    item.tick = QDateTime::currentMSecsSinceEpoch();
    item.direction = direction;
    item.version = protocolVersion();
    item.packet = packet;
    item.note = note;
    emit outputPacket(item);
}

void KesProtocol::onTimeout()
{
    m_corruptBuffer.append(m_rxBuffer);
    m_rxBuffer.clear();
    while (!m_corruptBuffer.isEmpty()) {
        emitPacket(1, m_corruptBuffer.left(20), QStringLiteral("RX Corrupt"));
        m_corruptBuffer.remove(0, 20);
    }
}
