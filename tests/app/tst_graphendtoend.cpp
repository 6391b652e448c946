// The graph end to end: the real main window connected to a simulated device whose position
// ramps and whose realtime tick counts, Graph -> Start, samples for three seconds, Stop, and a
// picture of the graph.
#include "app/mainwindow.h"
#include "connectionrig.h"
#include "freshhome.h"
#include "graph/graphwidget.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "support/fileanswer.h"
#include "support/simmotion.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
constexpr int connectMs = 15000; // generous: the suite runs in parallel
constexpr quint16 b20 = 2120;
} // namespace

class tst_GraphEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void startedGraphSamplesTheMovingDeviceAndKeepsTheHistory_data();
    void startedGraphSamplesTheMovingDeviceAndKeepsTheHistory();
};

void tst_GraphEndToEnd::startedGraphSamplesTheMovingDeviceAndKeepsTheHistory_data()
{
    QTest::addColumn<bool>("speedMode");
    QTest::newRow("from the refresh") << false;
    QTest::newRow("from graph reads") << true;
}

void tst_GraphEndToEnd::startedGraphSamplesTheMovingDeviceAndKeepsTheHistory()
{
    QFETCH(bool, speedMode);
    PtyBus bus;
    kestest::makeMoving(*bus.add("brisk_b20.xml", 1));
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(0, bus.port(), 57600, 1, b20, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(b20, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);

    // three curves on two right axes; the graph window and the options dialog write the record
    auto &graphOptions = const_cast<kes::Options &>(w.options()).graph;
    graphOptions.speedMode = speedMode;
    graphOptions.interval = 20;
    graphOptions.items.clear();
    const QList<QPair<QString, int>> items{
        {"Present Position", 1}, {"Present Velocity", 1}, {"Present Current", 2}};
    for (const auto &i : items) {
        kes::GraphItem g;
        g.name = i.first;
        g.yAxis = i.second;
        g.color = Qt::yellow;
        graphOptions.items << g;
    }

    GraphWidget *graph = w.graphWidget();
    w.findChild<QAction *>("actionGraph")->trigger();
    QVERIFY(graph->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(graph->findChild<QWidget *>("startButton")->isEnabled(), connectMs);
    w.findChild<QAction *>("actionStart")->trigger();
    QVERIFY(graph->isRunning());
    QCOMPARE(graph->curveCount(), 3);
    QVERIFY(graphOptions.hasRealtimeTick);
    QCOMPARE(graphOptions.readAddress, 120);
    QCOMPARE(graphOptions.readLength, 136 - 120);
    QTRY_VERIFY_WITH_TIMEOUT(!graph->samples().isEmpty() && graph->samples().last().time >= 3000,
                             connectMs);
    QVERIFY(graph->plot()->isYAxisVisible(KesAxisId::right(1)));
    QVERIFY(graph->plot()->isYAxisVisible(KesAxisId::right(2)));
    w.findChild<QAction *>("actionStart")->trigger();
    QVERIFY(!graph->isRunning());

    const kes::GraphDatas &samples = graph->samples();
    QVERIFY(samples.size() > 10);
    QCOMPARE(samples.first().time, 0);
    for (int i = 1; i < samples.size(); ++i)
        QVERIFY2(samples[i].time >= samples[i - 1].time, qPrintable(QString::number(i)));
    QVERIFY(samples.last().time > samples.first().time);
    // the position ramps: value 1 (after the tick) rises
    QVERIFY(samples.last().values[1] > samples.first().values[1]);
    // stopped: the curves hold the whole history
    QCOMPARE(graph->curve(0)->dataSize(), size_t(graph->historyPoints(0).size()));
    QCOMPARE(graph->historyPoints(0).size(), samples.size());

    // the proposed name is taken as it is
    kestest::FileAnswer answer(
        kestest::FileAnswer::Choose([](const kes::FileNameQuestion &q) { return q.start; }));
    w.findChild<QAction *>("actionCapture")->trigger();
    QCOMPARE(answer.dialogs, 1);
    QVERIFY(!answer.proposed.isEmpty());
    QVERIFY(!QImage(answer.proposed).isNull());
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphEndToEnd)
#include "tst_graphendtoend.moc"
