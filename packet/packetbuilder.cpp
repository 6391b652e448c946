/*
 * Turns composer fields into packet bytes for protocol 1.0, 2.0 or Modbus and back again, and
 * converts between hex text and bytes for presets. buildPacket chooses a body builder by protocol,
 * puts the fixed header in front and ends with that protocol's check. Protocol 1.0 gets a one-byte
 * checksum, 2.0 a little-endian CRC16, and modbus appends the Modbus CRC itself. A RAW instruction
 * sends the typed data as it is, adding header and check only when asked. importPacket goes the
 * other way, reading a whole packet into an instruction name and fields and rejecting packets that
 * are too short for their instruction or have an unknown code.
 */
#include "packet/packetbuilder.h"

#include "comm/deviceconstants.h"
#include "comm/instructions.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "comm/modbuscrc.h"
#include "devmodel/bytereader.h"
#include "devmodel/constants.h"

#include <QStringList>

namespace kes {

namespace {

// Compared with the instruction text the caller passes, to choose raw sending.
const QString raw = QStringLiteral("RAW");
const QByteArray header1("\xFF\xFF", 2);
const QByteArray header2("\xFF\xFF\xFD\x00", 4);
// Target byte of the sync and bulk packets, which address every device.
constexpr char broadcast = char(broadcastId);
constexpr uchar clearOptionGuarded = 0x01;
constexpr uchar factoryResetAllButId = 0x02;

// Low byte first: 0x1234 gives 34 12.
void le16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// High byte first: 0x1234 gives 12 34.
void be16(QByteArray &out, int value)
{
    out.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

void le32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void appendChecksum1(QByteArray &packet)
{
    // The checksum is asked for the range from index 2 to the end, which leaves out the FF FF
    // header.
    packet.append(char(KesProtocol1::checksum(packet, 2, packet.size())));
}

void appendCrc2(QByteArray &packet)
{
    // The CRC starts from 0, covers the whole packet including the header, and is appended low
    // byte first.
    le16(packet, KesProtocol2::crc16(0, packet, ushort(packet.size())));
}

// Body after FF FF, before the checksum; empty for a text protocol 1.0 does not know.
QByteArray body1(const QString &inst, const ComposerFields &f)
{
    QByteArray b;
    const char id = char(f.id & 0xFF);
    const int n = f.data.size();
    const int code = instructionCode(inst);
    switch (code) {
    case instruction::ping:
    case instruction::action:
    case instruction::factoryReset:
    case instruction::reboot:
        // The length byte counts parameter bytes plus 2: it is 2 here with no parameters, and 4
        // for Read with address and length.
        b.append(id).append('\x02').append(char(code));
        break;
    case instruction::read:
        b.append(id)
            .append('\x04')
            .append(char(code))
            .append(char(f.address))
            .append(char(f.length));
        break;
    case instruction::write:
    case instruction::regWrite:
        // The length counts the address, the n data bytes and 2; three data bytes give 6, and the
        // value wraps past 255.
        b.append(id).append(char((n + 3) & 0xFF)).append(char(code)).append(char(f.address));
        b.append(f.data);
        break;
    case instruction::syncWrite:
        // Adds the address and the per-device data length to the n bytes of device blocks, so the
        // length is n + 4.
        b.append(broadcast).append(char((n + 4) & 0xFF)).append(char(code));
        b.append(char(f.address)).append(char(f.dataLength)).append(f.data);
        break;
    case instruction::bulkRead:
        b.append(broadcast).append(char((n + 2) & 0xFF)).append(char(code)).append(f.data);
        break;
    // An instruction not handled here gives an empty body, so buildPacket sends only the header
    // and checksum.
    default:
        break;
    }
    return b;
}

// Body after FF FF FD 00; *stuffed tells whether the stuffing step runs over it.
QByteArray body2(const QString &inst, const ComposerFields &f, bool *stuffed)
{
    QByteArray b;
    *stuffed = true;
    const char id = char(f.id & 0xFF);
    const int n = f.data.size();
    const int code = instructionCode(inst);
    // The 16-bit length counts the instruction, the parameters and the two CRC bytes: 3 for Ping,
    // and 7 for Read with its 16-bit address and length.
    const auto block = [&](char target, int len) {
        b.append(target);
        le16(b, len);
        b.append(char(code));
    };
    switch (code) {
    case instruction::ping:
    case instruction::action:
    case instruction::reboot:
        block(id, 3);
        break;
    case instruction::read:
        block(id, 7);
        le16(b, f.address);
        le16(b, f.length);
        break;
    case instruction::write:
    case instruction::regWrite:
        // A Write of 4 data bytes has length 9: instruction, 2 address bytes, 4 data bytes and 2
        // CRC bytes.
        block(id, n + 5);
        le16(b, f.address);
        b.append(f.data);
        break;
    case instruction::factoryReset:
        block(id, 4);
        b.append(char(factoryResetAllButId));
        break;
    case instruction::clear:
        // the device accepts a Clear only with the guard word the transport's Clear sends
        block(id, 8);
        b.append(char(clearOptionGuarded));
        le32(b, deviceConstants().clearGuard1);
        break;
    case instruction::syncWrite:
        // Instruction, 16-bit address, 16-bit data length, the n block bytes and the CRC give n +
        // 7.
        block(broadcast, n + 7);
        le16(b, f.address);
        le16(b, f.dataLength);
        b.append(f.data);
        break;
    case instruction::fastSyncRead:
    case instruction::fastBulkRead:
        // the fast reads go out as built: their devices do not undo stuffing
        *stuffed = false;
        Q_FALLTHROUGH();
    case instruction::syncRead:
    case instruction::bulkRead:
    case instruction::bulkWrite:
        block(broadcast, n + 3);
        b.append(f.data);
        break;
    // An unhandled instruction gives an empty body, still stuffed and closed with a CRC by
    // buildPacket.
    default:
        break;
    }
    return b;
}

QByteArray modbus(const QString &inst, const ComposerFields &f)
{
    QByteArray b;
    const char id = char(f.id & 0xFF);
    // Modbus instructions are named by their function text; "16" is the decimal name of function
    // 0x10.
    if (inst == QLatin1String("03")) {
        b.append(id).append('\x03');
        be16(b, f.address);
        be16(b, f.length);
    } else if (inst == QLatin1String("06")) {
        b.append(id).append('\x06');
        be16(b, f.address);
        be16(b, f.value);
    } else if (inst == QLatin1String("16")) {
        const int n = f.data.size();
        b.append(id).append('\x10');
        be16(b, f.address);
        // The register count is n / 2 and the byte count is n; 4 data bytes give 2 registers and a
        // byte count of 4.
        be16(b, n / 2);
        b.append(char(n & 0xFF)).append(f.data);
    } else {
        // An unknown instruction returns no bytes and no CRC.
        return b;
    }
    appendModbusCrc(b);
    return b;
}

} // namespace

QStringList packetInstructions(kes::Protocol version)
{
    // These names are what the composer lists; body1 and body2 turn them into codes with
    // instructionCode.
    if (version == Protocol::Version1)
        return {"Ping",          "Read",   "Write",      "Reg Write", "Action",
                "Factory Reset", "Reboot", "Sync Write", "Bulk Read"};
    if (version == Protocol::Version2)
        return {"Ping",          "Read",       "Write",          "Reg Write",     "Action",
                "Factory Reset", "Reboot",     "Clear",          "Sync Read",     "Sync Write",
                "Bulk Read",     "Bulk Write", "Fast Sync Read", "Fast Bulk Read"};
    if (version == Protocol::Modbus)
        return {"03", "06", "16"};
    return {};
}

std::optional<QByteArray> buildPacket(kes::Protocol version, const QString &instruction,
                                      const ComposerFields &fields)
{
    const bool isRaw = instruction == raw;
    if (version == Protocol::Version1) {
        // Raw data is never stuffed; the header is put in front only when autoHeader is set.
        QByteArray p = isRaw ? (fields.autoHeader ? header1 : QByteArray()) + fields.data
                             : header1 + body1(instruction, fields);
        // Built packets always end with a check, while raw ones get it only with autoCrc.
        if (!isRaw || fields.autoCrc)
            appendChecksum1(p);
        return p;
    }
    if (version == Protocol::Version2) {
        QByteArray p;
        if (isRaw) {
            p = (fields.autoHeader ? header2 : QByteArray()) + fields.data;
        } else {
            bool stuffed = false;
            p = header2 + body2(instruction, fields, &stuffed);
            // Stuffing runs before the CRC is appended, so the CRC covers the stuffed bytes.
            if (stuffed)
                KesProtocol2::addStuffing(p);
        }
        if (!isRaw || fields.autoCrc)
            appendCrc2(p);
        return p;
    }
    if (version == Protocol::Modbus)
        return isRaw ? QByteArray() : modbus(instruction, fields);
    // An unknown protocol gives no packet at all, unlike an unknown instruction, which still
    // yields bytes.
    return std::nullopt;
}

namespace {

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// One space-separated part: a hexadecimal number's low byte, or 0x00 when it is none.
char hexPart(QStringView part)
{
    // the usual one or two digits are read here; anything else as a number would read it
    if (part.size() == 1 || part.size() == 2) {
        // One or two hex digits are read directly: "7" gives 0x07 and "A3" gives 0xA3.
        const int high = part.size() == 2 ? hexDigit(part.at(0)) : 0;
        const int low = hexDigit(part.at(part.size() - 1));
        if (high >= 0 && low >= 0)
            return char(high * 16 + low);
    }
    bool ok = false;
    // Longer parts keep only their low byte ("1FF" gives 0xFF), and a part that is not hex,
    // including an empty one, gives 0.
    const uint value = part.toString().toUInt(&ok, 16);
    return char(ok ? value & 0xFF : 0);
}

} // namespace

QByteArray hexBytes(QStringView text)
{
    QByteArray bytes;
    // An empty text gives no bytes rather than one zero byte.
    if (text.isEmpty())
        return bytes;
    // Estimates the count from the "XX XX" layout: 5 characters give (5 + 1) / 3 = 2 bytes.
    bytes.reserve(int(text.size() + 1) / 3);
    qsizetype start = 0;
    for (;;) {
        const qsizetype space = text.indexOf(QLatin1Char(' '), start);
        const qsizetype end = space < 0 ? text.size() : space;
        // Every space ends a part, so two spaces in a row or a trailing space add a 0x00 byte; "A1
        // B2" gives A1 00 B2.
        bytes.append(hexPart(text.mid(start, end - start)));
        if (space < 0)
            break;
        start = space + 1;
    }
    return bytes;
}

QByteArray presetBytes(const QString &text, kes::Protocol version, bool autoCrc)
{
    // an empty text sends nothing, not even check bytes
    if (text.isEmpty())
        return QByteArray();
    QByteArray bytes = hexBytes(text);
    // Modbus text gets no check bytes here even with autoCrc.
    if (autoCrc && version == Protocol::Version1)
        appendChecksum1(bytes);
    else if (autoCrc && version == Protocol::Version2)
        appendCrc2(bytes);
    return bytes;
}

QString presetText(const QByteArray &bytes)
{
    // Bytes 0x0a 0xff become "0A FF", the form hexBytes reads back.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

namespace {

std::optional<ImportedPacket> import1(const QByteArray &b)
{
    // header, ID, length, instruction and the checksum at least
    if (b.size() < 6)
        return std::nullopt;
    const int s = b.size();
    ImportedPacket out;
    ComposerFields &f = out.fields;
    // Protocol 1.0 layout: ID at index 2, length at 3, instruction at 4, and parameters from 5.
    f.id = byteAt(b, 2);
    const int code = byteAt(b, 4);
    out.instruction = instructionName(code, false);
    switch (code) {
    case instruction::ping:
    case instruction::action:
    case instruction::factoryReset:
    case instruction::reboot:
        break;
    case instruction::read:
        if (s < 7)
            return std::nullopt;
        f.address = byteAt(b, 5);
        f.length = byteAt(b, 6);
        break;
    case instruction::write:
    case instruction::regWrite:
        f.address = byteAt(b, 5);
        // The data length is the length byte minus 3 (address, instruction and checksum); a length
        // of 6 gives 3 bytes from index 6, and qMax keeps it from going negative.
        f.data = b.mid(6, qMax(0, byteAt(b, 3) - 3));
        break;
    case instruction::syncWrite:
        if (s < 7)
            return std::nullopt;
        f.address = byteAt(b, 5);
        f.dataLength = byteAt(b, 6);
        // Seven bytes come before the data and the checksum follows it, so the data is s - 8 bytes
        // long.
        f.data = b.mid(7, qMax(0, s - 8));
        break;
    case instruction::bulkRead:
        // Six bytes come before the device list and one checksum byte after it.
        f.data = b.mid(6, qMax(0, s - 7));
        break;
    default:
        // An unknown instruction code rejects the whole packet.
        return std::nullopt;
    }
    return out;
}

std::optional<ImportedPacket> import2(const QByteArray &b)
{
    // header, ID, length, instruction and the CRC at least
    if (b.size() < 10)
        return std::nullopt;
    const int s = b.size();
    // Everything from index 8 up to the two CRC bytes at the end.
    const auto block = [&] { return b.mid(8, qMax(0, s - 10)); };
    ImportedPacket out;
    ComposerFields &f = out.fields;
    // Protocol 2.0 layout: ID at index 4, length at 5 and 6, instruction at 7, parameters from 8.
    f.id = byteAt(b, 4);
    const int code = byteAt(b, 7);
    out.instruction = instructionName(code, true);
    switch (code) {
    case instruction::ping:
    case instruction::action:
    case instruction::factoryReset:
    case instruction::reboot:
    case instruction::clear:
        break;
    case instruction::read:
        if (s < 12)
            return std::nullopt;
        f.address = le16At(b, 8);
        f.length = le16At(b, 10);
        break;
    case instruction::write:
    case instruction::regWrite:
        f.address = le16At(b, 8);
        // The length field minus 5 is the data count; a length of 9 gives 4 bytes from index 10.
        f.data = b.mid(10, qMax(0, le16At(b, 5) - 5));
        break;
    case instruction::syncRead:
    case instruction::fastSyncRead:
    case instruction::bulkRead:
    case instruction::fastBulkRead:
    case instruction::bulkWrite:
        f.data = block();
        break;
    case instruction::syncWrite:
        if (s < 12)
            return std::nullopt;
        f.address = le16At(b, 8);
        f.dataLength = le16At(b, 10);
        // Twelve bytes come before the blocks and 2 CRC bytes after them, so the data is s - 14
        // bytes.
        f.data = b.mid(12, qMax(0, s - 14));
        break;
    default:
        return std::nullopt;
    }
    return out;
}

std::optional<ImportedPacket> importModbus(const QByteArray &b)
{
    if (b.size() < 2)
        return std::nullopt;
    ImportedPacket out;
    ComposerFields &f = out.fields;
    f.id = byteAt(b, 0);
    const int function = byteAt(b, 1);
    // A 03 or 06 frame is exactly 8 bytes: ID, function, address, length or value, and CRC.
    if ((function == 0x03 || function == 0x06) && b.size() == 8) {
        out.instruction = function == 0x03 ? QStringLiteral("03") : QStringLiteral("06");
        f.address = be16At(b, 2);
        (function == 0x03 ? f.length : f.value) = be16At(b, 4);
        return out;
    }
    if (function == 0x10 && b.size() >= 7) {
        out.instruction = QStringLiteral("16");
        f.address = be16At(b, 2);
        // The data starts at index 7 and its length is taken from the byte count at index 6.
        f.data = b.mid(7, byteAt(b, 6));
        return out;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImportedPacket> importPacket(kes::Protocol version, const QByteArray &bytes)
{
    if (version == Protocol::Version1)
        return import1(bytes);
    if (version == Protocol::Version2)
        return import2(bytes);
    if (version == Protocol::Modbus)
        return importModbus(bytes);
    // Any other protocol cannot be imported.
    return std::nullopt;
}

} // namespace kes
