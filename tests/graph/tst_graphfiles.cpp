// The graph window's Save and Load: the dialogs, the table written from a run, the graph rebuilt
// from a file, and the refusals and failures the user sees.
#include "app/freshhome.h"
#include "graph/graphcsv.h"
#include "graph/graphrig.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "graph/kestimescaledraw.h"
#include "graph/keszoomer.h"
#include "support/fileanswer.h"
#include "support/hostilefiles.h"
#include "support/modalanswerer.h"

#include <qwt_scale_widget.h>

#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using kestest::FileAnswer;

namespace {

// Returns an empty list when the file cannot be opened. SkipEmptyParts drops the piece after the
// final newline, so only content lines are compared.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A failing QVERIFY here returns from this helper only, and the calling test goes on.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class tst_GraphFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<const kes::Item *>("const kes::Item*"); }
    void savedRunWithTickReadsBackAsTheStoppedGraph();
    void entryOfAnotherDeviceIsLabelledWithItsId();
    void loadIsRefusedWhileRunningAndCancelLeavesTheGraph();
    void chosenFileOfAnotherKindStillClearsTheGraph();
    void millisecondFileAfterAMicrosecondFileShowsMilliseconds();
    void fileThatCannotBeOpenedOrWrittenIsNamedInAWarning();
    void namesThatAreNoRegularFileAreNamedInAWarning_data();
    void namesThatAreNoRegularFileAreNamedInAWarning();
    void logFileNameMakesTheModelNameSafe();
};

// Ticks 100, 110 and 130 with positions 7, -9 and 11 must be saved with times 0, 10 and 30, that
// is each tick minus the first one.
void tst_GraphFiles::savedRunWithTickReadsBackAsTheStoppedGraph()
{
    Rig rig;
    rig.registerModel();
    rig.addItem("Present Position", 2, QColor("#ff8000"));
    rig.connectAndStart();
    rig.reply(100, 0, 7);
    rig.reply(110, 0, -9);
    rig.reply(130, 0, 11);
    // A second click on the start button stops the run; the save below follows the stop.
    rig.graph->on_startButton_clicked();

    QTemporaryDir dir;
    const QString path = dir.filePath("run.csv");
    {
        // FileAnswer answers the file dialog with path and records what the dialog was shown.
        FileAnswer answer(path);
        rig.graph->saveData();
        QCOMPARE(answer.title, QStringLiteral("Save CSV File"));
        QCOMPARE(QFileInfo(answer.proposed).absolutePath(),
                 kes::appDataPath + QStringLiteral("/graph"));
        // The proposed name is eight digits, an underscore, six digits and ".csv".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}\\.csv$"))
                    .match(QFileInfo(answer.proposed).fileName())
                    .hasMatch());
    }
    QCOMPARE(fileLines(path),
             QStringList({"Kestrix Graph,3", "ItemCount,2", "-1,2120,B20,Realtime Tick,#000000,0",
                          "-1,2120,B20,Present Position,#ff8000,2",
                          "Time[ms],Realtime Tick,Present Position", "0,100,7", "10,110,-9",
                          "30,130,11"}));
    QCOMPARE(rig.graph->lastDir(), dir.path());

    // a fresh window shows the file as after the run
    Rig other;
    other.registerModel();
    // The graph/dir setting is where the Open dialog must start, as answer.folder confirms below.
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    settings.setValue("graph/dir", dir.path());
    other.graph->readSettings(settings, QRect(0, 0, 1920, 1080));
    {
        FileAnswer answer(path);
        other.graph->loadData();
        QCOMPARE(answer.title, QStringLiteral("Open File"));
        QCOMPARE(answer.folder, dir.path());
    }
    QCOMPARE(other.graph->entries().size(), 2);
    QCOMPARE(other.graph->entries()[0].itemName, QStringLiteral("Realtime Tick"));
    QVERIFY(other.options.graph.hasRealtimeTick);
    QCOMPARE(other.graph->curveCount(), 1);
    QCOMPARE(other.graph->curve(0)->title().text(), QStringLiteral("Present Position"));
    QCOMPARE(other.graph->curve(0)->pen().color(), QColor("#ff8000"));
    QVERIFY(other.graph->curve(0)->plot());
    QVERIFY(other.graph->plot()->isYAxisVisible(KesAxisId::right(2)));
    // The loaded history keeps the times relative to the first tick, as saved.
    QCOMPARE(other.graph->historyPoints(0),
             QPolygonF(QVector<QPointF>{{0, 7}, {10, -9}, {30, 11}}));
    QCOMPARE(other.graph->samples().size(), 3);
    // The x axis spans exactly the file's times, 0 to 30.
    const QwtInterval time = other.graph->plot()->axisInterval(QwtPlot::xBottom);
    QCOMPARE(time.minValue(), 0.0);
    QCOMPARE(time.maxValue(), 30.0);
    QVERIFY(other.graph->isPickerEnabled());

    // and saving it again writes the same file
    const QString again = dir.filePath("again.csv");
    // Saving the loaded graph must reproduce the file line for line.
    QVERIFY(other.graph->saveFile(again));
    QCOMPARE(fileLines(again), fileLines(path));
}

