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
// tell, -1 for a function code whose length is unknown. The fixed-length functions 01 to 06
// and the multiple writes 15 and 16 are known, so that a device can refuse the ones it lacks.
int simModbusRequestLength(const QByteArray &buffer);

// Decodes a complete request frame (CRC already checked) of the functions 03, 06 and 16.
// Other function codes keep only the server and function fields.
SimModbusRequest simModbusDecodeRequest(const QByteArray &frame);

// One misbehaviour that a simulated device plays instead of its normal Modbus reply.
struct SimModbusFault
{
    enum Kind {
        Exception,            // exception reply with `exceptionCode`; the request is not acted on
        ExceptionWithoutCode, // id, function | 0x80, CRC: no exception code byte
        WrongCrc,             // the normal reply with its CRC spoiled
        NoReply,              // the request is swallowed: not acted on, not answered
        Delay,                // the normal reply, `delayMs` later
        ShortRead,            // a read answered with only `registers` registers
        OddByteCount          // a read reply whose byte count is odd (malformed)
    };
    Kind kind = NoReply;
    quint8 exceptionCode = 0;
    int delayMs = 0;
    int registers = 0;
    quint8 function = 0; // the fault waits for a request of this function code; 0 = any
    int count = 1;       // requests it spoils; -1 = every following one
};

} // namespace kestest
