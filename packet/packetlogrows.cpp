/*
 * Turns one logged packet into the cells of a log row, choosing the columns, text, colour and
 * alignment from its protocol version and direction. Each row keeps the whole PacketItem on its
 * first cell under packetItemRole, which is how saving reads packets back out of the model. A
 * packet too short to parse, or of no known version, becomes a single grey RAW cell holding its
 * hex bytes.
 */
#include "packet/packetlogrows.h"

#include "comm/instructions.h"
#include "devmodel/constants.h"

#include <QDateTime>
#include <QStandardItem>

namespace kes {

namespace {

const QColor sentColour(198, 0, 85);
const QColor statusColour(0, 60, 143);
// The column indexes that packetLogRow aligns right and left; every other column is centred.
constexpr int lenColumn = 5;
constexpr int errorColumn = 6;

QList<QStandardItem *> rawRow(const KesProtocol::PacketItem &item)
{
    auto *cell = new QStandardItem(QStringLiteral("RAW : ") +
                                   QString::fromLatin1(item.packet.toHex(' ').toUpper()));
    cell->setForeground(QColor(Qt::darkGray));
    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setData(QVariant::fromValue(item), packetItemRole);
    return {cell};
}

} // namespace

QColor packetSentColour()
{
    return sentColour;
}

QColor packetStatusColour()
{
    return statusColour;
}

QString packetTimeText(qint64 tick)
{
    return QDateTime::fromMSecsSinceEpoch(tick).toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString packetErrorText(int error)
{
    // The low byte is written as two hex digits, so 5 gives "  0x05 : ".
    QString text = QStringLiteral("  0x%1 : ").arg(error & 0xFF, 2, 16, QLatin1Char('0'));
    if (error == 0)
        return text + QStringLiteral("No Error");
    // Bit 7 marks a hardware error, and bits 0 to 6 index the name table starting from 1. For
    // example, 0x81 gives Hardware plus name 1, and 0x02 gives name 2 alone.
    const int kind = error & 0x7F;
    const auto name = [](int k) {
        return k <= protocol2ErrorNames.size() ? protocol2ErrorNames.at(k - 1) : QString();
    };
    if (error & 0x80) {
        text += QStringLiteral("Hardware");
        if (kind != 0)
            text += QStringLiteral(" & ") + name(kind);
        return text;
    }
    return text + name(kind);
}

QString packetInstructionName(int byte, bool protocol2)
{
    return instructionName(byte, protocol2);
}

QStringList packetLogHeaders(kes::Protocol version)
{
    if (version == Protocol::Version1)
        return {"Ver", "Type", "Time", "ID", "Inst/Err", "Len", ""};
    if (version == Protocol::Modbus)
        return {"Ver", "Type", "Time", "ID", "FC", "", ""};
    return {"Ver", "Type", "Time", "ID", "Inst", "Len", "Err"};
}

QList<QStandardItem *> packetLogRow(const KesProtocol::PacketItem &item)
{
    const QByteArray &b = item.packet;
    const auto at = [&](int i) { return int(uchar(b.at(i))); };
    QStringList cells;
    QColor colour(Qt::darkGray);
    const bool sent = item.direction == 0;
    const QString type = sent                  ? QStringLiteral("T")
                         : item.direction == 1 ? QStringLiteral("R")
                                               : QString();
    const QString time = packetTimeText(item.tick);
    // In version 1, byte 2 is the ID, byte 3 the length and byte 4 the instruction or error.
    if (item.version == Protocol::Version1 && b.size() >= 5) {
        // Only a received packet carries an error byte; any other direction (from a file) is
        // shown as an instruction.
        const bool received = item.direction == 1;
        colour = received ? statusColour : sentColour;
        cells << "1" << type << time << QString::number(at(2))
              << (received ? QString::number(at(4)) : packetInstructionName(at(4), false))
              << QString::number(at(3));
    } else if (item.version == Protocol::Version2 && b.size() >= 8) {
        const QString name = packetInstructionName(at(7), true);
        const bool status = at(7) == instruction::status;
        // A status takes the status colour, any other named instruction takes the sent colour, and
        // an unnamed byte stays grey.
        colour = status ? statusColour : name.isEmpty() ? colour : sentColour;
        cells << "2" << type << time << QString::number(at(4)) << name
              << QString::number(at(5) | (at(6) << 8));
        // a status of exactly eight bytes has no error byte to show
        if (status && b.size() > 8)
            cells << packetErrorText(at(8));
    } else if (item.version == Protocol::Modbus && b.size() >= 2) {
        static const QMap<int, QString> functions{{3, "03"}, {6, "06"}, {16, "16"}};
        // Only function codes 3, 6 and 16 get a name and a colour; any other code leaves FC empty
        // and the row grey.
        const QString fc = functions.value(at(1));
        if (!fc.isEmpty())
            colour = sent ? sentColour : item.direction == 1 ? statusColour : colour;
        cells << "M" << type << time << QString::number(at(0)) << fc;
    } else if (item.version == Protocol::Modbus && b.isEmpty()) {
        return {};
    } else {
        return rawRow(item);
    }
    QList<QStandardItem *> row;
    for (const QString &text : cells) {
        auto *cell = new QStandardItem(text);
        cell->setForeground(colour);
        // row.size() before the append is the index of the column being built, so cell 5 is
        // right-aligned and cell 6 left-aligned.
        cell->setTextAlignment(row.size() == lenColumn     ? Qt::AlignRight | Qt::AlignVCenter
                               : row.size() == errorColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignCenter);
        row << cell;
    }
    row.first()->setData(QVariant::fromValue(item), packetItemRole);
    return row;
}

} // namespace kes
