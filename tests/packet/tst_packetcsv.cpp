// Packet files: the version-4 lines written, and the four forms read back.
#include "packet/packetcsv.h"
#include "packet/packetlogrows.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Runs a reader over a copy of the text, because QTextStream takes a non-const string. It collects
// items until next() reports no more, refilling the same item on each call.
QList<KesProtocol::PacketItem> readAll(const QString &text)
{
    QString copy = text;
    QTextStream in(&copy);
    kes::PacketFileReader reader(in);
    QList<KesProtocol::PacketItem> items;
    KesProtocol::PacketItem item;
    while (reader.next(item))
        items << item;
    return items;
}

// tick/direction/version/hex bytes/note
QString describe(const KesProtocol::PacketItem &i)
{
    // Bytes come out as lowercase hex with no spaces, so a file's "FF 0a" is expected as ff0a. An
    // entry without a version shows an empty third part, as in "7/1//03/".
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(i.tick)
        .arg(i.direction)
        .arg(kes::protocolText(i.version), QString::fromLatin1(i.packet.toHex()), i.note);
}

} // namespace

class tst_PacketCsv : public QObject
{
    Q_OBJECT
private slots:
    void entryLinesAreSixMarkedFieldsUnderTheVersion4Heading();
    void everyFormIsReadFromItsOwnFields_data();
    void everyFormIsReadFromItsOwnFields();
    void writtenEntriesReadBackTheSame();
};

// Expects every field of an entry line to carry a leading #. The time field must be packetTimeText
// of the tick, the version its text 2.0 and the bytes uppercase hex pairs split by spaces, with
// the note last.
void tst_PacketCsv::entryLinesAreSixMarkedFieldsUnderTheVersion4Heading()
{
    QCOMPARE(kes::packetFileHeading(),
             (QStringList{"Kestrix Packet,4", "Unix Time,Time,TX(0)/RX(1),Version,Packet"}));
    KesProtocol::PacketItem item;
    item.tick = 1700000000123;
    item.direction = 1;
    item.version = kes::Protocol::Version2;
    item.packet = QByteArray::fromHex("fffffd0001");
    item.note = "RX Corrupt";
    QCOMPARE(kes::packetFileLine(item),
             QStringLiteral("#1700000000123,#%1,#1,#2.0,#FF FF FD 00 01,#RX Corrupt")
                 .arg(kes::packetTimeText(item.tick)));
}