void tst_GraphFiles::entryOfAnotherDeviceIsLabelledWithItsId()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.csv");
    // Both entries are on axis 3; only the first carries an id (5), so only its title gets the
    // "[5]" prefix.
    writeText(path, "Kestrix Graph,3\nItemCount,2\n"
                    "5,2120,B20,Present Position,#00ff00,3\n"
                    "-1,2120,B20,Present Current,#0000ff,3\n"
                    "Time[ms],[5]Present Position,Present Current\n0,1,2\n");
    Rig rig;
    rig.registerModel();
    rig.graph->loadFile(path);
    QCOMPARE(rig.graph->curveCount(), 2);
    QCOMPARE(rig.graph->curve(0)->title().text(), QStringLiteral("[5]Present Position"));
    // The axis tooltip names the axis, then each curve on it, in entry order.
    QCOMPARE(rig.graph->plot()->yAxisWidget(KesAxisId::right(3))->toolTip(),
             QStringLiteral("Y-Axis 3\n[5]Present Position\nPresent Current"));
    // one working zoomer for the axis the two curves share
    QVERIFY(rig.graph->zoomer(0)->isEnabled());
    QVERIFY(!rig.graph->zoomer(1)->isEnabled());
}

// While running, loadData opens no dialog and leaves the one sample. After the stop, a dialog
// answered with an empty path keeps the two samples and the curve.
void tst_GraphFiles::loadIsRefusedWhileRunningAndCancelLeavesTheGraph()
{
    Rig rig;
    rig.registerModel();
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    rig.reply(100);
    {
        FileAnswer answer{QString()};
        rig.graph->loadData();
        QCOMPARE(answer.dialogs, 0);
    }
    QCOMPARE(rig.graph->samples().size(), 1);
    rig.reply(110);
    rig.graph->on_startButton_clicked();
    {
        FileAnswer answer{QString()};
        rig.graph->loadData();
        QCOMPARE(answer.dialogs, 1);
    }
    QCOMPARE(rig.graph->samples().size(), 2);
    QCOMPARE(rig.graph->curveCount(), 1);
}

// A "Kestrix Packet" file is no graph file. The test expects no warning, but the graph is still
// emptied: samples, entries, curves and the right axis 4.
void tst_GraphFiles::chosenFileOfAnotherKindStillClearsTheGraph()
{
    Rig rig;
    rig.registerModel();
    rig.addItem("Present Position", 4);
    rig.connectAndStart();
    rig.reply(100);
    rig.reply(110);
    rig.graph->on_startButton_clicked();
    QTemporaryDir dir;
    const QString path = dir.filePath("packets.csv");
    writeText(path, "Kestrix Packet,4\n1,2,3\n");
    FileAnswer answer(path);
    rig.graph->loadData();
    QVERIFY(answer.warning.isEmpty());
    QVERIFY(rig.graph->samples().isEmpty());
    QVERIFY(rig.graph->entries().isEmpty());
    QCOMPARE(rig.graph->curveCount(), 0);
    QVERIFY(!rig.graph->curve(0)->plot());
    QVERIFY(!rig.graph->plot()->isYAxisVisible(KesAxisId::right(4)));
}

