// The graph file reader and writer on their own: every form the reader accepts, what it makes
// of files that do not fit, and the inputs kept from fuzzing.
#include "app/testmodel.h"
#include "fuzz/graphcsvharness.h"
#include "graph/graphcsv.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

namespace {

// Two models keyed by number: 2120 (B20), with a tick whose max of 32767 becomes the file's
// tickWrap, and 10 (P10), with Present Position only. Number 77 is in neither, which is what the
// unknown-model rows rely on.
struct Registry
{
    kestest::TestModel t;
    kes::ModelRegistry registry;

    Registry()
    {
        t.model.name = QStringLiteral("B20");
        t.model.modelNumber = 2120;
        t.add(QStringLiteral("Realtime Tick"), 120, 2, 0)->max = QStringLiteral("32767");
        t.add(QStringLiteral("Present Current"), 126, 2, 0);
        t.add(QStringLiteral("Present Velocity"), 128, 4, 0);
        t.add(QStringLiteral("Present Position"), 132, 4, 0);
        registry.insert(2120, t.model);
        kestest::TestModel plain;
        plain.model.name = QStringLiteral("P10");
        plain.model.modelNumber = 10;
        plain.add(QStringLiteral("Present Position"), 36, 2, 0);
        registry.insert(10, plain.model);
    }
};

// The text is copied because QTextStream needs a modifiable QString, and the argument is a const
// reference.
kes::GraphFile read(const QString &text, const kes::ModelRegistry &registry)
{
    QString copy = text;
    QTextStream in(&copy, QIODevice::ReadOnly);
    return kes::readGraphFile(in, registry);
}

QStringList titles(const kes::GraphFile &f)
{
    return f.curveTitles;
}

} // namespace

class tst_GraphCsv : public QObject
{
    Q_OBJECT

private slots:
    void writtenTableWithTickReadsBackWithTheTickAsEntryZero();
    void filesOfEachFormAreRead_data();
    void filesOfEachFormAreRead();
    void rowsKeepAtMostTheValuesTheCurvesHave_data();
    void rowsKeepAtMostTheValuesTheCurvesHave();
    void moreThanTenCurveEntriesMakeTenAndTheRowsAreStillFound();
    void axisOutsideTheTenCountsAsTheLeftAxis_data();
    void axisOutsideTheTenCountsAsTheLeftAxis();
    void filesThatDoNotFitEndWithWhatWasUnderstood_data();
    void filesThatDoNotFitEndWithWhatWasUnderstood();
    void keptFuzzInputsReadWithoutFault();
};

// Writes a table of a tick and one curve, checks the exact text, then reads it back with the same
// registry.
void tst_GraphCsv::writtenTableWithTickReadsBackWithTheTickAsEntryZero()
{
    Registry r;
    // Entry 0, the tick, gets no id and is written with -1. Entry 1 has id 5, which prefixes its
    // header title as "[5]".
    kes::GraphReadDatas entries(2);
    entries[0].item = r.t.model.itemsByName.value("Realtime Tick");
    entries[0].itemName = "Realtime Tick";
    entries[0].modelName = "B20";
    entries[0].modelNumber = 2120;
    entries[1].item = r.t.model.itemsByName.value("Present Position");
    entries[1].itemName = "Present Position";
    entries[1].modelName = "B20";
    entries[1].modelNumber = 2120;
    entries[1].color = QColor("#ff8000");
    entries[1].yAxis = 3;
    entries[1].id = 5;
    // samples[0].time is left unset and is written as 0.
    kes::GraphDatas samples(2);
    samples[0].values[0] = 100;
    samples[0].values[1] = -7;
    samples[1].time = 20;
    samples[1].values[0] = 120;
    samples[1].values[1] = 9;

    QString text;
    QTextStream out(&text);
    kes::writeGraphFile(out, entries, samples, false);
    out.flush();
    QCOMPARE(text, QStringLiteral("Kestrix Graph,3\n"
                                  "ItemCount,2\n"
                                  "-1,2120,B20,Realtime Tick,#000000,0\n"
                                  "5,2120,B20,Present Position,#ff8000,3\n"
                                  "Time[ms],Realtime Tick,[5]Present Position\n"
                                  "0,100,-7\n"
                                  "20,120,9\n"));

    // The tick is entry 0 but not a curve, so curveEntries holds only entry 1. The first curve
    // pairs each row's time with its second value: (0, -7) and (20, 9).
    const kes::GraphFile f = read(text, r.registry);
    QCOMPARE(f.version, 3);
    QVERIFY(f.complete);
    QVERIFY(f.hasRealtimeTick);
    QCOMPARE(f.tickWrap, 32767);
    QCOMPARE(f.entries.size(), 2);
    QCOMPARE(f.entries[0].item, entries[0].item);
    QCOMPARE(f.curveEntries, QVector<int>{1});
    QCOMPARE(titles(f), QStringList{"[5]Present Position"});
    QCOMPARE(f.entries[1].id, 5);
    QCOMPARE(f.entries[1].yAxis, 3);
    QCOMPARE(f.entries[1].color, QColor("#ff8000"));
    QCOMPARE(f.points[0], QPolygonF(QVector<QPointF>{QPointF(0, -7), QPointF(20, 9)}));
    QCOMPARE(f.samples.size(), 2);
    QCOMPARE(f.samples[1].values[0], 120);
}

