// The graph's recorder on its own: decoding blocks into samples, the entries of a run, and the
// statistics of the log rows, without a window.
#include "app/freshhome.h"
#include "app/testmodel.h"
#include "graph/graphrecorder.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A model with one item of the given length and minimum at address 10.
struct OneItem
{
    // options is declared before recorder, so it is already constructed when the recorder is
    // handed its address.
    kestest::TestModel t;
    kes::Options options;
    GraphRecorder recorder{&options};

    explicit OneItem(quint16 length = 2, const QString &min = QStringLiteral("0"))
    {
        t.model.name = QStringLiteral("B20");
        t.model.modelNumber = 2120;
        // The one model item sits at address 10 with the requested byte length; the test rows
        // below show that a negative min makes a 16-bit read come out signed.
        t.add(QStringLiteral("Value"), 10, length, 0)->min = min;
        kes::GraphItem item;
        item.name = QStringLiteral("Value");
        // The graph options name the same item, so beginRun can match it in the model by name.
        options.graph.items.append(item);
        // The interval is one of the inputs the recorder reads from options during a run; the
        // other tests here keep 20.
        options.graph.interval = 20;
    }
    void add(int value, qint64 tick)
    {
        // Spreads value over four little-endian bytes, so 9 becomes 09 00 00 00 at address 10 with
        // the given tick, which is enough for items of length 1 to 4.
        QByteArray block(4, '\0');
        for (int b = 0; b < 4; ++b)
            block[b] = char((value >> (8 * b)) & 0xFF);
        recorder.addBlock(block, 10, &t.model, tick);
    }
};

} // namespace

class tst_GraphRecorder : public QObject
{
    Q_OBJECT

private slots:
    void blocksAreReadLittleEndianWithMissingBytesAsZero_data();
    void blocksAreReadLittleEndianWithMissingBytesAsZero();
    void runTakesTheModelsItemsAndKeepsTheirVisibility();
    void logRowsCoverOneIntervalEach();
    void fileThatCannotBeOpenedLeavesNothingRecorded();
};

void tst_GraphRecorder::blocksAreReadLittleEndianWithMissingBytesAsZero_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    // Each row gives the item length, its min, the raw block, the block's start address and the
    // value expected for the item at 10.
    QTest::newRow("8-bit unsigned") << 1 << "0" << QByteArray("\xF0", 1) << 10 << 240;
    QTest::newRow("16-bit unsigned") << 2 << "0" << QByteArray("\x34\xF2", 2) << 10 << 0xF234;
    // With min "-100" the bytes FF FF read as -1 instead of 65535.
    QTest::newRow("16-bit signed item") << 2 << "-100" << QByteArray("\xFF\xFF", 2) << 10 << -1;
    // 0x84030201 has its top bit set, so as an int it is negative; the 32-bit read keeps that bit
    // pattern.
    QTest::newRow("32-bit") << 4 << "0" << QByteArray("\x01\x02\x03\x84", 4) << 10
                            << int(0x84030201);
    // A block from 8 of two bytes covers only 8 and 9, so the item at 10 gets no bytes and reads
    // 0.
    QTest::newRow("block starting later") << 2 << "0" << QByteArray("\x07\x00", 2) << 8 << 0;
    // Only the low two of four bytes arrive: 01 02 gives 0x0201, with the missing bytes taken as
    // zero.
    QTest::newRow("block ending early") << 4 << "0" << QByteArray("\x01\x02", 2) << 10 << 0x0201;
    QTest::newRow("empty block") << 2 << "0" << QByteArray() << 10 << 0;
}

void tst_GraphRecorder::blocksAreReadLittleEndianWithMissingBytesAsZero()
{
    QFETCH(int, length);
    QFETCH(QString, min);
    QFETCH(QByteArray, block);
    QFETCH(int, start);
    QFETCH(int, value);
    OneItem rig(quint16(length), min);
    // beginRun comes first because it builds the run's entries that addBlock decodes into.
    rig.recorder.beginRun(rig.t.model);
    rig.recorder.addBlock(block, start, &rig.t.model, 0);
    QCOMPARE(rig.recorder.samples().size(), 1);
    QCOMPARE(rig.recorder.samples()[0].values[0], value);
    // History points use the block's tick as x, here 0.
    QCOMPARE(rig.recorder.historyPoints(0).value(0), QPointF(0, value));
    // the item shown elsewhere holds the decoded value too
    QCOMPARE(rig.t.model.itemsByName.value(QStringLiteral("Value"))->value, value);
}

