/*
 * Implements protocol 1.0 on top of KesProtocol's shared transmit and receive steps. request()
 * lays out FF FF, ID, LEN and instruction before the parameters, and txPacket appends the checksum
 * and writes the packet through transmit. txRxPacket first clears stale input for the target, then
 * sizes a reply window to the expected status packet and hands rxPacket and a fit test to
 * kes::receiveAnswer. rxPacket resynchronises on FF FF headers inside that window, while
 * parseIncoming does the same for bytes that arrive when no request waits. ping, read and the
 * write family are built on txRxPacket, and the remaining operations return ResultNotSupported.
 */
#include "comm/kesprotocol1.h"

#include "comm/instructions.h"
#include "comm/replywait.h"
#include "devmodel/constants.h"
#include "devmodel/requesterror.h"

#include <QIODevice>

#include <cstring>

namespace {
// Size limit for a request before its checksum is added; txPacket refuses anything longer with
// ResultTooLong.
constexpr int maxRequest = 250; // bytes before the checksum
// Largest LEN byte accepted in a received header; a larger value is taken as noise, and the scan
// moves on by one byte.
constexpr int maxLen = 250;
namespace inst = kes::instruction;
} // namespace

KesProtocol1::KesProtocol1(QObject *parent)
    : KesProtocol(parent)
{
}

kes::Protocol KesProtocol1::protocolVersion() const
{
    return kes::Protocol::Version1;
}

// Sums the bytes in [from, to) modulo 256 and inverts the sum, stopping early at the end of the
// packet. For example, bytes 01 02 03 sum to 06, so the checksum is F9.
uchar KesProtocol1::checksum(const QByteArray &packet, int from, int to)
{
    uchar sum = 0;
    for (int i = from; i < to && i < packet.size(); ++i)
        sum = uchar(sum + uchar(packet[i]));
    return uchar(~sum);
}

// LEN counts the parameters plus the instruction and checksum bytes: a ping with no parameters
// gets LEN 2, and a read with address and length gets LEN 4. The checksum is not added here.
QByteArray KesProtocol1::request(uchar id, uchar instruction, const QByteArray &params)
{
    QByteArray p;
    p.reserve(params.size() + 6);
    p.append(char(0xFF)).append(char(0xFF)).append(char(id));
    p.append(char(uchar(params.size() + 2))).append(char(instruction)).append(params);
    return p;
}

int KesProtocol1::txPacket(QByteArray &packet)
{
    if (packet.size() > maxRequest)
        return kes::ResultTooLong;
    // The checksum covers everything from the ID on and skips the FF FF header.
    packet.append(char(checksum(packet, 2, packet.size())));
    return transmit(packet);
}

int KesProtocol1::rxPacket(QByteArray &packet)
{
    ReceivingGuard guard(this);
    // Bytes the buffer must hold before the next parse step; it grows to the whole packet once LEN
    // is known.
    int need = 5;
    for (;;) {
        if (m_rxBuffer.size() < need) {
            if (readWithinWindow() == WindowRead::Over) {
                m_rxBuffer.clear();
                return kes::ResultTimeout;
            }
            continue;
        }
        // With no header anywhere, only one byte is dropped, because a trailing FF may be the
        // first half of the next header.
        const int k = m_rxBuffer.indexOf(QByteArray("\xFF\xFF", 2));
        if (k != 0) {
            m_rxBuffer.remove(0, k < 0 ? 1 : k);
            continue;
        }
        if (m_rxBuffer.size() < 3) {
            need = 4;
            continue;
        }
        // A status packet comes from a single device, so ID 254 and 255 are rejected here;
        // dropping one byte lets a run of FF FF FF realign.
        if (uchar(m_rxBuffer[2]) > 253) { // also skips a third FF of a longer run
            m_rxBuffer.remove(0, 1);
            continue;
        }
        if (m_rxBuffer.size() < 4) {
            need = 4;
            continue;
        }
        const int len = uchar(m_rxBuffer[3]);
        if (len > maxLen) {
            m_rxBuffer.remove(0, 1);
            continue;
        }
        // The whole packet is FF FF, ID, LEN and then LEN bytes (error, parameters, checksum); for
        // example, LEN 2 gives 6 bytes.
        need = len + 4;
        if (m_rxBuffer.size() < need)
            continue;
        // A bad checksum discards everything buffered and ends the exchange; it does not rescan
        // for a later header.
        if (checksum(m_rxBuffer, 2, len + 3) != uchar(m_rxBuffer[len + 3])) {
            m_rxBuffer.clear();
            return kes::ResultCorrupt;
        }
        // Bytes after this packet stay buffered for the next receive or for parseIncoming.
        packet = m_rxBuffer.left(need);
        m_rxBuffer.remove(0, need);
        emitPacket(1, packet);
        return kes::ResultSuccess;
    }
}

