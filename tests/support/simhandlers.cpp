/*
 * Answers the frames a simulated SimDevice receives in each of its dialects: protocol 1.0,
 * protocol 2.0, bootloader packets and Modbus RTU. Each handler first decides whether the frame is
 * addressed to the device, returning false to stay silent. It then fills SimReply with kind, id,
 * error and data, and appends valid frames to the device's received list, from which
 * SimFirmwareDevice builds its log. Reads and writes share helpers that apply bounds checks, the
 * device's read and write hooks and faults injected through SimFaults. handle1 never answers a
 * broadcast to ID 254, handle2 answers one only for ping and a matched shuffle, handleBoot answers
 * them, and a Modbus broadcast to server 0 is applied without a reply.
 */
#include "support/simhandlers.h"

#include "support/simbus.h"
#include "support/simmodbusframe.h"

#include <algorithm>

namespace kestest {

using simwire::Frame;

namespace {

// Protocol 1.0 error bits and protocol 2.0 error numbers as the devices send them.
constexpr quint8 error1Range = 0x08;
constexpr quint8 error1Checksum = 0x10;
constexpr quint8 error1Instruction = 0x40;
constexpr quint8 error2ResultFail = 1;
constexpr quint8 error2Instruction = 2;
constexpr quint8 error2Crc = 3;
constexpr quint8 error2DataRange = 4;
constexpr quint8 error2DataLength = 5;
constexpr quint8 error2Access = 7;

// Little-endian 16-bit word, or 0 when the frame is too short.
int word(const QByteArray &p, int at)
{
    return at + 1 < p.size() ? quint8(p[at]) | (quint8(p[at + 1]) << 8) : 0;
}

// The whole span must lie within the control table, so a zero-length span at the table's end
// passes.
bool inTable(const SimDevice &d, int address, int length)
{
    return address >= 0 && length >= 0 && address + length <= d.table().size();
}

// An item the device will not give (newer than its firmware, or locked), as often as the
// fault says.
bool readRefused(SimDevice &d, int address, int length)
{
    SimFaults &faults = d.faults();
    const int refused = faults.refusedReadAddress;
    // refusedReadAddress must fall within [address, address+length) and the count must be
    // non-zero. Only a positive count is decremented, so a negative count refuses every such read.
    if (refused < address || refused >= address + length || faults.refusedReadCount == 0)
        return false;
    if (faults.refusedReadCount > 0)
        --faults.refusedReadCount;
    return true;
}

// Treats access value 1 as read-only, and any overlap of the half-open ranges counts: a 4-byte
// write at 10 touches a 2-byte item at 12.
bool touchesReadOnly(const SimDevice &d, int address, int length)
{
    for (const SimItem &item : d.description().items)
        if (item.access == 1 && item.address < address + length &&
            address < item.address + item.length)
            return true;
    return false;
}

// Four bytes, least significant first, in the layout the guard values have in parameters.
QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// A write that the device's write hook may alter or refuse.
void guardedWrite(SimDevice &d, int address, QByteArray data, SimReply &r)
{
    // data is this function's own copy and is handed to the hook before applyWrite. A non-zero
    // hook result becomes the reply's error, and nothing is written.
    const quint8 refused = d.beforeWrite ? d.beforeWrite(d, address, data) : 0;
    if (refused != 0)
        r.error = refused;
    else
        d.applyWrite(address, data);
}

} // namespace

// Takes frames to the device's ID or to 254. A frame with a bad checksum gets a reply carrying the
// checksum bit, unless it was a broadcast, and it is not recorded.
bool handle1(SimDevice &d, const Frame &f, SimReply &r)
{
    const bool broadcast = f.id == 254;
    if (!broadcast && f.id != d.id())
        return false;
    r.kind = Frame::Protocol1;
    r.id = d.id();
    if (!f.valid) {
        r.error = error1Checksum;
        return !broadcast;
    }
    // Only valid frames addressed here are recorded, and these are what SimFirmwareDevice logs.
    d.m_received.append(f.raw);
    const QByteArray &p = f.params;
    switch (f.instruction) {
    case 0x01:
    case 0x07:
    case 0x08:
        break;
    case 0x02: {
        if (d.beforeRead)
            d.beforeRead(d);
        // A read needs exactly an address byte and a length byte; the beforeRead hook has already
        // run whatever the parameters are.
        const int address = p.size() > 0 ? quint8(p[0]) : 0;
        const int length = p.size() > 1 ? quint8(p[1]) : 0;
        if (p.size() != 2)
            r.error = error1Instruction;
        else if (!inTable(d, address, length) || readRefused(d, address, length))
            r.error = error1Range;
        else
            r.data = d.table().mid(address, length);
        break;
    }
    case 0x03:
    case 0x0D:
        // 0x03 and 0x0D both write the bytes after the address byte. Here the span is checked only
        // against the table, not against read-only items.
        if (p.isEmpty() || !inTable(d, quint8(p[0]), p.size() - 1))
            r.error = error1Range;
        else
            guardedWrite(d, quint8(p[0]), p.mid(1), r);
        break;
    case 0x04:
        if (p.isEmpty() || !inTable(d, quint8(p[0]), p.size() - 1))
            r.error = error1Range;
        else
            d.m_pendingRegWrite = QByteArray(1, p[0]) + QByteArray(1, 0) + p.mid(1);
        break;
    case 0x05:
        // Applies the stored write and clears it; with nothing stored, it does nothing.
        if (!d.m_pendingRegWrite.isEmpty())
            d.applyWrite(word(d.m_pendingRegWrite, 0), d.m_pendingRegWrite.mid(2));
        d.m_pendingRegWrite.clear();
        return false; // action is never answered
    case 0x06:
        // protocol1ResetClearsLine selects factoryResetLine() instead of a full factoryReset().
        if (d.protocol1ResetClearsLine)
            d.factoryResetLine();
        else
            d.factoryReset();
        break;
    default:
        r.error = error1Instruction;
    }
    return !broadcast;
}

// A dumpType of 0 or more selects a dump read: the address's low 15 bits are a block index and
// length is the block size. For example, index 2 with length 64 reads dump bytes 128 to 191,
// padded with zeros past the dump's end. Otherwise an out-of-table read gives a data-range error
// and a refused one an access error.
void readReply2(SimDevice &d, int address, int length, SimReply &r, int dumpType)
{
    if (d.beforeRead)
        d.beforeRead(d);
    r.kind = Frame::Protocol2;
    r.id = d.id();
    if (dumpType >= 0) {
        const int index = address & 0x7FFF;
        QByteArray block = d.dumpBlock(dumpType).mid(index * length, length);
        block.append(QByteArray(length - block.size(), '\0'));
        r.data = block;
    } else if (!inTable(d, address, length)) {
        r.error = error2DataRange;
    } else if (readRefused(d, address, length)) {
        r.error = error2Access;
    } else {
        r.data = d.table().mid(address, length);
    }
}

namespace {

bool write2(SimDevice &d, const QByteArray &p, SimReply &r)
{
    const int address = word(p, 0);
    const QByteArray data = p.mid(2);
    // Unlike protocol 1.0, writes that overlap read-only items are refused with an access error
    // before the hook runs.
    if (p.size() < 2 || !inTable(d, address, data.size()))
        r.error = error2DataRange;
    else if (touchesReadOnly(d, address, data.size()))
        r.error = error2Access;
    else
        guardedWrite(d, address, data, r);
    return true;
}

// The parameters are a selector byte and a four-byte guard that must equal the device constant for
// that selector. The length is checked first, then the selector, then the guard. Selector 1 brings
// Present Position within one turn (10000 becomes 10000 % 4096 = 1808), and selector 2 clears
// Hardware Error Status.
void clear2(SimDevice &d, const QByteArray &p, const kes::DeviceConstants &c, SimReply &r)
{
    if (p.size() != 5) {
        r.error = error2DataLength;
        return;
    }
    const quint8 param = quint8(p[0]);
    if (param != 1 && param != 2) {
        r.error = error2DataRange;
        return;
    }
    if (p.mid(1) != le32(param == 1 ? c.clearGuard1 : c.clearGuard2)) {
        r.error = error2Access;
        return;
    }
    if (param == 1) // multi-turn clear: the position within one turn
        d.setItemValue(QStringLiteral("Present Position"),
                       d.itemValue(QStringLiteral("Present Position")) % 4096);
    else
        d.setItemValue(QStringLiteral("Hardware Error Status"), 0);
}

void backup2(SimDevice &d, const QByteArray &p, const kes::DeviceConstants &c, SimReply &r)
{
    const QByteArray guard(reinterpret_cast<const char *>(c.backupGuard.data()), 4);
    if (p.size() != 5 || p.mid(1) != guard) {
        r.error = error2Access;
        return;
    }
    // 1 stores a copy of the table, and 2 restores it only when the stored copy has the table's
    // size; any other value is a range error.
    if (p[0] == 1) {
        d.m_backup = d.table();
    } else if (p[0] == 2) {
        if (d.m_backup.size() != d.table().size())
            r.error = error2ResultFail;
        else
            d.table() = d.m_backup;
    } else {
        r.error = error2DataRange;
    }
}

bool shuffle2(SimDevice &d, const Frame &f, const kes::DeviceConstants &c, SimReply &r)
{
    // The first four parameter bytes select shuffle ping or shuffle ID. Any other selector is an
    // instruction error, answered only when the frame is not a broadcast.
    const QByteArray selector = f.params.left(4);
    const auto &ping = c.shufflePingSelector;
    const auto &idSel = c.shuffleIdSelector;
    const bool isPing = selector == QByteArray(reinterpret_cast<const char *>(ping.data()), 4);
    const bool isId = selector == QByteArray(reinterpret_cast<const char *>(idSel.data()), 4);
    if (!isPing && !isId) {
        r.error = error2Instruction;
        return f.id != 254;
    }
    if (isId) {
        // The accepted temporary IDs follow the selector and the block's lead byte 0xC8. A
        // device whose ID is listed keeps quiet; any other one picks a new ID, unless a test
        // gave it one that it has not told yet.
        const QByteArray block = f.params.mid(4);
        const QByteArray listed = block.startsWith(char(0xC8)) ? block.mid(1) : block;
        // A device already on a listed temporary ID stays silent.
        if (d.onTemporaryId() && listed.contains(char(d.shuffleId())))
            return false;
        if (d.onTemporaryId() || d.shuffleId() < 0)
            d.takeTemporaryId(d.pickShuffleId(listed));
        else
            d.takeTemporaryId(d.shuffleId());
    }
    QByteArray plain;
    const quint32 model = d.itemValue(QStringLiteral("Model Number"));
    // Shuffle ping answers from the temporary ID (the device's ID when it has none) and tells
    // the original one; shuffle ID answers from the device's ID and tells the new one.
    plain.append(char(isPing ? d.id() : d.shuffleId()));
    // The plain fields are the ID byte, the model number's low and high bytes and the firmware
    // version byte; the data sent is the seed byte followed by these fields scrambled with that
    // seed.
    plain.append(char(model & 0xFF)).append(char(model >> 8));
    plain.append(char(d.itemValue(QStringLiteral("Firmware Version"))));
    const uchar seed = d.nextSeed();
    r.id = isPing && d.shuffleId() >= 0 ? d.shuffleId() : d.id();
    r.data = QByteArray(1, char(seed)) + SimBus::scramble(c, seed, plain);
    return true;
}

} // namespace

// Takes frames to any ID the device answers to, a temporary one included, and replies from the ID
// that was addressed, or from the device's own ID for a broadcast. A frame with a bad CRC is not
// recorded.
bool handle2(SimDevice &d, const Frame &f, const kes::DeviceConstants &c, SimReply &r)
{
    const bool broadcast = f.id == 254;
    if (!broadcast && !d.answersTo(f.id))
        return false;
    r.kind = Frame::Protocol2;
    r.id = broadcast ? d.id() : f.id;
    if (!f.valid) {
        r.error = error2Crc;
        return !broadcast;
    }
    d.m_received.append(f.raw);
    const QByteArray &p = f.params;
    bool answer = !broadcast;
    switch (f.instruction) {
    case 0x01: {
        const quint32 model = d.itemValue(QStringLiteral("Model Number"));
        r.data.append(char(model & 0xFF)).append(char(model >> 8));
        r.data.append(char(d.itemValue(QStringLiteral("Firmware Version"))));
        answer = true; // every device answers a broadcast ping
        break;
    }
    case 0x02:
        // A five-byte read with the address's top bit set is a dump read, and its fifth byte is
        // the dump type. Four bytes is a plain read, and any other length is a length error.
        if (p.size() == 5 && (word(p, 0) & 0x8000))
            readReply2(d, word(p, 0), word(p, 2), r, quint8(p[4]));
        else if (p.size() == 4)
            readReply2(d, word(p, 0), word(p, 2), r);
        else
            r.error = error2DataLength;
        break;
    case 0x03:
    case 0x0D:
        write2(d, p, r);
        break;
    case 0x04:
        if (p.size() < 2 || !inTable(d, word(p, 0), p.size() - 2))
            r.error = error2DataRange;
        else
            d.m_pendingRegWrite = p;
        break;
    case 0x05:
        if (!d.m_pendingRegWrite.isEmpty())
            d.applyWrite(word(d.m_pendingRegWrite, 0), d.m_pendingRegWrite.mid(2));
        d.m_pendingRegWrite.clear();
        // An action is never answered.
        return false;
    case 0x06:
        d.factoryReset();
        break;
    case 0x08:
        d.reboot();
        break;
    case 0x10:
        clear2(d, p, c, r);
        // An injected clear fault can silence the reply, or supply an error when clear2 found
        // none.
        if (d.faults().clear.silent)
            return false;
        if (r.error == 0)
            r.error = d.faults().clear.error;
        break;
    case 0x20:
        backup2(d, p, c, r);
        break;
    case 0xC4:
        return shuffle2(d, f, c, r);
    case 0xF9:
        d.setInBootloader(true); // the acknowledgement still goes out in the normal dialect
        break;
    default:
        r.error = error2Instruction;
    }
    return answer;
}

bool handleBoot(SimDevice &d, const Frame &f, SimReply &r)
{
    // Once addressed, it always returns true, so broadcasts and bad-CRC frames are answered, the
    // latter with a CRC error.
    if (f.id != 254 && f.id != d.id())
        return false;
    r.kind = Frame::Boot;
    r.id = d.id();
    if (!f.valid) {
        r.error = error2Crc;
        return true;
    }
    d.m_received.append(f.raw);
    const QByteArray &p = f.params;
    switch (f.instruction) {
    case 0xF7: {
        const quint8 sub = p.isEmpty() ? 0 : quint8(p[0]);
        // Start subs 1 and 17 allocate a zeroed image of the 32-bit size, capped at 16 MiB, and
        // mark it incomplete. Block subs write at the block number times 128 (block 3 at byte
        // 384), growing the image when needed; subs 3 and 19 also mark it complete.
        if (sub == 1 || sub == 17) {
            const quint32 size = quint32(word(p, 1)) | quint32(word(p, 3)) << 16;
            d.m_image = QByteArray(int(qMin<quint32>(size, 16u << 20)), '\0');
            d.m_imageComplete = false;
        } else if (sub == 2 || sub == 18 || sub == 3 || sub == 19) {
            const int at = word(p, 1) * 128;
            const QByteArray block = p.mid(3);
            if (at + block.size() > d.m_image.size())
                d.m_image.append(QByteArray(at + block.size() - d.m_image.size(), '\0'));
            d.m_image.replace(at, block.size(), block);
            if (sub == 3 || sub == 19)
                d.m_imageComplete = true;
        } else {
            r.error = error2Instruction;
            break;
        }
        // word16 and word32 both 0: accepted
        r.data = sub == 1 || sub == 17 ? d.m_bootStartReply : QByteArray(6, '\0');
        break;
    }
    case 0x06:
        d.factoryReset();
        break;
    case 0xF8:
        d.setInBootloader(false);
        break;
    case 0xF1:
        r.data = QByteArray(1, char(1));
        break;
    case 0xFA:
        r.data = QByteArray(2, '\0');
        break;
    default:
        r.error = error2Instruction;
    }
    return true;
}

} // namespace kestest

