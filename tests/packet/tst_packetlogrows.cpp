// The packet log's rows and the field table under it, built from logged packets.
#include "devmodel/constants.h"
#include "packet/packetdecoder.h"
#include "packet/packetlogrows.h"

#include <QSignalSpy>
#include <QStandardItem>
#include <QTableWidget>
#include <QTest>

Q_DECLARE_METATYPE(Qt::GlobalColor)

namespace {

// Builds a log entry at tick 1000 from a protocol name and hex text. The fixed tick lets the row
// test compare the time cell against packetTimeText(1000). Direction 0 shows as T and 1 as R.
KesProtocol::PacketItem entry(const QString &version, int direction, const QByteArray &hex,
                              const QString &note = QString())
{
    KesProtocol::PacketItem item;
    item.tick = 1000;
    item.direction = direction;
    item.version = kes::protocolOf(version);
    item.packet = QByteArray::fromHex(hex);
    item.note = note;
    return item;
}

// Collects the display text of a row's cells in column order.
QStringList texts(const QList<QStandardItem *> &row)
{
    QStringList t;
    for (QStandardItem *cell : row)
        t << cell->text();
    return t;
}

} // namespace

// Checks the cells, colours and alignment of packet-log rows, and the two-row field table that the
// decoders and showPacketNote fill.
class tst_PacketLogRows : public QObject
{
    Q_OBJECT
private slots:
    void rowsShowFieldsInTheColoursOfTheirKind_data();
    void rowsShowFieldsInTheColoursOfTheirKind();
    void protocol2StatusShowsItsErrorText_data();
    void protocol2StatusShowsItsErrorText();
    void cellsAreCentredExceptLenAndErrorAndTheFirstCarriesTheEntry();
    void decoderSplitsFieldsAndKeepsEveryCellInsideThePacket_data();
    void decoderSplitsFieldsAndKeepsEveryCellInsideThePacket();
    void entryWithANoteShowsNoteOverBytesInOneColumn();
};

void tst_PacketLogRows::rowsShowFieldsInTheColoursOfTheirKind_data()
{
    // Each row gives a log entry, its expected cell texts and the single foreground colour that
    // every cell of the row must share.
    QTest::addColumn<KesProtocol::PacketItem>("item");
    QTest::addColumn<QStringList>("cells"); // without the time
    QTest::addColumn<QColor>("colour");
    // The first colour is for sent packets and the second for answers. Dark gray marks entries
    // with no known name: an unlisted instruction, a Modbus exception or a raw row.
    const QColor sent(198, 0, 85), status(0, 60, 143), gray(Qt::darkGray);
    QTest::newRow("1.0 sent read")
        << entry("1.0", 0, "ffff010402240213") << QStringList{"1", "T", "1", "Read", "4"} << sent;
    QTest::newRow("1.0 status shows its error byte in decimal")
        << entry("1.0", 1, "ffff01022000dc") << QStringList{"1", "R", "1", "32", "2"} << status;
    // Direction 2 leaves the direction cell empty but still takes the sent colour.
    QTest::newRow("1.0 of an unknown direction is shown as sent")
        << entry("1.0", 2, "ffff0102010000") << QStringList{"1", "", "1", "Ping", "2"} << sent;
    QTest::newRow("2.0 ping") << entry("2.0", 0, "fffffd00010300011940")
                              << QStringList{"2", "T", "1", "Ping", "3"} << sent;
    QTest::newRow("2.0 fast sync read")
        << entry("2.0", 0, "fffffd00fe07008a000000")
        << QStringList{"2", "T", "254", "Fast Sync Read", "7"} << sent;
    QTest::newRow("2.0 unlisted instruction")
        << entry("2.0", 0, "fffffd00010300770000") << QStringList{"2", "T", "1", "", "3"} << gray;
    // Eight bytes leave no room for an error byte, so the row ends at the length cell.
    // protocol2StatusShowsItsErrorText appends one to get the seventh cell.
    QTest::newRow("2.0 status of eight bytes has no error cell")
        << entry("2.0", 1, "fffffd0001040055") << QStringList{"2", "R", "1", "Status", "4"}
        << status;
    // Modbus rows have no length cell, so they show four cells besides the time, against five for
    // the other protocols.
    QTest::newRow("modbus read") << entry("MODBUS", 0, "010300000001840a")
                                 << QStringList{"M", "T", "1", "03"} << sent;
    QTest::newRow("modbus answer")
        << entry("MODBUS", 1, "0106000100010000") << QStringList{"M", "R", "1", "06"} << status;
    QTest::newRow("modbus exception has an empty gray FC")
        << entry("MODBUS", 1, "01830244c0") << QStringList{"M", "R", "1", ""} << gray;
    // A packet too short for its protocol collapses to one RAW cell that lists the bytes in
    // upper-case hex. Such a row has no time cell to check.
    QTest::newRow("short 1.0 is raw")
        << entry("1.0", 0, "ffff01") << QStringList{"RAW : FF FF 01"} << gray;
    QTest::newRow("short 2.0 is raw")
        << entry("2.0", 1, "fffffd0001") << QStringList{"RAW : FF FF FD 00 01"} << gray;
    QTest::newRow("entry without a version is raw")
        << entry("", 1, "0a0b", "RX Corrupt") << QStringList{"RAW : 0A 0B"} << gray;
}