// Each row gives the file text and what the reader must make of it: the version, whether entry 0
// is a tick, the time unit, the curve titles, each curve's y axis and the points of the first
// curve.
void tst_GraphCsv::filesOfEachFormAreRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("microseconds");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QVector<int>>("axes");
    QTest::addColumn<QPolygonF>("firstCurve");

    QTest::newRow("version 3 in microseconds")
        << "Kestrix Graph,3\nItemCount,2\n-1,10,P10,Present Position,#00ff00,0\n"
           "-1,2120,B20,Present Current,#0000ff,2\nTime[us],Present Position,Present Current\n"
           "0,1,2\n5,3,4\n"
        << 3 << false << true << QStringList{"Present Position", "Present Current"}
        << QVector<int>{0, 2} << QPolygonF(QVector<QPointF>{QPointF(0, 1), QPointF(5, 3)});
    // Version 3 keeps the entry even though P10 has no Goal Speed. The version 2 row "v2 item the
    // model lacks" below fails instead.
    QTest::newRow("version 3, an item the model lacks still makes a curve")
        << "Kestrix Graph,3\nItemCount,1\n-1,10,P10,Goal Speed,#00ff00,1\nTime[ms],Goal Speed\n"
           "0,1\n"
        << 3 << false << false << QStringList{"Goal Speed"} << QVector<int>{1}
        << QPolygonF(QVector<QPointF>{QPointF(0, 1)});
    // In version 2 the model comes on its own line as name and number. Entries give name, colour
    // and axis first, and the spaces around " Present Position " must not reach the title.
    QTest::newRow("version 2 with the model's tick")
        << "Kestrix Graph,2\nB20,2120\nItemCount,2\nRealtime Tick,#000000,0,1,0\n"
           " Present Position ,#ff0000,4,1.5,3\nTime[ms],Realtime Tick,Present Position\n"
           "0,7,70\n10,8,80\n"
        << 2 << true << false << QStringList{"Present Position"} << QVector<int>{4}
        << QPolygonF(QVector<QPointF>{QPointF(0, 70), QPointF(10, 80)});
    // A file that starts with the column header is read as version 1. Every curve gets axis 0, and
    // a "Realtime Tick" column is taken as the tick.
    QTest::newRow("version 1 with tick")
        << "Time[ms],Realtime Tick,Speed,Load\n0,5,1,2\n3,6,4,5\n"
        << 1 << true << false << QStringList{"Speed", "Load"} << QVector<int>{0, 0}
        << QPolygonF(QVector<QPointF>{QPointF(0, 1), QPointF(3, 4)});
    // The expected first curve holds the (4, 9) point alone.
    QTest::newRow("version 1 without tick, an empty line is a sample at 0")
        << "Time[ms],Speed\n4,9\n\n"
        << 1 << false << false << QStringList{"Speed"} << QVector<int>{0}
        << QPolygonF(QVector<QPointF>{QPointF(4, 9)});
}

