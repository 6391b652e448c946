/*
 * Tests CtdCipher and the .ctd file helpers. As the tests show, byte 0 of a cipher text is the
 * version (3) and byte 1 holds the flags (compressed 1, CRC 2, SHA-1 4), followed by a chained
 * body that starts with a random byte. decrypt returns an empty array on failure and reports why
 * through lastError. A file is "CTDVER001" followed by a cipher text under a process-wide key,
 * which comes from settings or falls back to a built-in default.
 */
#include "diagnosis/ctdcipher.h"
#include "diagnosis/ctdfile.h"
#include "support/temphome.h"

#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace {

// A cipher text whose payload is the given compressed block, stored as the writer stores a
// compressed payload (flags: compressed, CRC).
QByteArray cipherOfCompressedBlock(quint64 key, const QByteArray &block)
{
    // CompressNever stores the block unchanged; setting the flags byte afterwards makes decrypt
    // treat the block as a compressed payload with a CRC.
    CtdCipher c(key);
    c.setCompressionMode(CtdCipher::CompressNever);
    QByteArray cipher = c.encrypt(block);
    cipher[1] = char(CtdCipher::FlagCompressed | CtdCipher::FlagCrc); // the flags are not chained
    return cipher;
}

} // namespace

// The control-table file cipher and the file's header: format vectors, integrity, refusals,
// and the one key that writer and readers share.
class tst_CtdCipher : public QObject
{
    Q_OBJECT

private slots:
    void decryptsKnownCipherTexts_data();
    void decryptsKnownCipherTexts();
    void roundTripsInEveryMode_data();
    void roundTripsInEveryMode();
    void compressesOnlyWhenShorter();
    void randomByteChangesTheWholeChain();
    void ciphersMadeTogetherDrawDifferentRandomBytes();
    void alteredBodyFailsTheIntegrityCheck_data();
    void alteredBodyFailsTheIntegrityCheck();
    void refusesWrongVersionAndShortInput();
    void withoutKeyBothDirectionsFail();
    void compressedPayloadIsBoundedBeforeInflating_data();
    void compressedPayloadIsBoundedBeforeInflating();
    void cutCompressedPayloadReadsAsNothing();
    void textFormsUseBase64();
    void fileCarriesHeaderAndReadsBack();
    void fileWithoutHeaderIsRefused_data();
    void fileWithoutHeaderIsRefused();
    void keyComesFromSettingsWithTheBuiltInDefault();
};

void tst_CtdCipher::decryptsKnownCipherTexts_data()
{
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("plain");
    // key 0x0102030405060708, random byte 0
    QTest::newRow("plain, no integrity") << QByteArray::fromHex("0300084e") << QByteArray("A");
    QTest::newRow("CRC-16/X-25 of 123456789, most significant byte first")
        << QByteArray::fromHex("0302089ff7c3f5c5f3c7f9c9f7cb") << QByteArray("123456789");
}

void tst_CtdCipher::decryptsKnownCipherTexts()
{
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, plain);
    // The key under which both vectors were made.
    CtdCipher c(0x0102030405060708ull);
    QCOMPARE(c.decrypt(cipher), plain);
    QCOMPARE(c.lastError(), CtdCipher::NoError);
}

void tst_CtdCipher::roundTripsInEveryMode_data()
{
    // The integers are cast to the mode enums: compression 0 default, 1 always, 2 never; integrity
    // 0 none, 1 CRC, 2 SHA-1. flags is the byte the writer must produce for that pair.
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("integrity");
    QTest::addColumn<int>("flags");
    QTest::newRow("defaults: compressed, CRC") << 0 << 1 << 3;
    QTest::newRow("always compress, no integrity") << 1 << 0 << 1;
    QTest::newRow("never compress, SHA-1") << 2 << 2 << 4;
    QTest::newRow("never compress, CRC") << 2 << 1 << 2;
}

