/*
 * Builds and parses the packets of the simulated line. Protocol 1 packets carry a one-byte
 * checksum; protocol 2 and boot packets carry byte stuffing and a CRC-16; Modbus requests are
 * parsed too. takeFrame() consumes one frame from the front of an input buffer. It skips bytes
 * that cannot start a packet and leaves an incomplete one in place for more bytes.
 */
#include "support/simwire.h"

#include "support/simmodbusframe.h"

namespace kestest::simwire {

QByteArray header2()
{
    return QByteArray::fromHex("fffffd00");
}

QByteArray bootHeader()
{
    return QByteArray::fromHex("fffffd0a");
}

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        // Bitwise CRC-16, most significant bit first, generator polynomial 0x8005, starting from 0
        // with no final inversion.
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x8005) : quint16(crc << 1);
    }
    return crc;
}

quint8 checksum1(const QByteArray &bytes, int from, int to)
{
    unsigned sum = 0;
    for (int i = from; i < to; ++i)
        sum += quint8(bytes.at(i));
    // Bytes summing to 0x1F3 keep the low byte 0xF3, whose inverse 0x0C is the checksum.
    return quint8(~sum & 0xFF);
}

QByteArray stuffed(const QByteArray &p)
{
    // The first seven bytes (header, ID, length) are never stuffed; the scan starts at the
    // instruction.
    if (p.size() < 7)
        return p;
    QByteArray out = p.left(7);
    int added = 0;
    int run = 0; // consecutive FF FF seen, then FD completes the pattern
    for (int i = 7; i < p.size(); ++i) {
        const quint8 b = quint8(p[i]);
        out.append(char(b));
        // An FD after two or more FF gets a second FD and the count restarts: FF FF FD becomes FF
        // FF FD FD, and the length field grows by one.
        if (b == 0xFD && run >= 2) {
            out.append(char(0xFD));
            ++added;
            run = 0;
        } else {
            run = (b == 0xFF) ? run + 1 : 0;
        }
    }
    const int len = (quint8(p[5]) | (quint8(p[6]) << 8)) + added;
    out[5] = char(len & 0xFF);
    out[6] = char(len >> 8);
    return out;
}

QByteArray unstuffed(const QByteArray &p)
{
    if (p.size() < 7)
        return p;
    QByteArray out = p.left(7);
    int removed = 0;
    for (int i = 7; i < p.size(); ++i) {
        out.append(p[i]);
        // Reverses stuffed(): the second FD of FF FF FD FD is dropped, and the length field
        // shrinks by each byte dropped.
        if (i + 1 < p.size() && quint8(p[i]) == 0xFD && quint8(p[i + 1]) == 0xFD && i >= 9 &&
            quint8(p[i - 1]) == 0xFF && quint8(p[i - 2]) == 0xFF) {
            ++i; // skip the stuffing byte
            ++removed;
        }
    }
    const int len = (quint8(p[5]) | (quint8(p[6]) << 8)) - removed;
    out[5] = char(len & 0xFF);
    out[6] = char((len >> 8) & 0xFF);
    return out;
}

QByteArray packet2(const QByteArray &header, int id, quint8 instruction, const QByteArray &params)
{
    QByteArray p = header;
    // The length counts the parameters, the instruction and the two CRC bytes: three parameters
    // give 6.
    const int len = params.size() + 3;
    p.append(char(id)).append(char(len & 0xFF)).append(char(len >> 8));
    p.append(char(instruction)).append(params);
    // The CRC is taken over the stuffed bytes, then appended low byte first.
    p = stuffed(p);
    const quint16 crc = crc16(p);
    p.append(char(crc & 0xFF)).append(char(crc >> 8));
    return p;
}

QByteArray packet1(int id, quint8 instructionOrError, const QByteArray &params)
{
    QByteArray p = QByteArray::fromHex("ffff");
    // The length counts the parameters, the instruction and the checksum; the checksum covers
    // everything from the ID on.
    p.append(char(id)).append(char(params.size() + 2)).append(char(instructionOrError));
    p.append(params);
    p.append(char(checksum1(p, 2, p.size())));
    return p;
}

