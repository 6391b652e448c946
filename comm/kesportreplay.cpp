// The packet tool's side of the serial transport: raw writes, packet replay, the reading of
// bytes that arrive between requests, and the Modbus frame monitor.

#include "comm/instructions.h"
#include "comm/kesport.h"
#include "comm/modbuscrc.h"

#include "devmodel/constants.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QTimer>

namespace {

// Modbus RTU frames are at least address, function, one byte and the CRC.
constexpr int kModbusMinFrame = 5;
constexpr int kModbusMaxUnframed = 260;
constexpr int kModbusSilenceMs = 50;
constexpr int kRawMsPerByte = 5;

} // namespace

int KesPort::writeRaw(QByteArray write_data)
{
    const KesProtocol *protocol = currentProtocol();
    const int timeout =
        protocol ? protocol->packetTimeout(write_data.size()) : kRawMsPerByte * write_data.size();
    if (m_serialPort->write(write_data) != write_data.size() ||
        !m_serialPort->waitForBytesWritten(timeout))
        return kes::ResultTxFailed;
    KesProtocol::PacketItem item;
    item.tick = QDateTime::currentMSecsSinceEpoch();
    item.direction = 0;
    item.version = protocolVersion();
    item.packet = write_data;
    emit outputPacket(item);
    return kes::ResultSuccess;
}

// --- replay -----------------------------------------------------------------------------------

void KesPort::setPlayList(const QVector<KesProtocol::PacketItem> &list)
{
    QMutexLocker locker(&m_lock);
    m_playList = list;
}

QVector<KesProtocol::PacketItem> KesPort::playList() const
{
    QMutexLocker locker(&m_lock);
    return m_playList;
}

void KesPort::startPlay()
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_playList.isEmpty())
            m_replayClock = m_playList.first().tick;
    }
    m_playing.store(true);
    m_playIndex = 0;
    m_playTimer->start(1);
}

void KesPort::stopPlay()
{
    m_playTimer->stop();
    m_playing.store(false);
    emit playStopped();
}

void KesPort::onPlayTimer()
{
    KesProtocol::PacketItem item;
    {
        QMutexLocker locker(&m_lock);
        if (m_playIndex >= m_playList.size()) {
            locker.unlock();
            stopPlay();
            return;
        }
        item = m_playList.at(m_playIndex);
    }
    // The clock runs one unit per tick from the first packet's time stamp, so the recorded
    // spacing is kept at the resolution of the timer.
    if (m_replayClock < item.tick) {
        ++m_replayClock;
        return;
    }
    int instruction = -1;
    if (item.version == kes::Protocol::Version1)
        instruction = 4;
    else if (item.version == kes::Protocol::Version2)
        instruction = 7;
    // Only what this side sent is sent again: a recorded status packet put back on the bus would
    // reach the devices as an instruction. 0x55 marks a 2.0 status, 0x00 a clean 1.0 status.
    const bool send = item.direction == 0 && instruction >= 0 && item.packet.size() > instruction &&
                      uchar(item.packet.at(instruction)) != 0x00 &&
                      uchar(item.packet.at(instruction)) != kes::instruction::status;
    if (send) {
        emit playIndexChanged(m_playIndex);
        writeRaw(item.packet);
    }
    ++m_playIndex;
    ++m_replayClock;
}

// --- bytes between requests -------------------------------------------------------------------

void KesPort::handleReadyRead()
{
    if (isBootloaderMode())
        return; // the firmware engine reads the port itself
    if (protocolVersion() != kes::Protocol::Modbus) {
        // A request that waits for its reply reads the bytes itself.
        KesProtocol *protocol = currentProtocol();
        if (protocol && !protocol->isReceiving())
            protocol->parseIncoming();
        return;
    }
    m_modbusTimer->stop();
    emit updateRxStatus(true);
    m_modbusBuffer.append(m_serialPort->readAll());
    emit updateRxStatus(false);
    scanModbusFrames();
}

void KesPort::scanModbusFrames()
{
    while (m_modbusBuffer.size() >= kModbusMinFrame) {
        const int length = kes::modbusFrameLength(m_modbusBuffer);
        if (length == 0)
            break;
        KesProtocol::PacketItem item;
        item.tick = QDateTime::currentMSecsSinceEpoch();
        item.direction = 1;
        item.version = kes::Protocol::Modbus;
        item.packet = m_modbusBuffer.left(length);
        m_modbusBuffer.remove(0, length);
        emit outputPacket(item);
    }
    if (m_modbusBuffer.size() > kModbusMaxUnframed)
        m_modbusBuffer.remove(0, m_modbusBuffer.size() - kModbusMaxUnframed);
    // Whatever is left either completes with the next bytes or is dropped after a silence, so
    // a short frame is never glued in front of the next one.
    if (!m_modbusBuffer.isEmpty())
        m_modbusTimer->start(kModbusSilenceMs);
}

void KesPort::onModbusTimeoutTimer()
{
    m_modbusBuffer.clear();
}