int KesProtocol1::txRxPacket(QByteArray &request, QByteArray &reply, uchar *error)
{
    // A fast device can answer while the write is still being confirmed; keep the asynchronous
    // parser away from those bytes from the start of the exchange.
    ReceivingGuard guard(this);
    if (request.size() > 4)
        dropStaleInput(uchar(request[2]));
    int r = txPacket(request);
    if (r != kes::ResultSuccess)
        return r;
    const uchar id = uchar(request[2]);
    const uchar instruction = uchar(request[4]);
    // Broadcast and action get no status packet, so success here only means the request was
    // written.
    if (id == kes::broadcastId || instruction == inst::action)
        return kes::ResultSuccess;
    // The status packet that answers: a read of L bytes brings L parameters, a ping or a write
    // none.
    int expected = -1;
    // request[6] is the read length L, so the reply is 6 + L bytes. For a 7-byte read at 57600
    // bps, the window is packetTimeout(13), about 2.3 + 34 ms plus the latency, which truncates to
    // 36 ms.
    if (instruction == inst::read && request.size() > 6) {
        setPacketTimeout(6 + uchar(request[6]));
        expected = 6 + uchar(request[6]);
    } else {
        setPacketTimeout(6);
        if (instruction == inst::ping || instruction == inst::write ||
            instruction == inst::regWrite || instruction == inst::sysWrite)
            expected = 6;
    }
    // Replies from other IDs, and from this ID with a length that cannot answer this request
    // (a late answer to an earlier one), are dropped; the wait goes on in the same window.
    const auto fit = [id, expected](const QByteArray &packet) {
        // The test returns 0 to accept a packet, and 1 for another ID or for a packet longer than
        // expected. It returns -1 for one that is shorter, and any length from this ID is accepted
        // when no size is expected.
        if (uchar(packet[2]) != id)
            return 1;
        if (expected < 0 || packet.size() == expected)
            return 0;
        return packet.size() < expected ? -1 : 1;
    };
    // The smallest status packet that holds an error byte: FF FF, ID, LEN, error, checksum.
    constexpr int minStatusSize = 6;
    // The last callback notes the ID as unanswered, so the next request to it first waits out the
    // late-reply grace.
    return kes::receiveAnswer([this](QByteArray &packet) { return rxPacket(packet); }, fit,
                              protocolVersion(), 4, minStatusSize, reply, error,
                              [this, id] { noteUnanswered(id); });
}

int KesProtocol1::simpleRequest(uchar instruction, uchar id, uchar *error)
{
    QByteArray req = request(id, instruction);
    QByteArray reply;
    // The error byte is copied out even when the exchange failed; it stays 0 unless receiveAnswer
    // set it.
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err);
    if (error)
        *error = err;
    return r;
}

int KesProtocol1::ping(uchar id, ushort *model_number, uchar *firmware_version, uchar *error)
{
    // After the ping answers, the first 7 bytes are read. The reported error and the returned
    // result come from that read, so a timed-out read fails the whole ping.
    int r = simpleRequest(inst::ping, id, error);
    if (r != kes::ResultSuccess)
        return r;
    uchar data[7] = {};
    uchar readError = 0;
    r = read(id, 0, 7, data, &readError);
    if (error)
        *error = readError;
    // A device that refuses the read has answered, but told nothing of its model.
    if (r == kes::ResultSuccess && !kes::isRequestError(protocolVersion(), readError)) {
        if (model_number)
            *model_number = ushort(data[0] + 256 * data[1]);
        if (firmware_version)
            *firmware_version = data[2] != 0 ? data[2] : data[6];
    }
    return r;
}

int KesProtocol1::read(uchar id, ushort address, ushort length, uchar *data, uchar *error)
{
    QByteArray params;
    // Only the low bytes of address and length are sent: address 0x0123 goes out as 0x23.
    params.append(char(uchar(address))).append(char(uchar(length)));
    QByteArray req = request(id, inst::read, params);
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err);
    if (error)
        *error = err;
    if (r != kes::ResultSuccess || !data)
        return r;
    // A unicast reply that was taken holds exactly `length` parameters, or none when the device
    // refused the read (its error byte says so, and the caller's buffer keeps what it held); the
    // broadcast, which gets no reply, leaves zeros.
    if (!reply.isEmpty() && reply.size() < 6 + length)
        return r;
    // Reply layout is FF FF, ID, LEN, error, parameters, checksum, so the parameters start at
    // index 5.
    const int available = qMax(0, reply.size() - 6); // parameters between error byte and checksum
    const int n = qMin(int(length), available);
    if (n > 0)
        std::memcpy(data, reply.constData() + 5, size_t(n));
    if (n < length)
        std::memset(data + n, 0, size_t(length - n));
    return r;
}