void tst_CtdCipher::roundTripsInEveryMode()
{
    QFETCH(int, compression);
    QFETCH(int, integrity);
    QFETCH(int, flags);
    // Repeated 40 times so compressing makes it shorter, and the default mode stores it compressed
    // (flags 3).
    const QByteArray plain = QByteArray("{\n    \"ID\": 1\n}\n").repeated(40);
    CtdCipher c(0x1122334455667788ull);
    c.setCompressionMode(CtdCipher::CompressionMode(compression));
    c.setIntegrityMode(CtdCipher::IntegrityMode(integrity));
    const QByteArray cipher = c.encrypt(plain);
    QCOMPARE(int(cipher.at(0)), 3);
    QCOMPARE(int(cipher.at(1)), flags);
    // A fresh reader given only the key: decrypt must take the modes from the flags byte, not from
    // the writer's settings.
    CtdCipher reader(0x1122334455667788ull);
    QCOMPARE(reader.decrypt(cipher), plain);
    QCOMPARE(reader.lastError(), CtdCipher::NoError);
}

void tst_CtdCipher::compressesOnlyWhenShorter()
{
    CtdCipher c(42);
    // With the default mode, 500 'a' bytes are compressed (flags 3), while "{}" stays uncompressed
    // (flags 2) because compressing would not make it shorter.
    QCOMPARE(int(c.encrypt(QByteArray(500, 'a')).at(1)), 3);
    QCOMPARE(int(c.encrypt(QByteArray("{}")).at(1)), 2);
}

void tst_CtdCipher::randomByteChangesTheWholeChain()
{
    // Two writes of the same text generally differ after the flags byte; all read back.
    CtdCipher c(7);
    const QByteArray plain("{\n    \"Torque Enable\": 0\n}\n");
    QSet<QByteArray> texts;
    for (int i = 0; i < 8; ++i) {
        const QByteArray cipher = c.encrypt(plain);
        QCOMPARE(c.decrypt(cipher), plain);
        texts.insert(cipher);
    }
    // Only more than one distinct text is required, since two of the eight may draw the same
    // random byte.
    QVERIFY(texts.size() > 1);
}

// Two files saved within the same moment must not share their random bytes, or the same
// values would give the same file.
void tst_CtdCipher::ciphersMadeTogetherDrawDifferentRandomBytes()
{
    const QByteArray plain("{}");
    // Each batch uses a new cipher; two batches built back to back must not come out the same.
    auto fourWrites = [&plain] {
        CtdCipher c(7);
        c.setCompressionMode(CtdCipher::CompressNever);
        QByteArrayList texts;
        for (int i = 0; i < 4; ++i)
            texts << c.encrypt(plain);
        return texts;
    };
    const QByteArrayList first = fourWrites();
    const QByteArrayList second = fourWrites();
    QVERIFY(first != second);
    QCOMPARE(CtdCipher(7).decrypt(first.first()), plain);
}

void tst_CtdCipher::alteredBodyFailsTheIntegrityCheck_data()
{
    QTest::addColumn<int>("integrity");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("flip");
    // flip is the index of the byte to change and cut the length to truncate to; 0 and -1 turn
    // each off.
    QTest::newRow("CRC, payload byte changed") << 1 << 0 << 6;
    QTest::newRow("CRC, cut to the random byte and one CRC byte") << 1 << 4 << -1;
    QTest::newRow("SHA-1, payload byte changed") << 2 << 0 << 25;
    QTest::newRow("SHA-1, digest cut short") << 2 << 10 << -1;
}

void tst_CtdCipher::alteredBodyFailsTheIntegrityCheck()
{
    QFETCH(int, integrity);
    QFETCH(int, cut);
    QFETCH(int, flip);
    CtdCipher c(99);
    c.setCompressionMode(CtdCipher::CompressNever);
    c.setIntegrityMode(CtdCipher::IntegrityMode(integrity));
    QByteArray cipher = c.encrypt(QByteArray("{\"Goal Position\": 2048}"));
    if (cut > 0)
        cipher.truncate(cut);
    if (flip >= 0)
        cipher[flip] = char(cipher.at(flip) ^ 0x20);
    // Every row must fail as an integrity error, not a version or size error.
    QVERIFY(c.decrypt(cipher).isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::IntegrityFailed);
}

