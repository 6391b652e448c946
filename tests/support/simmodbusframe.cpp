/*
 * Implements the Modbus RTU framing helpers that the simulated server builds on. The server cuts
 * its input with simModbusRequestLength, checks each frame with simModbusCrcMatches, decodes it
 * with simModbusDecodeRequest, and sends replies through simModbusWithCrc. simModbusCrc is the one
 * checksum shared by all of them.
 */
#include "support/simmodbusframe.h"

namespace kestest {

namespace {

quint16 be16(const QByteArray &bytes, int at)
{
    // Modbus fields are big-endian: the bytes 0x01 0x2C read as 300.
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

} // namespace

quint16 simModbusCrc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray simModbusWithCrc(const QByteArray &frame)
{
    const quint16 crc = simModbusCrc(frame);
    QByteArray out = frame;
    // This appends the CRC low byte first, the reverse of the big-endian data fields.
    out.append(char(crc & 0xFF));
    out.append(char(crc >> 8));
    return out;
}

bool simModbusCrcMatches(const QByteArray &frame)
{
    // The shortest frame is server, function and two CRC bytes, so anything shorter cannot match.
    if (frame.size() < 4)
        return false;
    const quint16 crc = simModbusCrc(frame.left(frame.size() - 2));
    return quint8(frame.at(frame.size() - 2)) == (crc & 0xFF) &&
           quint8(frame.at(frame.size() - 1)) == (crc >> 8);
}

int simModbusRequestLength(const QByteArray &buffer)
{
    if (buffer.size() < 2)
        return 0;
    switch (quint8(buffer.at(1))) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
        // These functions take server, function, two 16-bit fields and the CRC, which is always 8
        // bytes.
        return 8;
    case 0x0F:
    case 0x10:
        // server, function, start (2), count (2), byte count, data, CRC (2)
        if (buffer.size() < 7)
            return 0;
        // The byte count at offset 6 fixes the length: 4 data bytes give 9 + 4 = 13.
        return 9 + quint8(buffer.at(6));
    default:
        return -1;
    }
}

SimModbusRequest simModbusDecodeRequest(const QByteArray &frame)
{
    SimModbusRequest request;
    request.frame = frame;
    if (frame.size() < 2)
        return request;
    request.server = quint8(frame.at(0));
    request.function = quint8(frame.at(1));
    switch (request.function) {
    case 0x03:
        if (frame.size() >= 8) {
            request.start = be16(frame, 2);
            request.count = be16(frame, 4);
        }
        break;
    case 0x06:
        if (frame.size() >= 8) {
            request.start = be16(frame, 2);
            request.count = 1;
            request.values << be16(frame, 4);
        }
        break;
    case 0x10:
        if (frame.size() >= 9) {
            request.start = be16(frame, 2);
            request.count = be16(frame, 4);
            const int bytes = quint8(frame.at(6));
            // Each pass reads bytes 7+i and 8+i, and stops at the byte count or before the CRC,
            // whichever comes first. A short frame therefore yields fewer values than `count`,
            // which answer() refuses with exception 3.
            for (int i = 0; i + 1 < bytes && 8 + i < frame.size() - 2; i += 2)
                request.values << be16(frame, 7 + i);
        }
        break;
    default:
        break;
    }
    return request;
}

} // namespace kestest
