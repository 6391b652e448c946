/*
 * Builds the protocol 2.0 instruction packets, sends them through txRxPacket or txPacket, and
 * unpacks the reply into the caller's pointers, result records or completion signals. The
 * anonymous-namespace helpers lay out parameters little-endian. Status replies are read with the
 * error byte at 8 and data from 9. Broadcast sync and bulk writes only send, while bulkRead holds
 * a ReceivingGuard and takes one reply per entry, in entry order. Operations this class does not
 * carry out return ResultNotSupported.
 */
#include "comm/deviceconstants.h"
#include "comm/instructions.h"
#include "comm/kesprotocol2.h"
#include "comm/replywait.h"
#include "devmodel/bytereader.h"
#include "devmodel/constants.h"

#include <cstring>

// The instruction operations of protocol 2.0.

namespace {

namespace inst = kes::instruction;

// Appends the low 16 bits of value, low byte first, so 0x1234 goes out as 0x34 then 0x12, and any
// higher bits are dropped.
void appendWord(QByteArray &p, int value)
{
    p.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// All four bytes go out low byte first, so 0x11223344 is appended as 0x44 0x33 0x22 0x11.
void appendLong(QByteArray &p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p.append(char((value >> (8 * i)) & 0xFF));
}

// length bytes of reply from offset `from`, never beyond `end`; missing bytes read as 0.
QByteArray takeBytes(const QByteArray &reply, int from, int length, int end)
{
    QByteArray data(length, '\0');
    // n counts the bytes really available, clamped to 0..length. With length 4, from 9 and a
    // 15-byte reply whose end is 13, n is 4; with a 12-byte reply whose end is 10, n is 1 and the
    // last three bytes stay zero.
    const int n = qBound(0, qMin(end, reply.size()) - from, length);
    if (n > 0)
        std::memcpy(data.data(), reply.constData() + from, size_t(n));
    return data;
}

QByteArray entryBlock(const QVector<KesProtocol::BulkReadEntry> &entries)
{
    // Each entry becomes five bytes: the ID's low byte, then the address and the length as
    // little-endian words.
    QByteArray params;
    params.reserve(entries.size() * 5);
    for (const auto &e : entries) {
        params.append(char(e.id & 0xFF));
        appendWord(params, e.address);
        appendWord(params, e.length);
    }
    return params;
}
} // namespace

// Sends one instruction and waits for its status, keeping only the result code and the device's
// error byte; any data in the reply is dropped, and error is written only when it is non-null.
int KesProtocol2::simpleRequest(uchar id, uchar instruction, const QByteArray &params, uchar *error)
{
    QByteArray req = instructionPacket(id, instruction, params);
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err, false);
    if (error)
        *error = err;
    return r;
}

int KesProtocol2::ping(uchar id, ushort *model_number, uchar *firmware_version, uchar *error)
{
    QByteArray req = instructionPacket(id, inst::ping, {});
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err, false);
    if (error)
        *error = err;
    if (r != kes::ResultSuccess)
        return r;
    // A full reply carries the model number at 9 and 10 and the firmware version at 11. A 10-byte
    // reply yields only the low model byte, and anything shorter leaves both values at 0.
    const int n = reply.size();
    if (model_number)
        *model_number = n >= 11   ? ushort(uchar(reply[9]) | (uchar(reply[10]) << 8))
                        : n == 10 ? ushort(uchar(reply[9]))
                                  : ushort(0);
    if (firmware_version)
        *firmware_version = n >= 12 ? uchar(reply[11]) : 0;
    return r;
}

int KesProtocol2::read(uchar id, ushort address, ushort length, uchar *data, uchar *error)
{
    QByteArray params;
    appendWord(params, address);
    appendWord(params, length);
    QByteArray req = instructionPacket(id, inst::read, params);
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err, false);
    if (error)
        *error = err;
    // A unicast reply that was taken holds exactly `length` data bytes, or none when the device
    // refused the read (its error byte says so, and the caller's buffer keeps what it held); the
    // unanswered broadcast holds none and leaves zeros.
    const bool refused = !reply.isEmpty() && reply.size() < 11 + length;
    if (r == kes::ResultSuccess && data && length > 0 && !refused) {
        // Data starts after the nine leading bytes and stops before the two trailing check bytes,
        // so with length 4 a 15-byte reply yields bytes 9 to 12.
        const QByteArray bytes = takeBytes(reply, 9, length, reply.size() - 2);
        std::memcpy(data, bytes.constData(), length);
    }
    return r;
}

