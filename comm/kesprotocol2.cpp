#include "comm/kesprotocol2.h"

#include "comm/instructions.h"
#include "comm/replywait.h"
#include "devmodel/bytereader.h"
#include "devmodel/constants.h"

#include <QIODevice>

#include <array>

// Framing of protocol 2.0: CRC, stuffing, transmit, the status-packet receive and the
// asynchronous parser. The instructions are in kesprotocol2ops.cpp, the collecting operations in
// kesprotocol2collect.cpp and the bootloader dialect in kesprotocol2boot.cpp.

namespace {
constexpr int maxRequest = 4096; // after stuffing, without the CRC
constexpr int maxReceived = 61440;
constexpr int minimumPacket = 10; // header, ID, LEN, instruction, error and CRC
namespace inst = kes::instruction;

const ushort *crcTable()
{
    static const auto table = [] {
        std::array<ushort, 256> t{};
        for (int i = 0; i < 256; ++i) {
            ushort crc = ushort(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? ushort((crc << 1) ^ 0x8005) : ushort(crc << 1);
            t[size_t(i)] = crc;
        }
        return t;
    }();
    return table.data();
}

int lenField(const QByteArray &p)
{
    return uchar(p[5]) | (uchar(p[6]) << 8);
}

void setLenField(QByteArray &p, int len)
{
    p[5] = char(len & 0xFF);
    p[6] = char((len >> 8) & 0xFF);
}
} // namespace

KesProtocol2::KesProtocol2(QObject *parent)
    : KesProtocol(parent)
{
}

const QByteArray &KesProtocol2::packetHeader()
{
    static const QByteArray header("\xFF\xFF\xFD\x00", 4);
    return header;
}

const QByteArray &KesProtocol2::bootHeader()
{
    static const QByteArray header("\xFF\xFF\xFD\x0A", 4);
    return header;
}

kes::Protocol KesProtocol2::protocolVersion() const
{
    return kes::Protocol::Version2;
}

ushort KesProtocol2::crc16(ushort crc, const uchar *bytes, int length)
{
    const ushort *table = crcTable();
    for (int i = 0; i < length; ++i)
        crc = ushort((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

ushort KesProtocol2::crc16(ushort crc, const QByteArray &bytes, ushort length)
{
    const int n = qMin(int(length), bytes.size());
    return crc16(crc, reinterpret_cast<const uchar *>(bytes.constData()), n);
}

QByteArray KesProtocol2::instructionPacket(uchar id, uchar instruction, const QByteArray &params,
                                           const QByteArray &header)
{
    const int len = params.size() + 3;
    QByteArray p = header;
    p.reserve(params.size() + 10);
    p.append(char(id)).append(char(len & 0xFF)).append(char((len >> 8) & 0xFF));
    p.append(char(instruction)).append(params);
    return p;
}

void KesProtocol2::addStuffing(QByteArray &packet)
{
    static const QByteArray pattern("\xFF\xFF\xFD", 3);
    int p = packet.indexOf(pattern, 7);
    if (p < 0 || packet.size() < 7)
        return;
    int len = lenField(packet);
    while (p >= 0) {
        packet.insert(p + 3, char(0xFD));
        ++len;
        p = packet.indexOf(pattern, p + 4);
    }
    setLenField(packet, len);
}

void KesProtocol2::removeStuffing(QByteArray &packet)
{
    static const QByteArray pattern("\xFF\xFF\xFD\xFD", 4);
    int p = packet.indexOf(pattern, 7);
    if (p < 0 || packet.size() < 7)
        return;
    int len = lenField(packet);
    while (p >= 0) {
        packet.remove(p + 3, 1);
        --len;
        p = packet.indexOf(pattern, p + 3);
    }
    setLenField(packet, len);
}

int KesProtocol2::txPacket(QByteArray &packet)
{
    addStuffing(packet);
    if (packet.size() > maxRequest)
        return kes::ResultTooLong;
    const ushort crc = crc16(0, packet, ushort(packet.size()));
    packet.append(char(crc & 0xFF)).append(char(crc >> 8));
    return transmit(packet);
}

int KesProtocol2::takeStatusPacket(const QByteArray &header, StatusFrom from, QByteArray &packet)
{
    int need = minimumPacket;
    for (;;) {
        // Waits only for bytes the buffer lacks: a packet already there is taken at once.
        if (m_rxBuffer.size() < need) {
            if (readWithinWindow() == WindowRead::Over) {
                m_rxBuffer.clear();
                return kes::ResultTimeout;
            }
            continue;
        }
        const int k = m_rxBuffer.indexOf(header);
        if (k != 0) {
            m_rxBuffer.remove(0, k < 0 ? 1 : k);
            continue;
        }
        const int total = lenField(m_rxBuffer) + 7;
        // Only status packets are taken; an echoed request in front of one is skipped.
        if (total > maxReceived || uchar(m_rxBuffer[7]) != inst::status ||
            (from == StatusFrom::Devices && uchar(m_rxBuffer[4]) > kes::highestDeviceId)) {
            m_rxBuffer.remove(0, 1);
            continue;
        }
        if (m_rxBuffer.size() < total) {
            need = total;
            continue;
        }
        const ushort crc = crc16(0, m_rxBuffer, ushort(total - 2));
        if (crc != (uchar(m_rxBuffer[total - 2]) | (uchar(m_rxBuffer[total - 1]) << 8))) {
            m_rxBuffer.clear();
            return kes::ResultCorrupt;
        }
        packet = m_rxBuffer.left(total);
        m_rxBuffer.remove(0, total);
        return kes::ResultSuccess;
    }
}

int KesProtocol2::rxPacket(QByteArray &packet, bool raw)
{
    ReceivingGuard guard(this);
    const int r = takeStatusPacket(packetHeader(), StatusFrom::Any, packet);
    if (r != kes::ResultSuccess)
        return r;
    emitPacket(1, packet);
    if (!raw)
        removeStuffing(packet);
    return kes::ResultSuccess;
}

int KesProtocol2::txRxPacket(QByteArray &request, QByteArray &reply, uchar *error, bool raw)
{
    // A fast device can answer while the write is still being confirmed; keep the asynchronous
    // parser away from those bytes from the start of the exchange.
    ReceivingGuard guard(this);
    if (request.size() > 7)
        dropStaleInput(uchar(request[4]));
    int r = txPacket(request);
    if (r != kes::ResultSuccess)
        return r;
    const int n = request.size();
    const uchar id = uchar(request[4]);
    const uchar instruction = uchar(request[7]);
    if (instruction == inst::fastBulkRead) {
        const int count = (n - 10) / 5;
        int bytes = 8 + 10 * count;
        for (int k = 0; k < count; ++k) {
            const int at = 8 + 5 * k + 3;
            bytes += (uchar(request[at]) | (uchar(request[at + 1]) << 8)) + 4;
        }
        setPacketTimeout(bytes);
    } else if (id == kes::broadcastId || instruction == inst::action) {
        return kes::ResultSuccess;
    } else if (instruction == inst::read && n >= 12) {
        setPacketTimeout(11 + (uchar(request[10]) | (uchar(request[11]) << 8)));
    } else if (instruction == inst::backup) {
        setTimeout(2000);
    } else if (instruction == inst::clear) {
        setTimeout(10000);
    } else {
        setPacketTimeout(11);
    }
    return receiveFitting(request, reply, error, raw);
}

// Takes the first status packet that answers the request: from its ID and, where the
// instruction implies it, of the length it implies. Anything else (a late answer to an earlier
// request, another device's answer) is dropped, and the wait goes on in the same window. A
// fitting answer with fewer data bytes than asked ends the exchange as a short reply when the
// window passes without a whole one, unless its error byte says the device refused the request:
// then it is the answer.
int KesProtocol2::receiveFitting(const QByteArray &request, QByteArray &reply, uchar *error,
                                 bool raw)
{
    const uchar id = uchar(request[4]);
    const int expected = expectedReplyLength(request);
    // A fast bulk read's error bytes are the entries' own, in the reply's body: none of them
    // speaks for the whole reply, so a short combined reply is never taken as a refusal.
    const bool combined = uchar(request[7]) == inst::fastBulkRead;
    return kes::receiveAnswer(
        [this, raw](QByteArray &packet) { return rxPacket(packet, raw); },
        [&request, id, raw, expected](const QByteArray &packet) {
            return uchar(packet[4]) != id ? 1 : replyFits(request, packet, raw, expected);
        },
        combined ? kes::Protocol::Unknown : protocolVersion(), 8, minStatusSize, reply,
        combined ? nullptr : error, [this, id] { noteUnanswered(id); });
}

// The length of the whole status packet (stuffing removed) that answers a request; -1 when any
// length does.
int KesProtocol2::expectedReplyLength(const QByteArray &request)
{
    auto word = [&request](int at) { return uchar(request[at]) | (uchar(request[at + 1]) << 8); };
    const int n = request.size(); // as sent: stuffed, CRC included
    switch (uchar(request[7])) {
    case inst::read: // a read of L bytes (a dump read carries one byte more and any length)
        return n == 14 ? 11 + word(10) : -1;
    case inst::write: // writes are acknowledged without data
    case inst::regWrite:
    case inst::sysWrite:
        return 11;
    case inst::fastBulkRead: { // fast bulk read: per entry error, ID, data and two check bytes
        int total = 8;
        for (int at = 8; at + 5 <= n - 2; at += 5)
            total += word(at + 3) + 4;
        return total;
    }
    default:
        return -1;
    }
}

// 0 when the reply from the request's ID answers it; -1 when it is shorter than the answer
// (a short reply); 1 when it cannot be the answer.
int KesProtocol2::replyFits(const QByteArray &request, const QByteArray &reply, bool raw,
                            int expected)
{
    if (expected < 0)
        return 0;
    QByteArray plain = reply;
    if (raw)
        removeStuffing(plain);
    if (plain.size() < expected)
        return -1;
    if (plain.size() > expected)
        return 1;
    if (uchar(request[7]) != inst::fastBulkRead)
        return 0;
    // every segment of a combined reply comes from the device of its entry
    int p = 8;
    for (int at = 8; at + 5 <= request.size() - 2; at += 5) {
        if (uchar(plain[p + 1]) != uchar(request[at]))
            return 1;
        p += (uchar(request[at + 3]) | (uchar(request[at + 4]) << 8)) + 4;
    }
    return 0;
}

void KesProtocol2::parseIncoming()
{
    emit updateRxStatus(true);
    m_rxBuffer.append(m_device->readAll());
    emit updateRxStatus(false);
    while (m_rxBuffer.size() >= 9) {
        const int k = m_rxBuffer.indexOf(packetHeader());
        if (k != 0) {
            m_rxBuffer.remove(0, k < 0 ? 1 : k);
            continue;
        }
        const int len = lenField(m_rxBuffer);
        if (uchar(m_rxBuffer[4]) == 255 || len > maxReceived) {
            m_rxBuffer.remove(0, 1);
            continue;
        }
        const int total = len + 7;
        if (m_rxBuffer.size() < total)
            return;
        const ushort crc = crc16(0, m_rxBuffer, ushort(total - 2));
        if (crc != (uchar(m_rxBuffer[total - 2]) | (uchar(m_rxBuffer[total - 1]) << 8))) {
            m_rxBuffer.clear();
            return;
        }
        const QByteArray packet = m_rxBuffer.left(total);
        m_rxBuffer.remove(0, total);
        emitPacket(1, packet);
    }
}
