#include "diagnosis/diagnosisresult.h"
#include "support/temphome.h"

#include <QFile>
#include <QTest>

class tst_DiagnosisResult : public QObject
{
    Q_OBJECT

private slots:
    void headerCarriesModelFirmwareWindowsAndVerdictsLittleEndian();
    void savingOverALongerFileLeavesExactlyTheNewContent();
    void fileInAMissingFolderIsReportedAsNotWritten();
    void writtenFileReadsBackAsTheSameRun();
    void readingCutsTheDumpAndKeepsTheRestAsLog_data();
    void readingCutsTheDumpAndKeepsTheRestAsLog();
};

namespace {

kes::DiagnosisResult example()
{
    kes::DiagnosisResult r;
    r.modelNumber = 1020;
    r.firmwareVersion = 44;
    r.limits.dumpAddress = 0;
    r.limits.dumpLength = 80;
    r.limits.logAddress = 126;
    r.limits.logLength = 20;
    r.led = r.calibration = r.position = true;
    r.velocity = false;
    r.dump = QByteArray(80, '\x11');
    r.log = QByteArray(40, '\x22');
    return r;
}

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
    QCOMPARE(bytes.left(kes::diagnosisHeaderSize).toHex(' '),
             QByteArray("56 45 52 30 30 31 fc 03 2c 00 00 50 00 7e 00 14 00 01 01 01 00"));
    QCOMPARE(bytes.size(), kes::diagnosisHeaderSize + 80 + 40);
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize, 80), QByteArray(80, '\x11'));
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize + 80), QByteArray(40, '\x22'));
}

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
    const QString path = home.path() + QStringLiteral("/missing-folder/run.dat");
    QString error;
    QVERIFY(!kes::writeDiagnosisResult(path, example(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void tst_DiagnosisResult::writtenFileReadsBackAsTheSameRun()
{
    kes::DiagnosisResult read;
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

    const QByteArray header = QByteArray::fromHex("564552303031fc032c000004000000000001010101");
    QTest::newRow("dump and log") << header + QByteArray("abcdxyz") << true << 4
                                  << QByteArray("abcd") << QByteArray("xyz");
    QTest::newRow("dump cut short")
        << header + QByteArray("ab") << true << 4 << QByteArray("ab") << QByteArray();
    QTest::newRow("header cut in the dump length")
        << header.left(12) << true << 4 << QByteArray() << QByteArray();
    QTest::newRow("magic only") << QByteArray("VER001") << true << 0 << QByteArray()
                                << QByteArray();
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
    if (!read)
        return;
    QCOMPARE(int(result.limits.dumpLength), dumpLength);
    QCOMPARE(result.dump, dump);
    QCOMPARE(result.log, log);
}

QTEST_GUILESS_MAIN(tst_DiagnosisResult)
#include "tst_diagnosisresult.moc"
