#include "comm/kesprotocol.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>

namespace {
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
    return int(1000.0 / m_baudrate * 10 * n + 32 + 2 + m_latency);
}

void KesProtocol::setPacketTimeout(int n)
{
    m_timeoutLength = packetTimeout(n);
    m_timeoutStart = currentMSecs();
}

void KesProtocol::setTimeout(int ms)
{
    m_timeoutLength = ms;
    m_timeoutStart = currentMSecs();
}

qint64 KesProtocol::elapsedTime()
{
    const qint64 now = currentMSecs();
    const qint64 elapsed = now - m_timeoutStart;
    // A clock set back restarts the window rather than stretching it without bound.
    if (elapsed < 0)
        m_timeoutStart = now;
    return elapsed;
}

bool KesProtocol::isTimeout()
{
    if (double(elapsedTime()) > m_timeoutLength) {
        m_timeoutLength = 0;
        return true;
    }
    return false;
}

qint64 KesProtocol::currentMSecs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 KesProtocol::monotonicMSecs() const
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

int KesProtocol::transmit(const QByteArray &packet)
{
    emit updateTxStatus(true);
    m_device->write(packet);
    if (!m_device->waitForBytesWritten(packetTimeout(packet.size())))
        return kes::ResultTxFailed;
    emitPacket(0, packet);
    return kes::ResultSuccess;
}

bool KesProtocol::readIncoming()
{
    if (m_device->bytesAvailable() <= 0 && !m_device->waitForReadyRead(1))
        return false;
    emit updateRxStatus(true);
    m_rxBuffer.append(m_device->readAll());
    emit updateRxStatus(false);
    return true;
}

bool KesProtocol::waitAndReadIncoming()
{
    if (!m_device->waitForReadyRead(1))
        return false;
    emit updateRxStatus(true);
    m_rxBuffer.append(m_device->readAll());
    emit updateRxStatus(false);
    return true;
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
