#pragma once

#include "devmodel/constants.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kes {

// What the packet tool's current composer page holds, gathered by the window so that the bytes
// can be built (and tested) without any widget. Unused fields stay at their defaults.
struct ComposerFields
{
    int id = 0;
    int address = 0;
    int length = 0;          // read length, or the register count of Modbus 03
    int value = 0;           // Modbus 06
    int dataLength = 0;      // sync write: bytes per device
    QByteArray data;         // write data, or the parameter block of the multi-ID pages
    bool autoHeader = false; // raw page
    bool autoCrc = false;    // raw page
};

// The packet tool's instruction texts per packet version, in the order the selector offers them.
QStringList packetInstructions(kes::Protocol version);

// The complete packet for a version and instruction text: header,
// body, protocol 2.0 stuffing where the instruction is stuffed, and the checksum or CRC. An
// instruction the version does not know gives the header and check bytes of an empty body
// (protocol 1.0 and 2.0) or an empty packet (Modbus). No value for an unknown version.
std::optional<QByteArray> buildPacket(kes::Protocol version, const QString &instruction,
                                      const ComposerFields &fields);

// A preset's text: hexadecimal byte pairs separated by single spaces, empty or invalid parts
// read as 0x00 and larger values keep their low byte. With autoCrc the version's check bytes
// are appended (not for Modbus).
QByteArray presetBytes(const QString &text, kes::Protocol version, bool autoCrc);
// The bytes of such a text alone, by the same rules (packet files keep their bytes this way).
QByteArray hexBytes(QStringView text);
// The text a preset keeps for bytes: upper-case pairs separated by single spaces.
QString presetText(const QByteArray &bytes);

// A logged sent packet turned back into composer values.
struct ImportedPacket
{
    QString instruction;
    ComposerFields fields;
};
// Reads a logged packet of a version back into an instruction and its fields. Nothing when the
// instruction is not one the composer offers or the packet is too short for what is read.
std::optional<ImportedPacket> importPacket(kes::Protocol version, const QByteArray &bytes);

} // namespace kes
