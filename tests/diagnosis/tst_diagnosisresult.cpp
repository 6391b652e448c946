/*
 * Checks the diagnosis result file format. encodeDiagnosisResult lays out a fixed header: magic,
 * model, firmware, the dump and log windows and four verdict bytes. The dump and then the log
 * follow it. writeDiagnosisResult puts that encoding on disk, and decodeDiagnosisResult reads it
 * back. example() supplies one run whose values each test traces into bytes, and readAll loads a
 * written file for comparison. Reading accepts short input: it keeps whatever the header's dump
 * length covers as the dump and everything after it as the log.
 */
#include "diagnosis/diagnosisresult.h"
#include "support/temphome.h"

#include <QFile>
#include <QTest>

class tst_DiagnosisResult : public QObject
{
    Q_OBJECT

private slots:
    // Multi-byte fields are little-endian: model 1020 is 0x03FC and is stored as fc 03.
    void headerCarriesModelFirmwareWindowsAndVerdictsLittleEndian();
    void writtenFileHoldsEachVerdictAtItsOwnOffset_data();
    void writtenFileHoldsEachVerdictAtItsOwnOffset();
    void savingOverALongerFileLeavesExactlyTheNewContent();
    void fileInAMissingFolderIsReportedAsNotWritten();
    void writtenFileReadsBackAsTheSameRun();
    void readingCutsTheDumpAndKeepsTheRestAsLog_data();
    void readingCutsTheDumpAndKeepsTheRestAsLog();
};

namespace {

// One run with a distinct value in every field. The dump fills its 80-byte window with 0x11. The
// log is 40 bytes of 0x22, twice its window's 20, and the size checks show that all 40 bytes are
// encoded.
kes::DiagnosisResult example()
{
    kes::DiagnosisResult r;
    r.modelNumber = 1020;
    r.firmwareVersion = 44;
    r.limits.dumpAddress = 0;
    r.limits.dumpLength = 80;
    r.limits.logAddress = 126;
    r.limits.logLength = 20;
    // Three verdicts pass and velocity fails, which gives the verdict bytes 01 01 01 00.
    r.led = r.calibration = r.position = true;
    r.velocity = false;
    r.dump = QByteArray(80, '\x11');
    r.log = QByteArray(40, '\x22');
    return r;
}

// A file that cannot be opened yields an empty array, so it shows up as a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

void tst_DiagnosisResult::headerCarriesModelFirmwareWindowsAndVerdictsLittleEndian()
{
    const QByteArray bytes = kes::encodeDiagnosisResult(example());
    // The expected 21 bytes are magic VER001, model 1020 as fc 03 and firmware 44 as 2c. Then come
    // the 16-bit windows 0, 80, 126 and 20 as 00 00, 50 00, 7e 00 and 14 00, and finally the
    // verdicts.
    QCOMPARE(bytes.left(kes::diagnosisHeaderSize).toHex(' '),
             QByteArray("56 45 52 30 30 31 fc 03 2c 00 00 50 00 7e 00 14 00 01 01 01 00"));
    // The body is the dump followed by the log, with no padding or separator between them.
    QCOMPARE(bytes.size(), kes::diagnosisHeaderSize + 80 + 40);
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize, 80), QByteArray(80, '\x11'));
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize + 80), QByteArray(40, '\x22'));
}

void tst_DiagnosisResult::writtenFileHoldsEachVerdictAtItsOwnOffset_data()
{
    // one verdict good, the others failed: only that verdict's byte is 1
    QTest::addColumn<int>("good"); // 0 LED, 1 calibration, 2 position, 3 velocity
    // offset is where the good verdict's byte sits: magic 0 to 5, model 6 to 7, firmware 8 and
    // windows 9 to 16 put the verdicts at 17 to 20.
    QTest::addColumn<int>("offset");
    QTest::newRow("LED") << 0 << 17;
    QTest::newRow("calibration") << 1 << 18;
    QTest::newRow("position") << 2 << 19;
    QTest::newRow("velocity") << 3 << 20;
}

void tst_DiagnosisResult::writtenFileHoldsEachVerdictAtItsOwnOffset()
{
    QFETCH(int, good);
    QFETCH(int, offset);
    kes::DiagnosisResult r = example();
    // Exactly one flag is true, so a byte written at the wrong offset appears as a 1 where a 0 is
    // expected.
    r.led = good == 0;
    r.calibration = good == 1;
    r.position = good == 2;
    r.velocity = good == 3;
    kestest::TempHome home;
    const QString path = home.path() + QStringLiteral("/run.dat");
    QString error;
    QVERIFY(kes::writeDiagnosisResult(path, r, &error));
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.size(), kes::diagnosisHeaderSize + 80 + 40);
    QCOMPARE(bytes.left(6), QByteArray("VER001"));
    QCOMPARE(bytes.mid(6, 3).toHex(' '), QByteArray("fc 03 2c")); // model 1020, firmware 44
    QCOMPARE(bytes.mid(9, 8).toHex(' '), QByteArray("00 00 50 00 7e 00 14 00")); // windows
    for (int at = 17; at <= 20; ++at)
        QCOMPARE(int(bytes.at(at)), at == offset ? 1 : 0);
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize, 80), QByteArray(80, '\x11'));
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize + 80), QByteArray(40, '\x22'));
}