void tst_PacketLogRows::rowsShowFieldsInTheColoursOfTheirKind()
{
    QFETCH(KesProtocol::PacketItem, item);
    QFETCH(QStringList, cells);
    QFETCH(QColor, colour);
    const QList<QStandardItem *> row = kes::packetLogRow(item);
    QStringList shown = texts(row);
    // A multi-cell row has the time as its third cell. It is checked on its own and then removed,
    // so the remaining cells compare as one list.
    if (shown.size() > 1) {
        QCOMPARE(shown.at(2), kes::packetTimeText(1000));
        shown.removeAt(2);
    }
    QCOMPARE(shown, cells);
    // Every cell of the row, the time included, carries the row's colour.
    for (QStandardItem *cell : row)
        QCOMPARE(cell->foreground().color(), colour);
    // No model has taken the items, so they are deleted here.
    qDeleteAll(row);
}

void tst_PacketLogRows::protocol2StatusShowsItsErrorText_data()
{
    // Each row gives the error byte as hex text and the expected text of the seventh cell.
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("text");
    // As the rows show, the bit 0x80 adds Hardware and the remaining value picks a name from a
    // list. When both apply, they join with " & ". A remaining value past the list, such as 0x0a
    // or 0x7f from 0xff, gives an empty name.
    QTest::newRow("hardware and the first name")
        << QByteArray("81") << "  0x81 : Hardware & Result Fail";
    QTest::newRow("no error") << QByteArray("00") << "  0x00 : No Error";
    QTest::newRow("hardware alone") << QByteArray("80") << "  0x80 : Hardware";
    QTest::newRow("beyond the names") << QByteArray("0a") << "  0x0a : ";
    QTest::newRow("access") << QByteArray("07") << "  0x07 : Access";
    QTest::newRow("hardware beyond the names") << QByteArray("ff") << "  0xff : Hardware & ";
}

void tst_PacketLogRows::protocol2StatusShowsItsErrorText()
{
    QFETCH(QByteArray, error);
    QFETCH(QString, text);
    // The error byte follows the eight-byte status head and is followed by two more bytes.
    const QList<QStandardItem *> row =
        kes::packetLogRow(entry("2.0", 1, "fffffd0001040055" + error + "0000"));
    // Seven cells: the time, the five shared cells and the error text at index 6.
    QCOMPARE(row.size(), 7);
    QCOMPARE(row.at(6)->text(), text);
    // An error code leaves the row in the answer colour.
    QCOMPARE(row.at(0)->foreground().color(), QColor(0, 60, 143));
    qDeleteAll(row);
}

void tst_PacketLogRows::cellsAreCentredExceptLenAndErrorAndTheFirstCarriesTheEntry()
{
    const KesProtocol::PacketItem item = entry("2.0", 1, "fffffd00010400558100");
    const QList<QStandardItem *> row = kes::packetLogRow(item);
    // The first five cells are centred. The length cell at index 5 aligns right and the error cell
    // at index 6 aligns left.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(row.at(c)->textAlignment(), Qt::Alignment(Qt::AlignCenter));
    QVERIFY(row.at(5)->textAlignment() & Qt::AlignRight);
    QVERIFY(row.at(6)->textAlignment() & Qt::AlignLeft);
    // Column 0 stores the whole entry under packetItemRole. Reading it back gives the same bytes
    // and direction.
    const auto carried = row.at(0)->data(kes::packetItemRole).value<KesProtocol::PacketItem>();
    QCOMPARE(carried.packet, item.packet);
    QCOMPARE(carried.direction, 1);
    qDeleteAll(row);
    // An entry with no bytes gives no row at all, not even a RAW one.
    QVERIFY(kes::packetLogRow(entry("MODBUS", 1, "")).isEmpty());
}

