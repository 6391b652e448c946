#pragma once

#include <QByteArray>
#include <QVector>

// Modbus RTU framing for the simulated bus, written apart from the product code so that the
// two check each other.
namespace kestest {

// CRC-16 of an RTU frame: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
quint16 simModbusCrc(const QByteArray &bytes);

// The frame with its CRC appended, low byte first.
QByteArray simModbusWithCrc(const QByteArray &frame);

// True when the last two bytes of `frame` are the CRC of the bytes before them.
bool simModbusCrcMatches(const QByteArray &frame);

// One decoded request, as the simulated server saw it.
struct SimModbusRequest
{
    quint8 server = 0;
    quint8 function = 0;
    quint16 start = 0;
    quint16 count = 0;       // registers read or written
    QVector<quint16> values; // the written registers
    QByteArray frame;        // the whole frame, CRC included
};

// The length of the request frame that starts `buffer`, 0 when more bytes are needed to
// tell, -1 for a function code whose length is unknown.
int simModbusRequestLength(const QByteArray &buffer);

// Decodes a complete request frame (CRC already checked) of the functions 03, 06 and 16.
// Other function codes keep only the server and function fields.
SimModbusRequest simModbusDecodeRequest(const QByteArray &frame);

} // namespace kestest
