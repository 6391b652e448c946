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

QTEST_GUILESS_MAIN(tst_DiagnosisResult)
#include "tst_diagnosisresult.moc"