void tst_GraphCsv::filesOfEachFormAreRead()
{
    QFETCH(QString, text);
    QFETCH(int, version);
    QFETCH(bool, tick);
    QFETCH(bool, microseconds);
    QFETCH(QStringList, titles);
    QFETCH(QVector<int>, axes);
    QFETCH(QPolygonF, firstCurve);
    Registry r;
    const kes::GraphFile f = read(text, r.registry);
    QCOMPARE(f.version, version);
    QVERIFY(f.complete);
    QCOMPARE(f.hasRealtimeTick, tick);
    QCOMPARE(f.microseconds, microseconds);
    QCOMPARE(f.curveTitles, titles);
    QVector<int> gotAxes;
    // The axes are collected through curveEntries, because entries may also hold the tick.
    for (int e : f.curveEntries)
        gotAxes << f.entries[e].yAxis;
    QCOMPARE(gotAxes, axes);
    QCOMPARE(f.points.value(0), firstCurve);
    // With a tick, entry 0 is the tick, so the first curve is entry 1.
    if (tick)
        QCOMPARE(f.curveEntries.first(), 1);
}

// Each row gives whether a tick column is present and how many values the row keeps.
void tst_GraphCsv::rowsKeepAtMostTheValuesTheCurvesHave_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("lastValue");
    // twelve values in the row: the last kept is value 9 without a tick and value 10 with one,
    // so a tick file of ten curves keeps its tenth curve
    QTest::newRow("no tick: 10 values") << false << 10;
    QTest::newRow("tick and ten curves: 11 values") << true << 11;
}

// A version 1 header with ten curves, and a row of time 0 followed by the values 1..12. Without a
// tick, values 1..10 sit at indexes 0..9 and index 10 reads 0. With a tick, values 1..11 are kept.
void tst_GraphCsv::rowsKeepAtMostTheValuesTheCurvesHave()
{
    QFETCH(bool, tick);
    QFETCH(int, lastValue);
    QString text = QStringLiteral("Time[ms]");
    if (tick)
        text += QStringLiteral(",Realtime Tick");
    for (int k = 0; k < 10; ++k)
        text += QStringLiteral(",C%1").arg(k);
    text += QStringLiteral("\n0,1,2,3,4,5,6,7,8,9,10,11,12\n");
    Registry r;
    const kes::GraphFile f = read(text, r.registry);
    QCOMPARE(f.curveEntries.size(), 10);
    QCOMPARE(f.samples.size(), 1);
    QCOMPARE(f.samples[0].values[lastValue - 1], lastValue);
    QCOMPARE(f.samples[0].values[lastValue], 0);
    // The tenth curve reads the last kept value: 10 without a tick, 11 with one, where the tick
    // took the first value.
    QCOMPARE(f.points[9], QPolygonF(QVector<QPointF>{QPointF(0, 10 + (tick ? 1 : 0))}));
}

// The file declares 14 entries: two ticks and P10 entries with ids 0..11. The test expects 11
// entries and 10 curves, the last titled [9], so the second tick and ids 10 and 11 are not among
// the curves.
void tst_GraphCsv::moreThanTenCurveEntriesMakeTenAndTheRowsAreStillFound()
{
    QString text = QStringLiteral("Kestrix Graph,3\nItemCount,14\n"
                                  "-1,2120,B20,Realtime Tick,#000000,0\n"
                                  "-1,2120,B20,Realtime Tick,#000000,0\n");
    for (int k = 0; k < 12; ++k)
        text += QStringLiteral("%1,10,P10,Present Position,#ff0000,1\n").arg(k);
    // The header names one column while the row carries 14 values. The row still makes exactly one
    // sample.
    text += QStringLiteral("Time[us],x\n0,1,2,3,4,5,6,7,8,9,10,11,12,13\n");
    Registry r;
    const kes::GraphFile f = read(text, r.registry);
    QVERIFY(f.complete);
    QVERIFY(f.microseconds); // the header after the dropped entries was found
    QCOMPARE(f.curveEntries.size(), 10);
    QCOMPARE(f.entries.size(), 11);
    QCOMPARE(f.curveTitles.last(), QStringLiteral("[9]Present Position"));
    QCOMPARE(f.samples.size(), 1);
}