void tst_PacketLogRows::decoderSplitsFieldsAndKeepsEveryCellInsideThePacket_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("hex");
    // field name@first column+span
    QTest::addColumn<QStringList>("fields");
    // A field of one byte is written without a +span suffix. The 1.0 parameters here take two
    // columns, between I/E and the checksum.
    QTest::newRow("1.0 read") << "1.0" << QByteArray("ffff010402240213")
                              << QStringList{"Header@0+2", "ID@2",      "Len@3",
                                             "I/E@4",      "Param@5+2", "Cksm@7"};
    QTest::newRow("1.0 one parameter")
        << "1.0" << QByteArray("ffff0103010000")
        << QStringList{"Header@0+2", "ID@2", "Len@3", "I/E@4", "Param@5", "Cksm@6"};
    // With no parameter bytes, Param disappears and the checksum directly follows I/E.
    QTest::newRow("1.0 without parameters")
        << "1.0" << QByteArray("ffff01020100")
        << QStringList{"Header@0+2", "ID@2", "Len@3", "I/E@4", "Cksm@5"};
    QTest::newRow("2.0 ping") << "2.0" << QByteArray("fffffd00010300011940")
                              << QStringList{"Header@0+4", "ID@4", "Length@5+2", "Inst@7",
                                             "CRC@8+2"};
    QTest::newRow("2.0 status with parameters")
        << "2.0" << QByteArray("fffffd000106005500aabb0000")
        << QStringList{"Header@0+4", "ID@4",      "Length@5+2", "Inst@7",
                       "Err@8",      "Param@9+2", "CRC@11+2"};
    QTest::newRow("modbus read") << "MODBUS" << QByteArray("010300000001840a")
                                 << QStringList{"ID@0", "FC@1", "Param@2+4", "CRC@6+2"};
    // short packets, as raw rows of a version still decode on selection
    QTest::newRow("2.0 of three bytes")
        << "2.0" << QByteArray("fffffd") << QStringList{"Header@0+3"};
    // Cut-short packets keep only the fields they reach. Three bytes give a Header spanning just
    // those three, and six bytes end with Length on its first byte alone.
    QTest::newRow("2.0 of six bytes")
        << "2.0" << QByteArray("fffffd000103") << QStringList{"Header@0+4", "ID@4", "Length@5"};
    QTest::newRow("1.0 of one byte") << "1.0" << QByteArray("ff") << QStringList{"Header@0"};
    QTest::newRow("modbus of one byte") << "MODBUS" << QByteArray("01") << QStringList{"ID@0"};
    QTest::newRow("modbus of three bytes")
        << "MODBUS" << QByteArray("018302") << QStringList{"ID@0", "FC@1"};
}

void tst_PacketLogRows::decoderSplitsFieldsAndKeepsEveryCellInsideThePacket()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, hex);
    QFETCH(QStringList, fields);
    // Row 0 holds field names and row 1 holds one byte per column. The table starts with no
    // columns; the decoders add them.
    QTableWidget table(2, 0);
    // an earlier, longer packet leaves nothing behind
    kes::decodeProtocol2(QByteArray::fromHex("fffffd000106005500aabbccddeeff00"), &table);
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (version == "1.0")
        kes::decodeProtocol1(bytes, &table);
    else if (version == "2.0")
        kes::decodeProtocol2(bytes, &table);
    else
        kes::decodeModbus(bytes, &table);
    // The table holds exactly one column per byte, so the columns left by the longer packet are
    // gone.
    QCOMPARE(table.columnCount(), bytes.size());
    QStringList shown;
    for (int c = 0; c < table.columnCount(); ++c) {
        // Row 1 shows each byte as two upper-case hex digits.
        QCOMPARE(table.item(1, c)->text(), QString::fromLatin1(bytes.mid(c, 1).toHex().toUpper()));
        // Only the first column of a spanned name is listed, so each field appears once.
        if (QTableWidgetItem *name = table.item(0, c)) {
            const int span = table.columnSpan(0, c);
            // A span never reaches past the last byte, even for the cut-short packets.
            QVERIFY(c + span <= bytes.size());
            shown << name->text() + QLatin1Char('@') + QString::number(c) +
                         (span > 1 ? QStringLiteral("+%1").arg(span) : QString());
        }
    }
    QCOMPARE(shown, fields);
}

void tst_PacketLogRows::entryWithANoteShowsNoteOverBytesInOneColumn()
{
    // Decoding a full ping first fills ten columns, so the checks below show the note replacing
    // them.
    QTableWidget table(2, 0);
    kes::decodeProtocol2(QByteArray::fromHex("fffffd00010300011940"), &table);
    // The five bytes appear as one spaced hex text under the note, not as one column each.
    kes::showPacketNote(entry("2.0", 1, "fffffd0001", "RX Corrupt"), &table);
    QCOMPARE(table.columnCount(), 1);
    QCOMPARE(table.columnSpan(0, 0), 1);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("RX Corrupt"));
    // The note cell has its own background colour.
    QCOMPARE(table.item(0, 0)->background().color(), QColor(187, 222, 251));
    QCOMPARE(table.item(1, 0)->text(), QStringLiteral("FF FF FD 00 01"));
}

QTEST_MAIN(tst_PacketLogRows)
#include "tst_packetlogrows.moc"
