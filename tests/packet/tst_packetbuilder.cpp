/*
 * Tests the packet composer's free functions: building packets for protocols 1.0, 2.0 and MODBUS
 * from an instruction name and a ComposerFields record, turning preset text into bytes and bytes
 * into text, and importing a logged packet back into an instruction and its fields. The two CRC
 * routines are pinned by check values first, and later data rows lean on them to append expected
 * CRCs. The last test builds every listed instruction of each protocol and imports the result
 * again, so builder and importer have to agree on each name.
 */
#include "comm/kesprotocol2.h"
#include "comm/modbuscrc.h"
#include "packet/packetbuilder.h"

#include <QSignalSpy>
#include <QTest>

using kes::ComposerFields;

namespace {
QByteArray hex(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals
    // below only group bytes for reading.
    return QByteArray::fromHex(text);
}

// Members not set here keep their defaults; the rows that need value, dataLength or the auto flags
// set them afterwards.
ComposerFields fields(int id, int address = 0, int length = 0, const QByteArray &data = {})
{
    ComposerFields f;
    f.id = id;
    f.address = address;
    f.length = length;
    f.data = data;
    return f;
}
} // namespace

// Lets the struct be used as a QTest data column.
Q_DECLARE_METATYPE(ComposerFields)

class tst_PacketBuilder : public QObject
{
    Q_OBJECT
private slots:
    void checkValuesOfTheTwoCrcs_data();
    void checkValuesOfTheTwoCrcs();
    void packetsAreAssembledWithHeaderAndCheckBytes_data();
    void packetsAreAssembledWithHeaderAndCheckBytes();
    void unknownVersionGivesNoPacket();
    void presetTextKeepsEmptyPartsAsZeroBytes_data();
    void presetTextKeepsEmptyPartsAsZeroBytes();
    void presetTextIsUpperCasePairs();
    void loggedPacketsImportBackIntoTheirFields_data();
    void loggedPacketsImportBackIntoTheirFields();
    void packetsTooShortForWhatTheImportReadsAreNotImported_data();
    void packetsTooShortForWhatTheImportReadsAreNotImported();
    void builtPacketsImportAsTheSameInstruction_data();
    void builtPacketsImportAsTheSameInstruction();
};

void tst_PacketBuilder::checkValuesOfTheTwoCrcs_data()
{
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    // "123456789" is the usual CRC check string; this row pins the protocol 2.0 CRC and the modbus
    // rows pin the Modbus CRC.
    QTest::newRow("protocol 2.0 check value") << false << QByteArray("123456789") << 0xFEE8;
    // Empty input with a start value of 0 gives 0.
    QTest::newRow("protocol 2.0 empty") << false << QByteArray() << 0x0000;
    QTest::newRow("modbus check value") << true << QByteArray("123456789") << 0x4B37;
    QTest::newRow("modbus read holding register") << true << hex("010300000001") << 0x0A84;
}

void tst_PacketBuilder::checkValuesOfTheTwoCrcs()
{
    QFETCH(bool, modbus);
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(
        int(modbus ? kes::modbusCrc(bytes) : KesProtocol2::crc16(0, bytes, ushort(bytes.size()))),
        crc);
}

