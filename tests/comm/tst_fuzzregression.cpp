#include "fuzz/fuzzharness.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Replays the inputs kept from fuzzing (and the seeds) through the receive paths; the sanitizer
// build of the suite catches any read past a reply.
class tst_FuzzRegression : public QObject
{
    Q_OBJECT
private slots:
    void keptInputsRunClean_data();
    void keptInputsRunClean();
};

void tst_FuzzRegression::keptInputsRunClean_data()
{
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(KES_TEST_SOURCE_DIR);
    for (const QString &folder : {root + "/tests/comm/data/fuzz", root + "/fuzz/seeds"})
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
            QTest::newRow(qPrintable(f.fileName())) << f.filePath();
}

void tst_FuzzRegression::keptInputsRunClean()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    const QString name = QFileInfo(path).fileName();
    // A kept crash input runs through its own target; seeds run through all of them.
    if (!name.startsWith("fuzz_") || name.startsWith("fuzz_status1"))
        fuzzStatus1(data, size);
    if (!name.startsWith("fuzz_") || name.startsWith("fuzz_status2"))
        fuzzStatus2(data, size);
    if (!name.startsWith("fuzz_") || name.startsWith("fuzz_boot"))
        fuzzBoot(data, size);
    if (!name.startsWith("fuzz_") || name.startsWith("fuzz_collect"))
        fuzzCollect(data, size);
}

QTEST_GUILESS_MAIN(tst_FuzzRegression)
#include "tst_fuzzregression.moc"