// Each row pairs a whole file text with the entries expected from it, in describe() form and in
// file order.
void tst_PacketCsv::everyFormIsReadFromItsOwnFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("version 4")
        << "Kestrix Packet,4\ntitles\n#5,#00:00:00.005,#1,#2.0,#FF 0a,#note\n"
        << QStringList{"5/1/2.0/ff0a/note"};
    // The note is the sixth field only up to the next comma, so "one, two" reads as one.
    QTest::newRow("version 4 note cut at a comma")
        << "Kestrix Packet,4\ntitles\n#5,#t,#0,#1.0,#01,#one, two\n"
        << QStringList{"5/0/1.0/01/one"};
    // Five fields still make an entry, with an empty note.
    QTest::newRow("version 4 without a note field")
        << "Kestrix Packet,4\ntitles\n#5,#t,#0,#1.0,#01\n"
        << QStringList{"5/0/1.0/01/"};
    // Version 3 fields carry no # marks, and the version column may hold MODBUS.
    QTest::newRow("version 3") << "Kestrix Packet,3\ntitles\n7,x,1,MODBUS,01 03,n\n"
                               << QStringList{"7/1/MODBUS/0103/n"};
    // The four-field line is skipped, while the five-field line after it still reads, with an
    // empty note.
    QTest::newRow("versions 3 and 4 skip lines of four fields")
        << "Kestrix Packet,3\ntitles\n7,x,1,MODBUS\n8,x,0,1.0,02\n"
        << QStringList{"8/0/1.0/02/"};
    // In this form no time text comes between tick and direction: 9,0,2.0 reads as tick 9,
    // direction 0 and version 2.0.
    QTest::newRow("Time[ms] starts on the second line and reads a fifth field as the note")
        << "Time[ms],Dir\n9,0,2.0,01 02,why\n10,1,2.0,03\n"
        << QStringList{"9/0/2.0/0102/why", "10/1/2.0/03/"};
    QTest::newRow("Time[ms] skips short lines") << "Time[ms]\n9,0,2.0\n\n11,1,1.0,AA\n"
                                                << QStringList{"11/1/1.0/aa/"};
    QTest::newRow("log 2 has no note and skips short lines")
        << "Kestrix Packet Log,2\ntitles\n3,0,1.0,FF,ignored\n4,1\n"
        << QStringList{"3/0/1.0/ff/"};
    // Each space-separated byte token reads on its own. zz gives 00, 1FF keeps ff, the empty token
    // between the two spaces gives 00 and 7 gives 07, hence 00ff0007. #x and #y give tick and
    // direction 0.
    QTest::newRow("numbers that are none read as zero")
        << "Kestrix Packet,4\ntitles\n#x,#t,#y,#2.0,#zz 1FF  7,#\n"
        << QStringList{"0/0/2.0/00ff0007/"};
    // 3.0 and the lowercase modbus name no protocol, so their entries are dropped. The empty
    // version reads as none and keeps the entry with tick 7.
    QTest::newRow("an entry of a version no window speaks is left out, one of none is kept")
        << "Kestrix Packet,4\ntitles\n#5,#t,#0,#3.0,#01,#\n#6,#t,#0,#modbus,#02,#\n"
           "#7,#t,#1,#,#03,#\n"
        << QStringList{"7/1//03/"};
    QTest::newRow("an unknown first line reads nothing")
        << "Kestrix Packet,5\ntitles\n#5,#t,#0,#1.0,#01,#\n"
        << QStringList{};
    QTest::newRow("forms are case-sensitive") << "time[ms]\n9,0,2.0,01\n" << QStringList{};
    QTest::newRow("an empty file reads nothing") << "" << QStringList{};
    // read with the note's trailing carriage return, an entry would not read back as written
    QTest::newRow("carriage returns before a line end belong to it")
        << "Kestrix Packet,4\r\ntitles\r\n#5,#t,#0,#1.0,#01,#a\rb\r\r\n#6,#t,#0,#1.0,#02,#c\r"
        << QStringList{"5/0/1.0/01/a\rb", "6/0/1.0/02/c"};
    QTest::newRow("carriage returns that end a note cut at a comma are left out")
        << "Kestrix Packet,4\ntitles\n#5,#t,#0,#1.0,#01,#a\r\r,b\n"
        << QStringList{"5/0/1.0/01/a"};
}

// Items are compared in file order as describe() strings, so tick, direction, version, bytes and
// note must all match.
void tst_PacketCsv::everyFormIsReadFromItsOwnFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QStringList read;
    for (const KesProtocol::PacketItem &item : readAll(text))
        read << describe(item);
    QCOMPARE(read, entries);
}

// Items 0 and 2 go out as direction 0 and item 1 as direction 1; item 2 has no version but a note.
// The round trip thus covers both directions, an empty version and a note. The time text is never
// compared: describe() leaves it out, and reading takes the tick from the first field.
void tst_PacketCsv::writtenEntriesReadBackTheSame()
{
    QString text = kes::packetFileHeading().join('\n') + '\n';
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        KesProtocol::PacketItem item;
        item.tick = 1700000000000 + i;
        item.direction = i % 2;
        item.version = i == 2 ? kes::Protocol::Unknown : kes::Protocol::Version2;
        item.packet = QByteArray::fromHex("fffffd0001030001") + char(i);
        item.note = i == 2 ? "RX Corrupt" : QString();
        text += kes::packetFileLine(item) + '\n';
        written << describe(item);
    }
    QStringList read;
    for (const KesProtocol::PacketItem &item : readAll(text))
        read << describe(item);
    QCOMPARE(read, written);
}

QTEST_MAIN(tst_PacketCsv)
#include "tst_packetcsv.moc"
