#pragma once

#include "comm/kesprotocol.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QStandardItem;

namespace kes {

// The packet log's column titles for a packet version.
QStringList packetLogHeaders(kes::Protocol version);
// One log row for a packet: Ver, Type ("T" sent, "R" received), Time, ID, instruction, Len and,
// for a protocol 2.0 status, the error text; or a single "RAW : ..." cell when the bytes are too
// short to read or carry no version. No cells for a Modbus entry without bytes. The first cell
// carries the whole item in Qt::UserRole + 1.
QList<QStandardItem *> packetLogRow(const KesProtocol::PacketItem &item);
constexpr int packetItemRole = Qt::UserRole + 1;
// The name of an instruction byte ("Ping", "Status", ...), empty for a byte no protocol lists;
// the fast sync and bulk reads exist only in protocol 2.0.
QString packetInstructionName(int byte, bool protocol2);
// A protocol 2.0 status error byte as the log shows it: "  0x81 : Hardware & Result Fail".
QString packetErrorText(int error);
// Log and file times: local "hh:mm:ss.zzz" of ms since the epoch.
QString packetTimeText(qint64 tick);
// Row colours: sent packets, status packets, and everything else.
QColor packetSentColour();
QColor packetStatusColour();

} // namespace kes