void tst_PacketBuilder::packetsAreAssembledWithHeaderAndCheckBytes_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<ComposerFields>("fields");
    QTest::addColumn<QByteArray>("packet");
    // Packets given without their CRC get it from the shared routines, which the check-value
    // test pins down; the rest carry literal check bytes.
    QTest::addColumn<bool>("appendCrc");

    // Data containing the sequence the row names say gets stuffed for 2.0 Write but not for the
    // fast reads.
    const QByteArray withFd = hex("01FFFFFD02");
    // Only address, dataLength and data are set for sync write; id stays at its default.
    ComposerFields sync;
    sync.address = 116;
    sync.dataLength = 4;
    sync.data = hex("01 00020000 02 00040000");
    // The three RAW variants are header only, CRC only, and both.
    ComposerFields raw = fields(0, 0, 0, hex("0103000101"));
    raw.autoHeader = true;
    ComposerFields rawBare = raw;
    rawBare.autoHeader = false;
    rawBare.autoCrc = true;
    ComposerFields rawFull = raw;
    rawFull.autoCrc = true;

    QTest::newRow("1.0 ping") << "1.0"
                              << "Ping" << fields(1) << hex("FFFF010201FB") << false;
    QTest::newRow("1.0 read") << "1.0"
                              << "Read" << fields(1, 36, 2) << hex("FFFF01040224 02 D2") << false;
    QTest::newRow("1.0 write") << "1.0"
                               << "Write" << fields(1, 25, 0, hex("01")) << hex("FFFF0104031901DD")
                               << false;
    QTest::newRow("1.0 unknown text is header and checksum of nothing")
        << "1.0"
        << "Clear" << fields(1) << hex("FFFFFF") << false;
    // 253 zero data bytes push the length past one byte; the row name says only its low 8 bits are
    // kept.
    QTest::newRow("1.0 sync write length keeps its low 8 bits")
        << "1.0"
        << "Sync Write" << fields(0, 30, 0, QByteArray(253, '\0'))
        << hex("FFFFFE01831E00") + QByteArray(253, '\0') + hex("5F") << false;
    QTest::newRow("2.0 ping") << "2.0"
                              << "Ping" << fields(1) << hex("FFFFFD0001030001194E") << false;
    QTest::newRow("2.0 read") << "2.0"
                              << "Read" << fields(1, 132, 4) << hex("FFFFFD00010700028400 0400")
                              << true;
    QTest::newRow("2.0 factory reset carries 0x02")
        << "2.0"
        << "Factory Reset" << fields(1) << hex("FFFFFD000104000602") << true;
    QTest::newRow("2.0 unknown text is the header and its CRC")
        << "2.0"
        << "Nothing" << fields(1) << hex("FFFFFD00") << true;
    QTest::newRow("2.0 write with FF FF FD in the data is stuffed")
        << "2.0"
        << "Write" << fields(1, 64, 0, withFd) << hex("FFFFFD00010B00034000 01FFFFFDFD02") << true;
    QTest::newRow("2.0 fast sync read is not stuffed")
        << "2.0"
        << "Fast Sync Read" << fields(0, 0, 0, withFd) << hex("FFFFFD00FE08008A 01FFFFFD02")
        << true;
    QTest::newRow("2.0 fast bulk read is not stuffed")
        << "2.0"
        << "Fast Bulk Read" << fields(0, 0, 0, withFd) << hex("FFFFFD00FE08009A 01FFFFFD02")
        << true;
    QTest::newRow("2.0 sync write")
        << "2.0"
        << "Sync Write" << sync << hex("FFFFFD00FE110083 7400 0400 01000200000200040000") << true;
    QTest::newRow("2.0 raw with header and no CRC")
        << "2.0"
        << "RAW" << raw << hex("FFFFFD00 0103000101") << false;
    QTest::newRow("1.0 raw with checksum and no header")
        << "1.0"
        << "RAW" << rawBare << hex("0103000101 FD") << false;
    QTest::newRow("1.0 raw with both") << "1.0"
                                       << "RAW" << rawFull << hex("FFFF0103000101F9") << false;
    // Even here buildPacket returns a value, since the test asserts built for every row; only its
    // content is empty.
    QTest::newRow("modbus raw is empty") << "MODBUS"
                                         << "RAW" << rawFull << QByteArray() << false;
    QTest::newRow("modbus 03") << "MODBUS"
                               << "03" << fields(1, 0, 1) << hex("010300000001840A") << false;
    ComposerFields fc06 = fields(1, 0x0102);
    fc06.value = 0x0304;
    QTest::newRow("modbus 06") << "MODBUS"
                               << "06" << fc06 << hex("010601020304") << true;
    // With N = 3 data bytes the row expects a register count of (3 - 1) / 2 = 1 and a byte count
    // of 3.
    QTest::newRow("modbus 16 with odd N: count (N-1)/2, byte count N")
        << "MODBUS"
        << "16" << fields(2, 16, 0, hex("AABBCC")) << hex("021000100001 03 AABBCC") << true;
    QTest::newRow("modbus unknown text is empty") << "MODBUS"
                                                  << "04" << fields(1) << QByteArray() << false;
}

void tst_PacketBuilder::packetsAreAssembledWithHeaderAndCheckBytes()
{
    QFETCH(QString, version);
    QFETCH(QString, instruction);
    QFETCH(ComposerFields, fields);
    QFETCH(QByteArray, packet);
    QFETCH(bool, appendCrc);
    // protocolOf maps the version text to the protocol enum.
    const auto built = kes::buildPacket(kes::protocolOf(version), instruction, fields);
    // Every row, including those with unknown instruction text, expects a value; only an unknown
    // protocol gives none, as the next test checks.
    QVERIFY(built);
    QByteArray expected = packet;
    // MODBUS rows get their CRC from appendModbusCrc; rows of the other versions get crc16 with
    // start 0, appended low byte first.
    if (appendCrc && version == "MODBUS") {
        kes::appendModbusCrc(expected);
    } else if (appendCrc) {
        const ushort crc = KesProtocol2::crc16(0, expected, ushort(expected.size()));
        expected.append(char(crc & 0xFF)).append(char(crc >> 8));
    }
    // Comparing spaced hex text makes a failure show the bytes that differ.
    QCOMPARE(built->toHex(' '), expected.toHex(' '));
}