void tst_CtdCipher::refusesWrongVersionAndShortInput()
{
    CtdCipher c(5);
    QByteArray cipher = c.encrypt("abc");
    // Version byte 2 is refused with a warning and UnknownVersion.
    cipher[0] = 2;
    QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    QVERIFY(c.decrypt(cipher).isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::UnknownVersion);
    // fewer than three bytes: empty, last error unchanged
    QVERIFY(c.decrypt(QByteArray::fromHex("0302")).isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::UnknownVersion);
}

void tst_CtdCipher::withoutKeyBothDirectionsFail()
{
    // A cipher without a key refuses both directions; setKey later makes the same object usable.
    CtdCipher c;
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(c.encrypt("abc").isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::NoKeySet);
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(c.decrypt(QByteArray::fromHex("0300084e")).isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::NoKeySet);
    c.setKey(0x0102030405060708ull);
    QCOMPARE(c.decrypt(QByteArray::fromHex("0300084e")), QByteArray("A"));
}

// A compressed payload carries its uncompressed size in 4 big-endian bytes; a size past the
// bound, or a stream that inflates to more than it claims, is refused without inflating it.
void tst_CtdCipher::compressedPayloadIsBoundedBeforeInflating_data()
{
    QTest::addColumn<int>("trueSize");
    QTest::addColumn<qint64>("claimedSize"); // -1: the true size
    QTest::addColumn<bool>("readable");
    // A row is readable only when both the true size and the claimed size are within
    // maxPayloadSize and the stream does not inflate past its claim.
    const int bound = CtdCipher::maxPayloadSize;
    QTest::newRow("true size at the bound") << bound << qint64(-1) << true;
    QTest::newRow("claim above the true size, within the bound") << 1000 << qint64(5000) << true;
    QTest::newRow("empty payload") << 0 << qint64(-1) << true;
    QTest::newRow("true size past the bound") << bound + 1 << qint64(-1) << false;
    QTest::newRow("claim past the bound") << 1000 << qint64(bound) + 1 << false;
    QTest::newRow("largest claim") << 1000 << qint64(0xFFFFFFFF) << false;
    QTest::newRow("stream longer than its claim") << 2 * 1024 * 1024 << qint64(1000) << false;
    QTest::newRow("claim of nothing for a stream of something") << 1000 << qint64(0) << false;
}

void tst_CtdCipher::compressedPayloadIsBoundedBeforeInflating()
{
    QFETCH(int, trueSize);
    QFETCH(qint64, claimedSize);
    QFETCH(bool, readable);
    const QByteArray plain(trueSize, '0');
    QByteArray block = qCompress(plain, 9);
    if (claimedSize >= 0)
        qToBigEndian(quint32(claimedSize), block.data());
    CtdCipher c(0x55);
    const QByteArray read = c.decrypt(cipherOfCompressedBlock(0x55, block));
    if (readable) {
        QCOMPARE(read.size(), plain.size());
        QVERIFY(read == plain);
        QCOMPARE(c.lastError(), CtdCipher::NoError);
    } else {
        QVERIFY(read.isEmpty());
        QCOMPARE(c.lastError(), CtdCipher::PayloadTooLarge);
    }
}

void tst_CtdCipher::cutCompressedPayloadReadsAsNothing()
{
    QByteArray plain;
    // Varied numbers, so the compressed block has enough length to be cut in half.
    for (int i = 0; i < 2000; ++i)
        plain += QByteArray::number(i * 7919 % 65536) + ',';
    const QByteArray block = qCompress(plain, 9);
    CtdCipher c(0x55);
    QCOMPARE(c.decrypt(cipherOfCompressedBlock(0x55, block)), plain);
    // Half a stream reads as nothing, yet lastError stays NoError rather than reporting a size
    // error.
    QVERIFY(c.decrypt(cipherOfCompressedBlock(0x55, block.left(block.size() / 2))).isEmpty());
    QCOMPARE(c.lastError(), CtdCipher::NoError);
    // Three bytes are fewer than the 4-byte size prefix and also read as nothing.
    QVERIFY(c.decrypt(cipherOfCompressedBlock(0x55, block.left(3))).isEmpty());
}

