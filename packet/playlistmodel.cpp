/*
 * Serves the replay list's cells on demand from the stored records. setRecords keeps the whole
 * vector but indexes only protocol 1.0 and 2.0 records in m_rows, so view row r shows
 * m_records[m_rows[r]]. data picks text, colour and alignment per role, and cell reads each field
 * at a byte offset that differs between the two protocols.
 */
#include "packet/playlistmodel.h"

#include "comm/instructions.h"
#include "devmodel/constants.h"
#include "packet/packetlogrows.h"

#include <QBrush>

namespace {

constexpr int columns = 7;

bool listed(const KesProtocol::PacketItem &item)
{
    return item.version == kes::Protocol::Version1 || item.version == kes::Protocol::Version2;
}

int instruction2(const QByteArray &b)
{
    // Byte 7 holds a protocol 2.0 packet's instruction; a packet of 7 bytes or fewer gives -1.
    return b.size() > 7 ? uchar(b.at(7)) : -1;
}

QColor colourOf(const KesProtocol::PacketItem &item)
{
    if (item.version == kes::Protocol::Version1) {
        // Direction 0 takes the sent colour, 1 the status colour, and any other value dark gray.
        return item.direction == 0   ? kes::packetSentColour()
               : item.direction == 1 ? kes::packetStatusColour()
                                     : QColor(Qt::darkGray);
    }
    const int instruction = instruction2(item.packet);
    if (instruction == kes::instruction::status)
        return kes::packetStatusColour();
    // Protocol 2.0: a status instruction takes the status colour, an instruction with no name dark
    // gray, any other the sent colour.
    return kes::packetInstructionName(instruction, false).isEmpty() ? QColor(Qt::darkGray)
                                                                    : kes::packetSentColour();
}

} // namespace

void PlayListModel::setRecords(const QVector<KesProtocol::PacketItem> &records)
{
    // The reset makes views drop every index they hold, since rows may now map to other records.
    beginResetModel();
    m_records = records;
    m_rows.clear();
    for (int i = 0; i < m_records.size(); ++i)
        if (listed(m_records.at(i)))
            m_rows.append(i);
    // m_rows is rebuilt only here, so its spare capacity is released.
    m_rows.squeeze();
    endResetModel();
}

void PlayListModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    // Announces all 7 columns; when fewer headers are given, the missing ones fall back to the
    // base class in headerData.
    emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

int PlayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int PlayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant PlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant PlayListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows and columns beyond the list, so m_rows.at is never given an index out of range.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columns)
        return {};
    const KesProtocol::PacketItem &item = m_records.at(m_rows.at(index.row()));
    const int column = index.column();
    // a protocol 2.0 row has an error cell only for a status
    const bool hasCell = column < 6 || (item.version == kes::Protocol::Version2 &&
                                        instruction2(item.packet) == kes::instruction::status);
    switch (role) {
    case Qt::DisplayRole:
        return hasCell ? QVariant(cell(item, column)) : QVariant();
    case Qt::ForegroundRole:
        return hasCell ? QVariant(QBrush(colourOf(item))) : QVariant();
    case Qt::TextAlignmentRole:
        if (!hasCell)
            return {};
        // Column 5 is aligned right, every other cell centred.
        return int(column == 5 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    case kes::packetItemRole:
        // The whole record is available only on column 0, so a view that wants it must ask that
        // column.
        return column == 0 ? QVariant::fromValue(item) : QVariant();
    default:
        return {};
    }
}

QString PlayListModel::cell(const KesProtocol::PacketItem &item, int column) const
{
    const QByteArray &b = item.packet;
    // a byte the packet does not have gives an empty cell
    const auto at = [&](int i) {
        // With a 3-byte packet, at(4) gives an empty cell instead of reading past the end.
        return i < b.size() ? QString::number(uchar(b.at(i))) : QString();
    };
    const bool version1 = item.version == kes::Protocol::Version1;
    switch (column) {
    case 0:
        return version1 ? QStringLiteral("1") : QStringLiteral("2");
    case 1:
        return item.direction == 0   ? QStringLiteral("T")
               : item.direction == 1 ? QStringLiteral("R")
                                     : QString();
    case 2:
        return kes::packetTimeText(item.tick);
    case 3:
        // Column 3 reads byte 2 of a 1.0 packet and byte 4 of a 2.0 packet.
        return version1 ? at(2) : at(4);
    case 4:
        if (!version1)
            return kes::packetInstructionName(instruction2(b), false);
        // A 1.0 packet of 4 bytes or fewer shows nothing; otherwise byte 4 appears as an
        // instruction name when sent, as a number when received, and empty for any other
        // direction.
        if (b.size() <= 4)
            return QString();
        return item.direction == 0   ? kes::packetInstructionName(uchar(b.at(4)), false)
               : item.direction == 1 ? at(4)
                                     : QString();
    case 5:
        if (version1)
            return at(3);
        // Bytes 5 and 6 form a 16-bit value, low byte first: 0x10 and 0x02 give 16 + 512 = 528; a
        // packet of 6 bytes or fewer shows nothing.
        return b.size() > 6 ? QString::number(uchar(b.at(5)) | (uchar(b.at(6)) << 8)) : QString();
    case 6:
        // Only protocol 2.0 has a column 6 value, taken from byte 8.
        return version1 ? QString() : at(8);
    default:
        return QString();
    }
}
