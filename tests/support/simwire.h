#pragma once

#include <QByteArray>

// The simulated devices' own framing, written apart from the program's protocol classes so that
// a mistake made on one side shows against the other.
namespace kestest::simwire {

QByteArray header2();    // FF FF FD 00
QByteArray bootHeader(); // FF FF FD 0A

// CRC-16 (polynomial 0x8005, initial 0, unreflected, no final XOR), bit by bit.
quint16 crc16(const QByteArray &bytes);
// The inverted 8-bit sum of protocol 1.0 over bytes [from, to).
quint8 checksum1(const QByteArray &bytes, int from, int to);

// Body stuffing: FF FF FD becomes FF FF FD FD from offset 7 on; LEN follows.
QByteArray stuffed(const QByteArray &packetWithoutCrc);
QByteArray unstuffed(const QByteArray &packet);

// Whole packets: header, ID, LEN, instruction (0x55 for a status), parameters, CRC / checksum.
QByteArray packet2(const QByteArray &header, int id, quint8 instruction, const QByteArray &params);
QByteArray packet1(int id, quint8 instructionOrError, const QByteArray &params);

// One request taken from the front of a byte stream.
struct Frame
{
    enum Kind { None, Protocol1, Protocol2, Boot, Modbus };
    Kind kind = None;
    bool valid = false;     // checksum / CRC right
    int id = 0;             // Modbus: the server address
    quint8 instruction = 0; // Modbus: the function code
    QByteArray params;      // unstuffed; Modbus: the bytes between function code and CRC
    QByteArray raw;         // as on the line
};
// Takes the first whole packet out of input; noise in front of it is dropped. Returns a frame of
// kind None when no whole packet is buffered yet (input keeps the partial packet). While a
// device on the line speaks Modbus RTU (`modbus`), a request with a good CRC at the front is
// taken as a Modbus frame; a front that is none is left to the packet framing, which drops it
// as noise.
Frame takeFrame(QByteArray &input, bool modbus = false);

} // namespace kestest::simwire