// Only axes 0..9 are kept as written. Ten, negatives, numbers too large for an int and text all
// become axis 0.
void tst_GraphCsv::axisOutsideTheTenCountsAsTheLeftAxis_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("expected");
    QTest::newRow("9 stays") << "9" << 9;
    QTest::newRow("10") << "10" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("huge") << "99999999999" << 0;
    QTest::newRow("text") << "right" << 0;
}

void tst_GraphCsv::axisOutsideTheTenCountsAsTheLeftAxis()
{
    QFETCH(QString, axis);
    QFETCH(int, expected);
    Registry r;
    // The axis is the last field of a version 3 entry. The file ends after the header, with no
    // rows.
    const kes::GraphFile v3 = read(
        "Kestrix Graph,3\nItemCount,1\n-1,10,P10,Present Position,#ff0000," + axis + "\nTime[ms]\n",
        r.registry);
    QCOMPARE(v3.entries.value(0).yAxis, expected);
    // In version 2 the axis is the third field, after the name and colour, and the same values
    // must give the same axis.
    const kes::GraphFile v2 =
        read("Kestrix Graph,2\nP10,10\nItemCount,1\nPresent Position,#ff0000," + axis +
                 ",1,0\nTime[ms]\n",
             r.registry);
    QCOMPARE(v2.entries.value(0).yAxis, expected);
}

// version is what the reader recognised before it stopped. It is 0 when the first line names no
// version it takes, including version 4 and another kind of file. curves is how many curves it had
// made by then.
void tst_GraphCsv::filesThatDoNotFitEndWithWhatWasUnderstood_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("curves");
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("one field") << "Kestrix Graph" << 0 << 0;
    QTest::newRow("version 4") << "Kestrix Graph,4\nItemCount,0\n" << 0 << 0;
    QTest::newRow("another file") << "Kestrix Packet,4\n" << 0 << 0;
    QTest::newRow("v3 without count") << "Kestrix Graph,3\n" << 3 << 0;
    // An item count of two billion with one entry line must end at the end of the text with that
    // one curve, marked incomplete.
    QTest::newRow("v3 count far beyond the lines")
        << "Kestrix Graph,3\nItemCount,2000000000\n-1,10,P10,Present Position,#ff0000,0\n"
        << 3 << 1;
    QTest::newRow("v3 short entry line")
        << "Kestrix Graph,3\nItemCount,2\n-1,10,P10,Present Position,#ff0000,0\n-1,10\n"
        << 3 << 1;
    // Model 77 is not in the registry, so its entry makes no curve.
    QTest::newRow("v3 unknown model") << "Kestrix Graph,3\nItemCount,1\n-1,77,X,Y,#ff0000,0\n"
                                      << 3 << 0;
    QTest::newRow("v2 unknown model") << "Kestrix Graph,2\nX,77\nItemCount,1\n" << 2 << 0;
    QTest::newRow("v2 item the model lacks")
        << "Kestrix Graph,2\nP10,10\nItemCount,1\nGoal Speed,#ff0000,0,1,0\n"
        << 2 << 0;
}

// None of these files is complete, and no row is read from any of them.
void tst_GraphCsv::filesThatDoNotFitEndWithWhatWasUnderstood()
{
    QFETCH(QString, text);
    QFETCH(int, version);
    QFETCH(int, curves);
    Registry r;
    const kes::GraphFile f = read(text, r.registry);
    QVERIFY(!f.complete);
    QCOMPARE(f.version, version);
    QCOMPARE(f.curveEntries.size(), curves);
    QVERIFY(f.samples.isEmpty());
}

void tst_GraphCsv::keptFuzzInputsReadWithoutFault()
{
    // The check that the list is not empty makes a missing folder fail the test instead of passing
    // with nothing read.
    const QDir dir(QFINDTESTDATA("data/fuzz-graphcsv"));
    const QStringList files = dir.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // aborts on a file that breaks the limits or does not read back as written
        graphcsvfuzz::fuzzGraphCsv(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   size_t(bytes.size()));
    }
}

QTEST_GUILESS_MAIN(tst_GraphCsv)
#include "tst_graphcsv.moc"