int KesProtocol1::writeInstruction(uchar instruction, uchar id, ushort address, ushort length,
                                   const uchar *data, uchar *error)
{
    QByteArray params;
    params.reserve(length + 1);
    params.append(char(uchar(address)));
    // A null data pointer with a non-zero length sends zeros.
    if (length > 0 && data)
        params.append(reinterpret_cast<const char *>(data), length);
    else if (length > 0)
        params.append(QByteArray(length, '\0'));
    QByteArray req = request(id, instruction, params);
    req[3] = char(uchar(length + 3)); // the low byte, also for over-long requests
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err);
    if (error)
        *error = err;
    return r;
}

int KesProtocol1::write(uchar id, ushort address, ushort length, const uchar *data, uchar *error)
{
    return writeInstruction(inst::write, id, address, length, data, error);
}

int KesProtocol1::regWrite(uchar id, ushort address, ushort length, const uchar *data)
{
    return writeInstruction(inst::regWrite, id, address, length, data, nullptr);
}

int KesProtocol1::sysWrite(uchar id, ushort address, ushort length, const uchar *data, uchar *error)
{
    return writeInstruction(inst::sysWrite, id, address, length, data, error);
}

int KesProtocol1::action(uchar id)
{
    return simpleRequest(inst::action, id, nullptr);
}

int KesProtocol1::reset(uchar id)
{
    uchar error = 0;
    const int r = simpleRequest(inst::factoryReset, id, &error);
    // The error byte is reported only on success and is otherwise 0. restart below also signals
    // through resetCompleted.
    emit resetCompleted(r, id, r == kes::ResultSuccess ? error : 0);
    return r;
}

int KesProtocol1::restart(uchar id)
{
    uchar error = 0;
    const int r = simpleRequest(inst::restart, id, &error);
    emit resetCompleted(r, id, r == kes::ResultSuccess ? error : 0);
    return r;
}

int KesProtocol1::reboot(uchar id)
{
    uchar error = 0;
    const int r = simpleRequest(inst::reboot, id, &error);
    emit rebootCompleted(r, id, r == kes::ResultSuccess ? error : 0);
    return r;
}

// Unlike rxPacket, this keeps packets addressed to ID 254 and waits for no window: an incomplete
// packet stays buffered until the next call, and a bad checksum silently discards everything.
void KesProtocol1::parseIncoming()
{
    emit updateRxStatus(true);
    m_rxBuffer.append(m_device->readAll());
    emit updateRxStatus(false);
    while (m_rxBuffer.size() >= 5) {
        const int k = m_rxBuffer.indexOf(QByteArray("\xFF\xFF", 2));
        if (k != 0) {
            m_rxBuffer.remove(0, k < 0 ? 1 : k);
            continue;
        }
        // Broadcast instructions of another master (ID 254) are logged too.
        if (uchar(m_rxBuffer[2]) == 255) {
            m_rxBuffer.remove(0, 1);
            continue;
        }
        const int len = uchar(m_rxBuffer[3]);
        if (len > maxLen) {
            m_rxBuffer.remove(0, 1);
            continue;
        }
        if (m_rxBuffer.size() < len + 4)
            return;
        if (checksum(m_rxBuffer, 2, len + 3) != uchar(m_rxBuffer[len + 3])) {
            m_rxBuffer.clear();
            return;
        }
        const QByteArray packet = m_rxBuffer.left(len + 4);
        m_rxBuffer.remove(0, len + 4);
        emitPacket(1, packet);
    }
}

// The operations from here to the end have no 1.0 form in this class: they return
// ResultNotSupported without writing to the line and leave their out-parameters untouched.
int KesProtocol1::clear(uchar, uchar)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::broadcastPing(int)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::bulkRead(const QVector<BulkReadEntry> &, QVector<BulkReadResult> *)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::bulkWrite(const QByteArray &)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::reservedWrite(const QByteArray &)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::syncWrite(ushort, ushort, const QByteArray &)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::shufflePing(int)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::shuffleId(uchar, const QByteArray &, int, int)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::reservedShuffle(uchar, const QByteArray &, int, int)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::fastBulkRead(const QVector<BulkReadEntry> &, QVector<BulkReadResult> *)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::auxBackup(uchar)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::auxRestore(uchar)
{
    return kes::ResultNotSupported;
}

int KesProtocol1::readDump(uchar, ushort, ushort, uchar, QByteArray *)
{
    return kes::ResultNotSupported;
}