namespace kestest {

namespace {

// Upper bounds on registers per request; a count of 0 or above the bound gives exception 3.
constexpr int maxReadRegisters = 125;
constexpr int maxWriteRegisters = 123;

// Server, function with the top bit set, then the exception code; the caller adds the CRC.
QByteArray modbusException(const SimModbusRequest &request, quint8 code)
{
    QByteArray reply;
    reply.append(char(request.server)).append(char(request.function | 0x80)).append(char(code));
    return reply;
}

// Each register is two table bytes read through value() and sent high byte first; the byte count
// field is 2 * count.
QByteArray readRegisters(SimDevice &d, const SimModbusRequest &request, int count)
{
    QByteArray reply;
    reply.append(char(request.server)).append(char(0x03)).append(char(2 * count));
    for (int reg = request.start; reg < request.start + count; ++reg) {
        const quint32 value = d.value(2 * reg, 2);
        reply.append(char(value >> 8)).append(char(value & 0xFF));
    }
    return reply;
}

// The normal answer; a write goes through the device like a packet write, so a new ID, rate
// or protocol type takes effect after the reply.
QByteArray answerModbus(SimDevice &d, const SimModbusRequest &request)
{
    // Register n covers table bytes 2n and 2n+1, so a 100-byte table has 50 registers. Count
    // checks come before the address check, so exception 3 wins over exception 2.
    const int registers = d.table().size() / 2;
    switch (request.function) {
    case 0x03:
        if (request.count == 0 || request.count > maxReadRegisters)
            return modbusException(request, 3);
        if (request.start + request.count > registers)
            return modbusException(request, 2);
        if (d.beforeRead)
            d.beforeRead(d);
        return readRegisters(d, request, request.count);
    case 0x06:
    case 0x10: {
        if (request.count == 0 || request.count > maxWriteRegisters ||
            request.values.size() != request.count)
            return modbusException(request, 3);
        if (request.start + request.count > registers)
            return modbusException(request, 2);
        QByteArray data;
        // Register values are stored in the table low byte first.
        for (quint16 value : request.values)
            data.append(char(value & 0xFF)).append(char(value >> 8));
        d.applyWrite(2 * request.start, data);
        // The write reply echoes the request's first six bytes: server, function, start, and the
        // value or register count.
        return request.frame.left(6);
    }
    default:
        return modbusException(request, 1);
    }
}

} // namespace

// Faults are taken only for addressed requests. Those that replace the reply (no reply or an
// exception) act before the request is recorded or applied, and the others shape the normal reply
// after it is built.
bool handleModbus(SimDevice &d, const Frame &f, SimReply &r)
{
    const SimModbusRequest request = simModbusDecodeRequest(f.raw);
    const bool broadcast = request.server == 0;
    if (!broadcast && request.server != d.id())
        return false;
    r.kind = Frame::Modbus;
    r.id = d.id();
    SimModbusFault fault;
    const bool faulted = !broadcast && d.faults().takeModbusFault(request.function, fault);
    if (faulted && fault.kind == SimModbusFault::NoReply)
        return false;
    if (faulted && fault.kind == SimModbusFault::Exception) {
        r.prebuilt = simModbusWithCrc(modbusException(request, fault.exceptionCode));
        return true;
    }
    if (faulted && fault.kind == SimModbusFault::ExceptionWithoutCode) {
        r.prebuilt = simModbusWithCrc(modbusException(request, 0).left(2));
        return true;
    }
    d.m_received.append(f.raw);
    QByteArray reply = answerModbus(d, request);
    if (broadcast)
        return false;
    // The read faults apply only to a successful read, that is, one whose reply kept function 0x03
    // rather than becoming an exception.
    const bool read = request.function == 0x03 && quint8(reply.at(1)) == 0x03;
    if (faulted && read && fault.kind == SimModbusFault::ShortRead)
        reply = readRegisters(d, request, std::min<int>(fault.registers, request.count));
    if (faulted && read && fault.kind == SimModbusFault::OddByteCount) {
        // Drops the last data byte and sets the byte count to match, so 4 registers give 8 bytes,
        // cut to 7.
        reply.chop(1);
        reply[2] = char(reply.size() - 3);
    }
    // WrongCrc and Delay leave the bytes alone here and only add to counters in the device's
    // faults.
    if (faulted && fault.kind == SimModbusFault::WrongCrc)
        ++d.faults().corruptReplies;
    if (faulted && fault.kind == SimModbusFault::Delay)
        d.faults().lateReplyUs += fault.delayMs * 1000;
    r.prebuilt = simModbusWithCrc(reply);
    return true;
}

} // namespace kestest
