/*
 * Draws a packet into a two-row QTableWidget: the byte values in row 1, and coloured field names
 * spanning their bytes in row 0. Each decode function builds a layout of fields from the packet
 * length and passes it to fillTable, which drops or trims the fields that do not fit.
 * showPacketNote puts an entry's note and its whole hex text into a single column instead.
 */
#include "packet/packetdecoder.h"

#include "comm/instructions.h"

#include <QHeaderView>
#include <QTableWidget>

#include <vector>

namespace kes {

namespace {

const QColor blue(187, 222, 251);
const QColor yellow(255, 249, 196);
const QColor green(200, 230, 201);
constexpr int byteColumnWidth = 35;
constexpr int checksumColumnWidth = 45;

// A named run of count bytes starting at byte index first, with its cell colour and tooltip.
struct Field
{
    const char *name;
    int first;
    int count;
    QColor colour;
    const char *tooltip;
};

// Upper-case hex with spaces between bytes; for example, the bytes 0x0a 0xff give "0A FF".
QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Lays the fields over one column per byte. Fields are placed in order; one that starts outside
// the packet or on a column an earlier field took is left out, and a span stops at the last byte
// or at the next taken column, so short packets never get overlapping or outside cells.
void fillTable(const QByteArray &bytes, const std::vector<Field> &fields, QTableWidget *table)
{
    if (bytes.isEmpty())
        return;
    const int size = bytes.size();
    // The spans and items of the previous packet go first, so that no old span lies over the new
    // columns.
    table->clearSpans();
    table->clear();
    table->setColumnCount(size);
    std::vector<bool> taken(size_t(size), false);
    for (const Field &f : fields) {
        // Example with decodeProtocol1 on 5 bytes: Param is {5, -1} and fails count < 1, and Cksm
        // is {4, 1}, but column 4 was taken by I/E, so both are left out.
        if (f.count < 1 || f.first < 0 || f.first >= size || taken[size_t(f.first)])
            continue;
        int count = 0;
        // A span is cut at the packet's end or at the first column an earlier field took.
        while (count < f.count && f.first + count < size && !taken[size_t(f.first + count)])
            taken[size_t(f.first + count++)] = true;
        auto *cell = new QTableWidgetItem(QString::fromLatin1(f.name));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setBackground(f.colour);
        cell->setToolTip(QString::fromLatin1(f.tooltip));
        table->setItem(0, f.first, cell);
        if (count > 1)
            table->setSpan(0, f.first, 1, count);
    }
    for (int c = 0; c < size; ++c) {
        // Each byte becomes two upper-case hex digits; for example, 0x07 gives "07".
        auto *cell = new QTableWidgetItem(
            QStringLiteral("%1").arg(uchar(bytes.at(c)), 2, 16, QLatin1Char('0')).toUpper());
        cell->setTextAlignment(Qt::AlignCenter);
        table->setItem(1, c, cell);
        table->setColumnWidth(c, byteColumnWidth);
    }
}

} // namespace

void decodeProtocol1(const QByteArray &bytes, QTableWidget *table)
{
    const int s = bytes.size();
    fillTable(bytes,
              {{"Header", 0, 2, blue, "Header"},
               {"ID", 2, 1, yellow, "ID"},
               {"Len", 3, 1, blue, "Length"},
               {"I/E", 4, 1, yellow, "Instruction or Error"},
               {"Param", 5, s - 6, green, "Parameters"},
               {"Cksm", s - 1, 1, blue, "Checksum"}},
              table);
    // The guard matters because, for an empty packet, s - 1 is -1 and fillTable left the table
    // untouched.
    if (s > 0)
        table->setColumnWidth(s - 1, checksumColumnWidth);
}

void decodeProtocol2(const QByteArray &bytes, QTableWidget *table)
{
    const int s = bytes.size();
    // The s >= 8 check comes before byte 7 is read; a status packet has an error byte at index 8,
    // so its parameters start at 9 and are one byte shorter.
    const bool status = s >= 8 && uchar(bytes.at(7)) == instruction::status;
    std::vector<Field> fields{{"Header", 0, 4, blue, "Header"},
                              {"ID", 4, 1, yellow, "ID"},
                              {"Length", 5, 2, blue, "Length"},
                              {"Inst", 7, 1, yellow, "Instruction"}};
    if (status) {
        fields.push_back({"Err", 8, 1, blue, "Error"});
        fields.push_back({"Param", 9, s - 11, green, "Parameters"});
    } else {
        fields.push_back({"Param", 8, s - 10, green, "Parameters"});
    }
    // Example with 10 bytes that are not a status packet: Param is {8, 0} and is skipped, and CRC
    // takes columns 8 and 9.
    fields.push_back({"CRC", s - 2, 2, blue, "CRC-16"});
    fillTable(bytes, fields, table);
}

void decodeModbus(const QByteArray &bytes, QTableWidget *table)
{
    const int s = bytes.size();
    // With 4 bytes, Param has a count of 0 and is skipped, which leaves ID, FC and the CRC in
    // columns 2 and 3.
    fillTable(bytes,
              {{"ID", 0, 1, blue, "ID"},
               {"FC", 1, 1, yellow, "Function Code"},
               {"Param", 2, s - 4, green, "Parameters"},
               {"CRC", s - 2, 2, blue, "CRC-16"}},
              table);
}

void showPacketNote(const KesProtocol::PacketItem &item, QTableWidget *table)
{
    table->clearSpans();
    table->clear();
    table->setColumnCount(1);
    auto *note = new QTableWidgetItem(item.note);
    note->setBackground(blue);
    note->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItem(0, 0, note);
    auto *bytes = new QTableWidgetItem(hexText(item.packet));
    bytes->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItem(1, 0, bytes);
    // The single column grows to the wider of the note and the hex text.
    table->resizeColumnToContents(0);
}

} // namespace kes