// A 4096-byte file already at the path must be replaced outright: any leftover tail of x bytes
// would make the file differ from the encoding.
void tst_DiagnosisResult::savingOverALongerFileLeavesExactlyTheNewContent()
{
    kestest::TempHome home;
    const QString path = home.path() + QStringLiteral("/run.dat");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QString error;
    QVERIFY(kes::writeDiagnosisResult(path, example(), &error));
    QCOMPARE(readAll(path), kes::encodeDiagnosisResult(example()));
}

void tst_DiagnosisResult::fileInAMissingFolderIsReportedAsNotWritten()
{
    kestest::TempHome home;
    // The parent folder is never created, so the write must fail, fill error and leave no file
    // behind.
    const QString path = home.path() + QStringLiteral("/missing-folder/run.dat");
    QString error;
    QVERIFY(!kes::writeDiagnosisResult(path, example(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void tst_DiagnosisResult::writtenFileReadsBackAsTheSameRun()
{
    kes::DiagnosisResult read;
    // An in-memory round trip. Every field of example() must come back, and the four verdicts are
    // compared together as one vector.
    QVERIFY(kes::decodeDiagnosisResult(kes::encodeDiagnosisResult(example()), &read));
    const kes::DiagnosisResult written = example();
    QCOMPARE(read.modelNumber, written.modelNumber);
    QCOMPARE(read.firmwareVersion, written.firmwareVersion);
    QCOMPARE(read.limits.dumpAddress, written.limits.dumpAddress);
    QCOMPARE(read.limits.dumpLength, written.limits.dumpLength);
    QCOMPARE(read.limits.logAddress, written.limits.logAddress);
    QCOMPARE(read.limits.logLength, written.limits.logLength);
    QCOMPARE((QVector<bool>{read.led, read.calibration, read.position, read.velocity}),
             (QVector<bool>{written.led, written.calibration, written.position, written.velocity}));
    QCOMPARE(read.dump, written.dump);
    QCOMPARE(read.log, written.log);
}

void tst_DiagnosisResult::readingCutsTheDumpAndKeepsTheRestAsLog_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("dumpLength"); // header field
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QByteArray>("log");

    // A header whose dump length is 4, matching the dumpLength column. The rows below append
    // bodies of different lengths or cut the header itself.
    const QByteArray header = QByteArray::fromHex("564552303031fc032c000004000000000001010101");
    // Seven body bytes: the first four fill the dump and the remaining three become the log.
    QTest::newRow("dump and log") << header + QByteArray("abcdxyz") << true << 4
                                  << QByteArray("abcd") << QByteArray("xyz");
    // Only two bytes follow the header. The dump keeps what there is, the log is empty, and the
    // read still succeeds.
    QTest::newRow("dump cut short")
        << header + QByteArray("ab") << true << 4 << QByteArray("ab") << QByteArray();
    // Twelve bytes end inside the dump length field. The read still succeeds and reports
    // dumpLength 4, with an empty dump and log.
    QTest::newRow("header cut in the dump length")
        << header.left(12) << true << 4 << QByteArray() << QByteArray();
    // The six magic bytes alone are enough to succeed, with dump length 0 and an empty dump and
    // log.
    QTest::newRow("magic only") << QByteArray("VER001") << true << 0 << QByteArray()
                                << QByteArray();
    // Anything shorter than the magic, or a different magic, makes the read fail.
    QTest::newRow("magic cut") << QByteArray("VER00") << false << 0 << QByteArray() << QByteArray();
    QTest::newRow("other magic") << QByteArray("VER002") + header.mid(6) << false << 0
                                 << QByteArray() << QByteArray();
}

void tst_DiagnosisResult::readingCutsTheDumpAndKeepsTheRestAsLog()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(int, dumpLength);
    QFETCH(QByteArray, dump);
    QFETCH(QByteArray, log);

    kes::DiagnosisResult result;
    QCOMPARE(kes::decodeDiagnosisResult(bytes, &result), read);
    // After a failed read only the return value is checked; nothing is asserted about result.
    if (!read)
        return;
    QCOMPARE(int(result.limits.dumpLength), dumpLength);
    QCOMPARE(result.dump, dump);
    QCOMPARE(result.log, log);
}

QTEST_GUILESS_MAIN(tst_DiagnosisResult)
#include "tst_diagnosisresult.moc"