namespace {

Frame take2(QByteArray &input, bool boot)
{
    Frame f;
    if (input.size() < 10)
        return f;
    const int total = (quint8(input[5]) | (quint8(input[6]) << 8)) + 7;
    // A length field too small for a packet means this was no header, so one byte is dropped and
    // the search starts again.
    if (total < 10) {
        input.remove(0, 1);
        return takeFrame(input);
    }
    if (input.size() < total)
        return f;
    f.raw = input.left(total);
    input.remove(0, total);
    f.kind = boot ? Frame::Boot : Frame::Protocol2;
    // The CRC is checked on the bytes as they came, and the fields are read after unstuffing. A
    // frame with a bad CRC is still consumed and returned with valid false.
    const quint16 crc = crc16(f.raw.left(total - 2));
    f.valid = crc == (quint8(f.raw[total - 2]) | (quint8(f.raw[total - 1]) << 8));
    const QByteArray body = unstuffed(f.raw.left(total - 2));
    f.id = quint8(body[4]);
    f.instruction = quint8(body[7]);
    f.params = body.mid(8);
    return f;
}

Frame take1(QByteArray &input)
{
    Frame f;
    if (input.size() < 4)
        return f;
    const int len = quint8(input[3]);
    // A length below 2, or a third FF where the ID should be, shifts the search by one byte.
    if (len < 2 || quint8(input[2]) == 0xFF) {
        input.remove(0, 1);
        return takeFrame(input);
    }
    if (input.size() < len + 4)
        return f;
    f.raw = input.left(len + 4);
    input.remove(0, len + 4);
    f.kind = Frame::Protocol1;
    f.valid = checksum1(f.raw, 2, len + 3) == quint8(f.raw[len + 3]);
    f.id = quint8(f.raw[2]);
    f.instruction = quint8(f.raw[4]);
    f.params = f.raw.mid(5, len - 2);
    return f;
}

// 1: a Modbus frame taken into f; 0: more bytes needed; 2: a damaged request dropped;
// -1: the front is no Modbus request.
int takeModbus(QByteArray &input, Frame &f)
{
    if (input.isEmpty() || quint8(input.at(0)) == 0xFF)
        return -1;
    const int length = simModbusRequestLength(input);
    if (length == 0 || input.size() < length)
        return 0;
    if (length < 0)
        return -1;
    if (!simModbusCrcMatches(input.left(length))) {
        if (input.left(length).contains(QByteArray::fromHex("ffff")))
            return -1; // a packet header may start inside it
        // A server drops a damaged request and still hears the next one, even when a loaded
        // machine delivers both in one read.
        input.remove(0, length);
        return 2;
    }
    f.raw = input.left(length);
    input.remove(0, length);
    f.kind = Frame::Modbus;
    f.valid = true;
    f.id = quint8(f.raw[0]);
    f.instruction = quint8(f.raw[1]);
    f.params = f.raw.mid(2, length - 4);
    return 1;
}

} // namespace

Frame takeFrame(QByteArray &input, bool modbus)
{
    if (modbus) {
        Frame f;
        const int taken = takeModbus(input, f);
        // After a damaged request is dropped, parsing tries again on what remains.
        if (taken == 2)
            return takeFrame(input, modbus);
        if (taken >= 0)
            return f;
    }
    // Anything before the first FF FF cannot start a packet and is discarded.
    const int k = input.indexOf(QByteArray::fromHex("ffff"));
    if (k < 0) {
        // Keep a last FF: it may start the next header.
        input = input.endsWith(char(0xFF)) ? QByteArray(1, char(0xFF)) : QByteArray();
        return {};
    }
    input.remove(0, k);
    // Fewer than four bytes cannot yet tell the packet kinds apart, so they stay in the buffer.
    if (input.size() < 4)
        return {};
    if (input.startsWith(header2()))
        return take2(input, false);
    if (input.startsWith(bootHeader()))
        return take2(input, true);
    return take1(input);
}

} // namespace kestest::simwire
