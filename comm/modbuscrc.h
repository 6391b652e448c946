#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kes {

// The CRC of a Modbus RTU frame (start 0xFFFF, reflected polynomial 0xA001, no final XOR),
// carried low byte first at the end of every frame. One routine for everything that frames or
// checks Modbus bytes, so the frame monitor and the packet tool cannot disagree.
constexpr quint16 modbusCrcStart = 0xFFFF;
quint16 modbusCrcUpdate(quint16 crc, uchar byte);
quint16 modbusCrc(const QByteArray &bytes);
// Appends the CRC of bytes, low byte first.
void appendModbusCrc(QByteArray &bytes);

// The longest Modbus RTU frame: address, function, at most 252 data bytes and the CRC.
constexpr int modbusMaxFrame = 256;
// The length of the shortest frame at the start of bytes (at least five bytes, ending in the
// CRC of what precedes it, and no longer than the longest frame), or 0 when there is none.
int modbusFrameLength(const QByteArray &bytes);

} // namespace kes