int KesProtocol2::writeInstruction(uchar instruction, uchar id, ushort address, ushort length,
                                   const uchar *data, uchar *error)
{
    QByteArray params;
    params.reserve(length + 2);
    appendWord(params, address);
    // Without a data pointer, length zero bytes are sent in its place, so the write still covers
    // length bytes.
    if (length > 0 && data)
        params.append(reinterpret_cast<const char *>(data), length);
    else if (length > 0)
        params.append(QByteArray(length, '\0'));
    return simpleRequest(id, instruction, params, error);
}

int KesProtocol2::write(uchar id, ushort address, ushort length, const uchar *data, uchar *error)
{
    return writeInstruction(inst::write, id, address, length, data, error);
}

// regWrite hands back no error byte; the device's error is dropped.
int KesProtocol2::regWrite(uchar id, ushort address, ushort length, const uchar *data)
{
    return writeInstruction(inst::regWrite, id, address, length, data, nullptr);
}

int KesProtocol2::sysWrite(uchar id, ushort address, ushort length, const uchar *data, uchar *error)
{
    return writeInstruction(inst::sysWrite, id, address, length, data, error);
}

int KesProtocol2::action(uchar id)
{
    return simpleRequest(id, inst::action, {}, nullptr);
}

int KesProtocol2::reset(uchar id)
{
    uchar error = 0;
    const int r = simpleRequest(id, inst::factoryReset, QByteArray(1, char(0x02)), &error);
    // The completion signal carries the result and the error byte whether or not the exchange
    // succeeded; reboot, clear and the backup pair do the same.
    emit resetCompleted(r, id, error);
    return r;
}

int KesProtocol2::reboot(uchar id)
{
    uchar error = 0;
    const int r = simpleRequest(id, inst::reboot, {}, &error);
    emit rebootCompleted(r, id, error);
    return r;
}

// Always refused here; the ID is ignored.
int KesProtocol2::restart(uchar)
{
    return kes::ResultNotSupported;
}

int KesProtocol2::clear(uchar id, uchar param)
{
    const kes::DeviceConstants c = kes::deviceConstants();
    QByteArray params(1, char(param));
    // The guard word follows the clear parameter: clearGuard1 for 1, clearGuard2 for 2 and zero
    // for any other value.
    appendLong(params, param == 1 ? c.clearGuard1 : param == 2 ? c.clearGuard2 : 0u);
    uchar error = 0;
    const int r = simpleRequest(id, inst::clear, params, &error);
    emit clearCompleted(r, id, error);
    return r;
}

int KesProtocol2::auxBackup(uchar id)
{
    const kes::DeviceConstants c = kes::deviceConstants();
    // Backup and restore share the backup instruction and its guard, and only the first parameter
    // byte, 0x01 or 0x02, tells them apart.
    QByteArray params(1, char(0x01));
    params.append(reinterpret_cast<const char *>(c.backupGuard.data()), 4);
    uchar error = 0;
    const int r = simpleRequest(id, inst::backup, params, &error);
    emit auxBackupCompleted(r, id, error);
    return r;
}

int KesProtocol2::auxRestore(uchar id)
{
    const kes::DeviceConstants c = kes::deviceConstants();
    QByteArray params(1, char(0x02));
    params.append(reinterpret_cast<const char *>(c.backupGuard.data()), 4);
    uchar error = 0;
    const int r = simpleRequest(id, inst::backup, params, &error);
    emit auxRestoreCompleted(r, id, error);
    return r;
}

int KesProtocol2::readDump(uchar id, ushort index, ushort size, uchar type, QByteArray *data)
{
    if (data)
        data->clear();
    QByteArray params;
    // The top bit of the index word is set, and a type byte follows the size, all sent with the
    // read instruction.
    appendWord(params, index | 0x8000);
    appendWord(params, size);
    params.append(char(type));
    QByteArray req = instructionPacket(id, inst::read, params);
    QByteArray reply;
    uchar error = 0;
    const int r = txRxPacket(req, reply, &error, false);
    if (data)
        *data = reply;
    return r;
}

