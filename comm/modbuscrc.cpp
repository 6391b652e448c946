/*
 * Computes the Modbus RTU CRC one bit at a time, appends it low byte first, and finds where a
 * frame ends by testing each candidate length against the two bytes that follow it.
 */
#include "comm/modbuscrc.h"

namespace kes {

quint16 modbusCrcUpdate(quint16 crc, uchar byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    return crc;
}

quint16 modbusCrc(const QByteArray &bytes)
{
    quint16 crc = modbusCrcStart;
    for (char b : bytes)
        crc = modbusCrcUpdate(crc, uchar(b));
    return crc;
}

void appendModbusCrc(QByteArray &bytes)
{
    const quint16 crc = modbusCrc(bytes);
    bytes.append(char(crc & 0xFF)).append(char(crc >> 8));
}

int modbusFrameLength(const QByteArray &bytes)
{
    quint16 crc = modbusCrcStart;
    const int end = qMin(int(bytes.size()), modbusMaxFrame);
    // k is the last byte the CRC covers, and the CRC sits at k+1 and k+2. Skipping k<2 makes five
    // bytes the shortest frame. For an 8-byte frame, the first match is at k=5, which returns 8.
    for (int k = 0; k + 2 < end; ++k) {
        crc = modbusCrcUpdate(crc, uchar(bytes.at(k)));
        if (k < 2)
            continue;
        const quint16 carried = quint16(uchar(bytes.at(k + 1)) | (uchar(bytes.at(k + 2)) << 8));
        if (crc == carried)
            return k + 3;
    }
    return 0;
}

} // namespace kes
