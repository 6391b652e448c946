/*
 * Replays every file in the source tree's fuzz directory through the composer harness, one data
 * row per file in name order. The data function lists the files and fails when there are none. The
 * test function reads the whole file and chooses the harness function by the file name's prefix,
 * failing on any other prefix.
 */
#include "fuzz/composerharness.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

// Replays the kept fuzz inputs of the composer pages (tests/packet/data/fuzz/<target>-<name>)
// through the same bodies as the fuzz targets; a broken rule aborts the test.
class tst_ComposerFuzzRegression : public QObject
{
    Q_OBJECT
private slots:
    void keptInputsPassTheComposerRules_data();
    void keptInputsPassTheComposerRules();
};

void tst_ComposerFuzzRegression::keptInputsPassTheComposerRules_data()
{
    QTest::addColumn<QString>("path");
    // KES_TEST_SOURCE_DIR is joined to the path by string literal concatenation, so it has to
    // expand to a string literal.
    const QDir dir(QStringLiteral(KES_TEST_SOURCE_DIR "/tests/packet/data/fuzz"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty directory fails here, rather than passing with no rows at all.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_ComposerFuzzRegression::keptInputsPassTheComposerRules()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    // The harness functions take raw unsigned bytes and a size, as fuzz entry points do.
    const auto *bytes = reinterpret_cast<const uint8_t *>(input.constData());
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("fuzz_hexvalidator-")))
        fuzzHexValidator(bytes, size_t(input.size()));
    else if (name.startsWith(QLatin1String("fuzz_composerimport-")))
        fuzzComposerImport(bytes, size_t(input.size()));
    else
        QFAIL("kept input of an unknown target");
}

QTEST_MAIN(tst_ComposerFuzzRegression)
#include "tst_composerfuzzregression.moc"