void tst_CtdCipher::textFormsUseBase64()
{
    CtdCipher c(0x0102030405060708ull);
    // The string form is the base64 of the cipher text; this is the same vector as in
    // decryptsKnownCipherTexts.
    QCOMPARE(c.decryptToString(QString::fromLatin1(QByteArray::fromHex("0300084e").toBase64())),
             QStringLiteral("A"));
    // Non-Latin text must survive the round trip through the string forms.
    const QString text = QStringLiteral("토크 {\"a\":1}");
    const QString cipher = c.encryptToString(text);
    QVERIFY(!QByteArray::fromBase64(cipher.toLatin1()).isEmpty());
    QCOMPARE(c.decryptToString(cipher), text);
}

void tst_CtdCipher::fileCarriesHeaderAndReadsBack()
{
    QJsonObject object{{"ID", 3}, {"Baud Rate (Bus)", 1}, {"Goal Position", -2048}};
    const QByteArray file = kes::encodeCtdFile(object);
    // The 9-byte header is followed directly by a cipher text of version 3.
    QCOMPARE(file.left(9), QByteArray("CTDVER001"));
    QCOMPARE(int(file.at(9)), 3);
    QJsonObject read;
    QVERIFY(kes::decodeCtdFile(file, &read));
    QCOMPARE(read, object);
    // indented JSON, members sorted by name
    CtdCipher c(kes::ctdFileKey());
    // Decrypting what follows the header with the file key gives the JSON text itself.
    const QByteArray json = c.decrypt(file.mid(9));
    QVERIFY(json.indexOf("\"Baud Rate (Bus)\"") < json.indexOf("\"Goal Position\""));
    QVERIFY(json.contains("\n    \"ID\": 3"));
}

void tst_CtdCipher::fileWithoutHeaderIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("eight header bytes") << QByteArray("CTDVER00");
    // Another version number, with one byte after it.
    QTest::newRow("other version") << QByteArray("CTDVER002").append(char(3));
}

void tst_CtdCipher::fileWithoutHeaderIsRefused()
{
    QFETCH(QByteArray, bytes);
    // Starts non-empty: a refused file must leave the object empty, not stale.
    QJsonObject read{{"stale", 1}};
    QVERIFY(!kes::decodeCtdFile(bytes, &read));
    QVERIFY(read.isEmpty());
}

void tst_CtdCipher::keyComesFromSettingsWithTheBuiltInDefault()
{
    kestest::TempHome home;
    QSettings settings(home.path() + QStringLiteral("/platform.ini"), QSettings::IniFormat);
    // No key in the settings gives the default; "0x10" reads as 16; text that is not a number
    // falls back to the default.
    QCOMPARE(kes::ctdFileKeyFromSettings(settings), kes::defaultCtdFileKey());
    settings.setValue(QStringLiteral("ControlTableFile/Key"), QStringLiteral("0x10"));
    QCOMPARE(kes::ctdFileKeyFromSettings(settings), quint64(16));
    settings.setValue(QStringLiteral("ControlTableFile/Key"), QStringLiteral("not a key"));
    QCOMPARE(kes::ctdFileKeyFromSettings(settings), kes::defaultCtdFileKey());

    // a file written under one key reads as an empty object under another
    const QByteArray file = kes::encodeCtdFile(QJsonObject{{"ID", 1}});
    // Under another key decodeCtdFile still returns true, but the object is empty.
    kes::setCtdFileKey(16);
    QJsonObject read;
    QVERIFY(kes::decodeCtdFile(file, &read));
    QVERIFY(read.isEmpty());
    // Puts the default key back so the process-wide key is left as it was found.
    kes::setCtdFileKey(kes::defaultCtdFileKey());
    QVERIFY(kes::decodeCtdFile(file, &read));
    QCOMPARE(read.value("ID").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_CtdCipher)
#include "tst_ctdcipher.moc"