int KesProtocol2::syncWrite(ushort address, ushort data_length, const QByteArray &param)
{
    QByteArray params;
    appendWord(params, address);
    appendWord(params, data_length);
    // param follows the address and length words as given; nothing waits for replies, so the
    // result covers only the send.
    params.append(param);
    QByteArray req = instructionPacket(kes::broadcastId, inst::syncWrite, params);
    return txPacket(req);
}

int KesProtocol2::bulkWrite(const QByteArray &param)
{
    QByteArray req = instructionPacket(kes::broadcastId, inst::bulkWrite, param);
    return txPacket(req);
}

int KesProtocol2::bulkRead(const QVector<BulkReadEntry> &entries, QVector<BulkReadResult> *results)
{
    // Keep the asynchronous parser away from replies that arrive during the write.
    ReceivingGuard guard(this);
    QByteArray req = instructionPacket(kes::broadcastId, inst::bulkRead, entryBlock(entries));
    dropStaleInput(kes::broadcastId);
    int r = txPacket(req);
    if (r != kes::ResultSuccess)
        return r;
    for (const auto &e : entries) {
        const int length = e.length & 0xFFFF;
        // Each entry's reply gets a timeout sized to its length, 2 * length + 11, so a 4-byte
        // entry gets 19.
        setPacketTimeout(2 * length + 11);
        QByteArray reply;
        r = receiveEntry(uchar(e.id & 0xFF), length, reply);
        // The first entry that fails ends the read with its result, and the entries already taken
        // stay in results.
        if (r != kes::ResultSuccess)
            return r;
        BulkReadResult result;
        result.id = e.id;
        result.address = e.address;
        result.length = e.length;
        result.data = takeBytes(reply, 9, length, reply.size() - 2);
        result.error = kes::byteAt(reply, 8);
        if (results)
            results->append(result);
    }
    return kes::ResultSuccess;
}

// The reply of one bulk-read entry: from the entry's device and with the entry's length; see
// receiveFitting().
int KesProtocol2::receiveEntry(uchar id, int length, QByteArray &reply)
{
    // The check gives 0 for a packet from this ID that is exactly length + 11 bytes, -1 for a
    // shorter one from this ID, and 1 for another ID or a longer packet. noteUnanswered(id) is
    // handed to receiveAnswer as its last callback.
    return kes::receiveAnswer([this](QByteArray &packet) { return rxPacket(packet, false); },
                              [id, length](const QByteArray &packet) {
                                  if (uchar(packet[4]) != id)
                                      return 1;
                                  if (packet.size() == length + 11)
                                      return 0;
                                  return packet.size() < length + 11 ? -1 : 1;
                              },
                              protocolVersion(), 8, minStatusSize, reply, nullptr,
                              [this, id] { noteUnanswered(id); });
}

int KesProtocol2::fastBulkRead(const QVector<BulkReadEntry> &entries,
                               QVector<BulkReadResult> *results)
{
    QByteArray req = instructionPacket(kes::broadcastId, inst::fastBulkRead, entryBlock(entries));
    QByteArray reply;
    uchar error = 0;
    const int r = txRxPacket(req, reply, &error, true);
    if (r != kes::ResultSuccess)
        return r;
    // The combined reply is walked as received, stuffing included, with fixed strides per
    // entry: error, ID, data and the segment's two check bytes.
    int p = 8;
    for (const auto &e : entries) {
        const int length = e.length & 0xFFFF;
        BulkReadResult result;
        result.error = kes::byteAt(reply, p);
        // The ID comes from the reply, not the entry, and data running past the end of the reply
        // is filled with zeros.
        result.id = kes::byteAt(reply, p + 1);
        result.data = takeBytes(reply, p + 2, length, reply.size());
        result.address = e.address;
        result.length = e.length;
        if (results)
            results->append(result);
        p += length + 4;
    }
    return kes::ResultSuccess;
}

// Both reserved operations return ResultNotSupported whatever their arguments.
int KesProtocol2::reservedWrite(const QByteArray &)
{
    return kes::ResultNotSupported;
}

int KesProtocol2::reservedShuffle(uchar, const QByteArray &, int, int)
{
    return kes::ResultNotSupported;
}
