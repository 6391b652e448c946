/*
 * Checks the bounds-safe readers kes::byteAt, le16At, be16At, leValueAt and bytesAt on short byte
 * arrays. Each row gives an offset and the value every reader must return there: a byte outside
 * the array counts as 0, while the bytes inside still count, so a field straddling an edge keeps
 * its in-range part. Runs taken by bytesAt are cut at the end instead, and any run starting
 * outside the array is empty.
 */
#include "devmodel/bytereader.h"

#include <QSignalSpy>
#include <QTest>

#include <climits>

// The reads every parser of outside bytes shares: whatever lies outside the bytes reads as 0
// (or is cut off), so a short or hostile input never leads a parser past its end.
class tst_ByteReader : public QObject
{
    Q_OBJECT
private slots:
    void fieldsOutsideTheBytesReadZero_data();
    void fieldsOutsideTheBytesReadZero();
    void valueTakesAtMostFourBytes();
    void runIsCutShortAtTheEnd_data();
    void runIsCutShortAtTheEnd();
};

void tst_ByteReader::fieldsOutsideTheBytesReadZero_data()
{
    // One row sets the offset and the expected value of each reader at once, so all four readers
    // are checked at the same position.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<uint>("byte");
    QTest::addColumn<uint>("le16");
    QTest::addColumn<uint>("be16");
    QTest::addColumn<uint>("le32");
    const QByteArray four = QByteArray::fromHex("FE3412AB");
    // At offset 0 of FE 34 12 AB, the little-endian 16-bit value puts 34 high (0x34FE), the
    // big-endian value puts FE high (0xFE34), and the 32-bit value reads all four bytes in reverse
    // (0xAB1234FE).
    QTest::newRow("inside") << four << qint64(0) << 0xFEu << 0x34FEu << 0xFE34u << 0xAB1234FEu;
    // Only AB lies inside, so it lands in the low byte for little-endian and in the high byte for
    // big-endian, giving 0x00AB and 0xAB00.
    QTest::newRow("last byte only") << four << qint64(3) << 0xABu << 0x00ABu << 0xAB00u << 0xABu;
    QTest::newRow("just past the end") << four << qint64(4) << 0u << 0u << 0u << 0u;
    // The offset INT_MAX + 1 does not fit an int, so this row catches an offset that is narrowed
    // and wraps into the array.
    QTest::newRow("far past the end") << four << qint64(1) + INT_MAX << 0u << 0u << 0u << 0u;
    // At offset -1 the first byte lies before the array and reads 0 while the rest still count:
    // le16 is FE in the high byte (0xFE00), and le32 shifts the three real bytes up (0x1234FE00).
    QTest::newRow("before the start")
        << four << qint64(-1) << 0u << 0xFE00u << 0x00FEu << 0x1234FE00u;
    QTest::newRow("empty") << QByteArray() << qint64(0) << 0u << 0u << 0u << 0u;
}

void tst_ByteReader::fieldsOutsideTheBytesReadZero()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, at);
    QFETCH(uint, byte);
    QFETCH(uint, le16);
    QFETCH(uint, be16);
    QFETCH(uint, le32);
    // Each result is widened to uint so that one column type serves readers that return types of
    // different widths.
    QCOMPARE(uint(kes::byteAt(bytes, at)), byte);
    QCOMPARE(uint(kes::le16At(bytes, at)), le16);
    QCOMPARE(uint(kes::be16At(bytes, at)), be16);
    QCOMPARE(uint(kes::leValueAt(bytes, at, 4)), le32);
}

void tst_ByteReader::valueTakesAtMostFourBytes()
{
    // A length of 8 still takes only four bytes, 01 02 03 04, giving 0x04030201; the fifth byte is
    // ignored.
    QCOMPARE(kes::leValueAt(QByteArray::fromHex("0102030405"), 0, 8), 0x04030201u);
    QCOMPARE(kes::leValueAt(QByteArray::fromHex("0102030405"), 1, 2), 0x0302u);
    // A negative length reads nothing and gives 0.
    QCOMPARE(kes::leValueAt(QByteArray::fromHex("0102030405"), 0, -1), 0u);
}

void tst_ByteReader::runIsCutShortAtTheEnd_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("run");
    QTest::newRow("inside") << qint64(1) << qint64(2) << QByteArray("bc");
    QTest::newRow("past the end") << qint64(2) << qint64(10) << QByteArray("cd");
    QTest::newRow("starts at the end") << qint64(4) << qint64(1) << QByteArray();
    // Unlike the field readers, a run that starts before the array is empty rather than keeping
    // its in-range part.
    QTest::newRow("starts before the start") << qint64(-1) << qint64(2) << QByteArray();
    QTest::newRow("negative length") << qint64(0) << qint64(-3) << QByteArray();
    // A length beyond INT_MAX is cut to the four bytes that exist instead of wrapping to a
    // negative int.
    QTest::newRow("longer than an int") << qint64(0) << qint64(INT_MAX) + 5 << QByteArray("abcd");
}

void tst_ByteReader::runIsCutShortAtTheEnd()
{
    QFETCH(qint64, from);
    QFETCH(qint64, length);
    QFETCH(QByteArray, run);
    QCOMPARE(kes::bytesAt(QByteArrayLiteral("abcd"), from, length), run);
}

QTEST_GUILESS_MAIN(tst_ByteReader)
#include "tst_bytereader.moc"
