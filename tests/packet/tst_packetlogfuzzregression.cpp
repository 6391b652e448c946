/*
 * Runs each kept packet-log fuzz input once as a data-driven Qt test. The _data function lists the
 * input directory in name order and makes one row per file. The test function reads that file
 * whole and hands its bytes to the fuzz body named by the file's prefix, so any input that once
 * broke a rule is checked again on every run.
 */
#include "fuzz/packetlogharness.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

// Replays the kept fuzz inputs of the packet log (tests/packet/data/fuzz-packetlog/
// <target>-<name>) through the same bodies as the fuzz targets; a broken rule aborts the test.
class tst_PacketLogFuzzRegression : public QObject
{
    Q_OBJECT
private slots:
    void keptInputsPassThePacketLogRules_data();
    void keptInputsPassThePacketLogRules();
};

void tst_PacketLogFuzzRegression::keptInputsPassThePacketLogRules_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(KES_TEST_SOURCE_DIR "/tests/packet/data/fuzz-packetlog"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // Without this check, an empty or missing directory would yield no rows, and the test would
    // pass without running anything.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_PacketLogFuzzRegression::keptInputsPassThePacketLogRules()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    const auto *bytes = reinterpret_cast<const uint8_t *>(input.constData());
    const auto size = size_t(input.size());
    const QString name = QFileInfo(path).fileName();
    // The prefix before the dash selects the fuzz body. A file with no known prefix fails rather
    // than being skipped, so a misnamed input cannot go unchecked.
    if (name.startsWith(QLatin1String("fuzz_packetload-")))
        packetlogfuzz::fuzzPacketLoad(bytes, size);
    else if (name.startsWith(QLatin1String("fuzz_packetplay-")))
        packetlogfuzz::fuzzPacketPlay(bytes, size);
    else if (name.startsWith(QLatin1String("fuzz_packetdecode-")))
        packetlogfuzz::fuzzPacketDecode(bytes, size);
    else
        QFAIL("kept input of an unknown target");
}

QTEST_MAIN(tst_PacketLogFuzzRegression)
#include "tst_packetlogfuzzregression.moc"
