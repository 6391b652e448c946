// Replays the kept inputs of the XML reader fuzz targets (seeds and every input that once
// crashed a reader) through the same bodies the targets run, built with the normal compiler
// and the sanitizers. Each input goes through every reader.
#include "fuzz/xmlharness.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

class tst_XmlFuzzRegression : public QObject
{
    Q_OBJECT
private slots:
    void keptInputsPassEveryReader_data();
    void keptInputsPassEveryReader();
};

void tst_XmlFuzzRegression::keptInputsPassEveryReader_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(KES_TEST_SOURCE_DIR "/tests/app/data/fuzz-xml"));
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &file : files)
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
}

void tst_XmlFuzzRegression::keptInputsPassEveryReader()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    fuzzServerLists(data, size);
    fuzzMotorList(data, size);
    fuzzConfig(data, size);
    fuzzDescription(data, size);
}

QTEST_GUILESS_MAIN(tst_XmlFuzzRegression)
#include "tst_xmlfuzzregression.moc"