void tst_GraphFiles::millisecondFileAfterAMicrosecondFileShowsMilliseconds()
{
    QTemporaryDir dir;
    const QString us = dir.filePath("us.csv");
    writeText(us, "Kestrix Graph,3\nItemCount,1\n-1,2120,B20,Present Position,#00ff00,0\n"
                  "Time[us],Present Position\n0,1\n3000000000,2\n");
    const QString ms = dir.filePath("ms.csv");
    writeText(ms, "Time[ms],Speed\n0,1\n5000,2\n");
    Rig rig;
    rig.registerModel();
    rig.graph->loadFile(us);
    // After the microsecond file the time draw is in mode 4, and after the millisecond file it
    // must be in mode 2, not left in the earlier file's mode.
    QCOMPARE(rig.graph->timeDraw()->mode(), 4);
    // microsecond times past 32 bits keep their value
    QCOMPARE(rig.graph->samples().last().time, Q_INT64_C(3000000000));
    rig.graph->loadFile(ms);
    QCOMPARE(rig.graph->timeDraw()->mode(), 2);
    QCOMPARE(rig.graph->curve(0)->title().text(), QStringLiteral("Speed"));
    // The left axis tooltip lists only the new file's curve, with nothing left over from the
    // earlier file.
    QCOMPARE(rig.graph->plot()->yAxisWidget(KesAxisId::left())->toolTip(), QStringLiteral("Speed"));
}

// Both warnings must name the path in the platform's separators. A failed save must leave no file
// behind.
void tst_GraphFiles::fileThatCannotBeOpenedOrWrittenIsNamedInAWarning()
{
    QTemporaryDir dir;
    Rig rig;
    rig.registerModel();
    {
        // a folder where the file should be
        const QString path = dir.filePath("folder.csv");
        QVERIFY(QDir().mkpath(path));
        FileAnswer answer{QString()};
        rig.graph->loadFile(path);
        QVERIFY2(answer.warning.contains(QDir::toNativeSeparators(path)),
                 qPrintable(answer.warning));
    }
    {
        const QString path = dir.filePath("missing/run.csv");
        FileAnswer answer{QString()};
        QVERIFY(!rig.graph->saveFile(path));
        QVERIFY2(answer.warning.contains(QDir::toNativeSeparators(path)),
                 qPrintable(answer.warning));
        QVERIFY(!QFile::exists(path));
    }
}

void tst_GraphFiles::namesThatAreNoRegularFileAreNamedInAWarning_data()
{
    // The rows come from the shared set of hostile names, given a size one byte past
    // maxGraphFileBytes.
    kestest::addHostileRows(kes::maxGraphFileBytes + 1);
}

// Refused at once, as a file that cannot be opened: a FIFO would hold the window, a device
// would be read without end.
void tst_GraphFiles::namesThatAreNoRegularFileAreNamedInAWarning()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("run.csv");
    QVERIFY(kestest::makeHostileFromRow(path));
    Rig rig;
    rig.registerModel();
    FileAnswer answer{QString()};
    rig.graph->loadFile(path);
    // The warning must open with the same sentence a file that cannot be opened gets.
    QVERIFY2(
        answer.warning.startsWith(
            QStringLiteral("The file %1 could not be opened.").arg(QDir::toNativeSeparators(path))),
        qPrintable(answer.warning));
}

void tst_GraphFiles::logFileNameMakesTheModelNameSafe()
{
    Rig rig;
    // a description dropped in by a user names the model
    rig.t.model.name = QStringLiteral("../x/B:2*0?\\");
    rig.options.logging.graphUse = true;
    rig.options.logging.graphInterval = 60000;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    // The log path is shown in the window title between the first '[' and the last character;
    // chopped(1) drops the closing ']'.
    const QString path = rig.graph->windowTitle().section('[', 1).chopped(1);
    QCOMPARE(QFileInfo(path).absolutePath(), kes::appDataPath + QStringLiteral("/graph"));
    QVERIFY2(path.endsWith(QLatin1String("_[3]___x_B_2_0___log.csv")), qPrintable(path));
    rig.graph->on_startButton_clicked();
    // QTRY_VERIFY polls until the file appears or the timeout ends, so a log written after the
    // stop still passes.
    QTRY_VERIFY(QFile::exists(path));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphFiles)
#include "tst_graphfiles.moc"
