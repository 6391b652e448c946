#pragma once

#include "comm/kesprotocol.h"

class QTableWidget;

namespace kes {

// The two-row field table under the packet log: field names in row 0, one byte per column in
// row 1. A packet without bytes leaves the table as it was. A packet too short for its layout
// shows the fields that fit; no field reaches past the last byte.
void decodeProtocol1(const QByteArray &bytes, QTableWidget *table);
void decodeProtocol2(const QByteArray &bytes, QTableWidget *table);
void decodeModbus(const QByteArray &bytes, QTableWidget *table);
// An entry with a note (bytes that form no packet): the note over the bytes in one column.
void showPacketNote(const KesProtocol::PacketItem &item, QTableWidget *table);

} // namespace kes