void tst_PacketBuilder::unknownVersionGivesNoPacket()
{
    // An unknown protocol gives neither a packet nor any instruction names.
    QVERIFY(!kes::buildPacket(kes::Protocol::Unknown, "Ping", fields(1)));
    QVERIFY(kes::packetInstructions(kes::Protocol::Unknown).isEmpty());
}

void tst_PacketBuilder::presetTextKeepsEmptyPartsAsZeroBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("autoCrc");
    QTest::addColumn<QByteArray>("bytes");
    // Parts are split on single spaces, so "AA  BB" has an empty middle part, which gives AA 00
    // BB.
    QTest::newRow("two spaces give a middle zero") << "AA  BB"
                                                   << "2.0" << false << hex("AA00BB");
    QTest::newRow("invalid part is zero, large keeps low byte") << "ZZ 1FF 0a"
                                                                << "2.0" << false << hex("00FF0A");
    QTest::newRow("single and lower-case digits") << "A b 0c"
                                                  << "2.0" << false << hex("0A0B0C");
    QTest::newRow("a trailing space gives a last zero") << "AA "
                                                        << "2.0" << false << hex("AA00");
    // "0x1A" still reads as 1A, "00FE" gives FE and "123" keeps its low byte 23.
    QTest::newRow("longer numbers keep their low byte") << "0x1A 00FE 123"
                                                        << "2.0" << false << hex("1AFE23");
    QTest::newRow("empty text sends nothing") << ""
                                              << "2.0" << true << QByteArray();
    // With autoCrc, 1.0 gets its checksum and 2.0 its CRC, while MODBUS gets nothing.
    QTest::newRow("1.0 checksum appended") << "FF FF 01 02 01"
                                           << "1.0" << true << hex("FFFF010201FB");
    QTest::newRow("1.0 checksum of too few bytes is FF") << "FF"
                                                         << "1.0" << true << hex("FFFF");
    QTest::newRow("2.0 CRC appended") << "FF FF FD 00 01 03 00 01"
                                      << "2.0" << true << hex("FFFFFD0001030001194E");
    QTest::newRow("modbus adds nothing") << "01 03"
                                         << "MODBUS" << true << hex("0103");
}

void tst_PacketBuilder::presetTextKeepsEmptyPartsAsZeroBytes()
{
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(bool, autoCrc);
    QFETCH(QByteArray, bytes);
    QCOMPARE(kes::presetBytes(text, kes::protocolOf(version), autoCrc).toHex(' '),
             bytes.toHex(' '));
}

void tst_PacketBuilder::presetTextIsUpperCasePairs()
{
    // Bytes come back as upper-case pairs split by single spaces.
    QCOMPARE(kes::presetText(hex("ffff0a")), QStringLiteral("FF FF 0A"));
}

void tst_PacketBuilder::loggedPacketsImportBackIntoTheirFields_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QList<int>>("idAddressLength"); // id, address, length/value/data length
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("1.0 reboot") << "1.0" << hex("FFFF070208EE") << "Reboot" << QList<int>{7, 0, 0}
                                << QByteArray();
    QTest::newRow("1.0 write takes LEN-3 data bytes")
        << "1.0" << hex("FFFF0105031E0102D5") << "Write" << QList<int>{1, 30, 0} << hex("0102");
    QTest::newRow("1.0 sync write") << "1.0" << hex("FFFFFE0683 1E 02 01AA 02BB 00") << "Sync Write"
                                    << QList<int>{254, 30, 2} << hex("01AA02BB");
    QTest::newRow("2.0 read little endian") << "2.0" << hex("FFFFFD00030700028400 0400 0000")
                                            << "Read" << QList<int>{3, 132, 4} << QByteArray();
    QTest::newRow("2.0 sync write")
        << "2.0" << hex("FFFFFD00FE0D0083 7400 0200 01 6400 02 C800 0000") << "Sync Write"
        << QList<int>{254, 116, 2} << hex("016400 02C800");
    QTest::newRow("2.0 fast bulk read block")
        << "2.0" << hex("FFFFFD00FE08009A 0184000400 0000") << "Fast Bulk Read"
        << QList<int>{254, 0, 0} << hex("0184000400");
    QTest::newRow("modbus 03 big endian")
        << "MODBUS" << hex("0103 0102 0003 0000") << "03" << QList<int>{1, 258, 3} << QByteArray();
    QTest::newRow("modbus 06 value") << "MODBUS" << hex("0106 0010 FFFE 0000") << "06"
                                     << QList<int>{1, 16, 0xFFFE} << QByteArray();
    QTest::newRow("modbus 16 takes byte-count bytes")
        << "MODBUS" << hex("0110 0010 0001 03 AABBCC 0000") << "16" << QList<int>{1, 16, 0}
        << hex("AABBCC");
}