void tst_GraphRecorder::runTakesTheModelsItemsAndKeepsTheirVisibility()
{
    OneItem rig;
    // A tick item at 4 of length 2 widens the read to address 4 through 11, which is length 8,
    // since Value ends at 11.
    rig.t.add(QStringLiteral("Realtime Tick"), 4, 2, 0)->max = QStringLiteral("32767");
    kes::GraphItem missing;
    missing.name = QStringLiteral("Not In The Model");
    // The unknown item goes first in the options yet is dropped, so entry 0 is the tick and entry
    // 1 is Value.
    rig.options.graph.items.prepend(missing);
    rig.recorder.beginRun(rig.t.model);
    QCOMPARE(rig.recorder.entries().size(), 2);
    QCOMPARE(rig.recorder.entries()[0].itemName, QStringLiteral("Realtime Tick"));
    // Two entries but only one curve: the tick item is not plotted.
    QCOMPARE(rig.recorder.curveCount(), 1);
    QCOMPARE(rig.options.graph.readAddress, 4);
    QCOMPARE(rig.options.graph.readLength, 8);
    QVERIFY(rig.recorder.hasRealtimeTick());

    // The flag set on entry 1 survives a second beginRun, while the samples and history taken
    // before it are cleared.
    rig.recorder.entry(1).flag = false;
    rig.add(5, 0);
    rig.recorder.beginRun(rig.t.model);
    QVERIFY(!rig.recorder.entries()[1].flag);
    QVERIFY(rig.recorder.samples().isEmpty());
    QVERIFY(rig.recorder.historyPoints(0).isEmpty());
}

void tst_GraphRecorder::logRowsCoverOneIntervalEach()
{
    OneItem rig;
    // A one-minute interval keeps any timer from writing rows, so only the explicit writeLogRow
    // calls produce them.
    rig.options.logging.graphInterval = 60000; // rows are asked for by the test
    rig.recorder.beginRun(rig.t.model);
    QSignalSpy lines(&rig.recorder, &GraphRecorder::log_log);
    // Without a sample there is nothing to summarise, so no log_log line is emitted.
    rig.recorder.writeLogRow(); // nothing sampled yet: no row
    QCOMPARE(lines.count(), 0);
    rig.recorder.startLogging(3, QStringLiteral("B20"));
    // The file name ends with the ID in brackets and the model name passed to startLogging.
    QVERIFY(rig.recorder.logPath().endsWith(QLatin1String("_[3]B20_log.csv")));
    lines.clear();
    rig.add(4, 100);
    rig.add(9, 120);
    rig.add(2, 130);
    // Ticks 100, 120 and 130 give the row "30,2,2,9,5": time 130-100, last value 2, min 2, max 9,
    // average (4+9+2)/3.
    rig.recorder.writeLogRow();
    rig.add(7, 150);
    rig.recorder.writeLogRow();
    // An interval with no sample repeats the last time and value, with min and max left at the int
    // limits and the average as nan.
    rig.recorder.writeLogRow(); // no sample in this interval
    rig.recorder.stopLogging();
    QVERIFY(rig.recorder.logPath().isEmpty());
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines[0][0].toString(), QStringLiteral("30,2,2,9,5"));
    QCOMPARE(lines[1][0].toString(), QStringLiteral("50,7,7,7,7"));
    QCOMPARE(lines[2][0].toString(), QStringLiteral("50,7,2147483647,-2147483648,nan"));
}

void tst_GraphRecorder::fileThatCannotBeOpenedLeavesNothingRecorded()
{
    OneItem rig;
    rig.recorder.beginRun(rig.t.model);
    rig.add(4, 0);
    kes::ModelRegistry registry;
    GraphRecorder::FileCurves curves;
    QString error;
    // A load that cannot open its file returns false, fills error and also empties what the
    // earlier run recorded.
    QVERIFY(!rig.recorder.loadFile(QStringLiteral("/nonexistent/graph.csv"), registry, &curves,
                                   &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(rig.recorder.samples().isEmpty());
    QVERIFY(rig.recorder.entries().isEmpty());
    QCOMPARE(rig.recorder.curveCount(), 0);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphRecorder)
#include "tst_graphrecorder.moc"