void tst_PacketBuilder::loggedPacketsImportBackIntoTheirFields()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, packet);
    QFETCH(QString, instruction);
    QFETCH(QList<int>, idAddressLength);
    QFETCH(QByteArray, data);
    const auto imported = kes::importPacket(kes::protocolOf(version), packet);
    QVERIFY(imported);
    QCOMPARE(imported->instruction, instruction);
    const ComposerFields &f = imported->fields;
    // Rows whose instruction starts with Sync or contains Bulk skip the id; every row compares
    // address, a third number and data.
    if (!instruction.startsWith("Sync") && !instruction.contains("Bulk"))
        QCOMPARE(f.id, idAddressLength.at(0));
    QCOMPARE(f.address, idAddressLength.at(1));
    // The third number depends on the instruction: length for Read and 03, value for 06,
    // dataLength for Sync Write, and 0 otherwise; for example, the modbus 06 row expects 0xFFFE in
    // value.
    const int third = instruction == "Read" || instruction == "03" ? f.length
                      : instruction == "06"                        ? f.value
                      : instruction == "Sync Write"                ? f.dataLength
                                                                   : 0;
    QCOMPARE(third, idAddressLength.at(2));
    QCOMPARE(f.data.toHex(' '), data.toHex(' '));
}

void tst_PacketBuilder::packetsTooShortForWhatTheImportReadsAreNotImported_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("packet");
    QTest::newRow("1.0 under 6 bytes") << "1.0" << hex("FFFF0102");
    QTest::newRow("1.0 read without its length byte") << "1.0" << hex("FFFF01040224");
    QTest::newRow("1.0 sync write without its data length") << "1.0" << hex("FFFFFE0483 1E");
    QTest::newRow("2.0 under 10 bytes") << "2.0" << hex("FFFFFD000103000119");
    QTest::newRow("2.0 read cut inside the length") << "2.0" << hex("FFFFFD0001070002840004");
    QTest::newRow("2.0 sync write without its data length")
        << "2.0" << hex("FFFFFD00FE070083740002");
    // This packet is long enough, yet its instruction is not listed, so it gives nothing.
    QTest::newRow("2.0 unlisted instruction") << "2.0" << hex("FFFFFD0001030055 0000");
    QTest::newRow("modbus 03 not 8 bytes") << "MODBUS" << hex("01030000000184");
    QTest::newRow("modbus 16 without byte count") << "MODBUS" << hex("011000100001");
    QTest::newRow("modbus one byte") << "MODBUS" << hex("01");
    // An empty version text gives no import, even for a packet that the 1.0 ping row builds.
    QTest::newRow("empty log entry") << "" << hex("FFFF010201FB");
}

void tst_PacketBuilder::packetsTooShortForWhatTheImportReadsAreNotImported()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, packet);
    QVERIFY(!kes::importPacket(kes::protocolOf(version), packet));
}

void tst_PacketBuilder::builtPacketsImportAsTheSameInstruction_data()
{
    QTest::addColumn<QString>("version");
    // One row per version and listed instruction, tagged "version instruction".
    for (const char *v : {"1.0", "2.0", "MODBUS"})
        for (const QString &i : kes::packetInstructions(kes::protocolOf(v)))
            QTest::addRow("%s %s", v, qPrintable(i)) << QString(v);
}

void tst_PacketBuilder::builtPacketsImportAsTheSameInstruction()
{
    QFETCH(QString, version);
    // section(' ', 1) takes everything after the first space, so a tag like "2.0 Fast Sync Read"
    // yields "Fast Sync Read" whole.
    const QString instruction = QString(QTest::currentDataTag()).section(' ', 1);
    // The same fields go into every instruction; the test only checks that the name survives the
    // round trip.
    const auto built =
        kes::buildPacket(kes::protocolOf(version), instruction, fields(3, 20, 2, hex("0102")));
    QVERIFY(built);
    const auto imported = kes::importPacket(kes::protocolOf(version), *built);
    QVERIFY(imported);
    QCOMPARE(imported->instruction, instruction);
}

QTEST_MAIN(tst_PacketBuilder)
#include "tst_packetbuilder.moc"
