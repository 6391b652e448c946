// The graph window with the real plot classes, fed with the connection's result signals as
// the transport sends them.
#include "app/freshhome.h"
#include "app/testmodel.h"
#include "devmodel/constants.h"
#include "graph/graphrig.h"
#include "graph/graphwidget.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "graph/kesplotcanvas.h"
#include "graph/kestimescaledraw.h"
#include "graph/keszoomer.h"
#include "support/fileanswer.h"
#include "support/modalanswerer.h"

#include <qwt_scale_widget.h>

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using kestest::ModalAnswerer;

class tst_GraphWidget : public QObject
{
    Q_OBJECT

private slots:
    // Registers the pointer type under this name so that signals carrying a const kes::Item* can
    // be spied and queued.
    void initTestCase() { qRegisterMetaType<const kes::Item *>("const kes::Item*"); }

    // plot classes
    void timeLabelReadsHoursMinutesSecondsAsTheModeSays_data();
    void timeLabelReadsHoursMinutesSecondsAsTheModeSays();
    void offscreenGetsTheRasterCanvasThatStillReportsThePointer();
    void curvesOnRightAxesAreDrawnThroughTheirOwnAxisMaps();
    void rightAxisScalesToItsOwnCurvesOnly();
    void zoomerModeFollowsTheModifiersControlWinning_data();
    void zoomerModeFollowsTheModifiersControlWinning();
    void zoomerAcceptsOnlyTwoPointSelections();
    void legendDataCarriesColourSlotAxisVisibilityAndEmphasis();

    // start
    void startStoresTheBlockOfTheGraphedItems_data();
    void startStoresTheBlockOfTheGraphedItems();
    void itemsOnOneAxisShareOneZoomerAndJoinTheAxisTitle();
    void axisOutsideTheTenGoesToTheLeftAndAtMostTenCurvesAreMade();
    void startWithoutModelDoesNothing();
    void startButtonFollowsTheConnection_data();
    void startButtonFollowsTheConnection();

    // sampling
    void realtimeTickGivesTheTimesAndAddsTheWrap();
    void withoutTickTimesAreTransportTickDifferencesToTheFirst();
    void liveWindowAndRetentionTrimTheBuffers();
    void timeAxisModeFollowsTheAxisMaximum_data();
    void timeAxisModeFollowsTheAxisMaximum();
    void failedGraphReadsAreToastedWithThePaddedId_data();
    void failedGraphReadsAreToastedWithThePaddedId();
    void hardwareAlertAsksForTheHardwareErrorStatus();
    void packetErrorsAndOtherIdsAreIgnored_data();
    void packetErrorsAndOtherIdsAreIgnored();

    // window
    void closingHidesAndStopsTheRun();
    void disconnectionStopsTheRun();
    void settingsKeepGeometryAndFolderInGroupGraph();
    void captureProposesATimedNameInTheGraphFolderAndWritesTheCanvasBlack();
    void captureThatCannotWriteNamesTheFile();
    void loggingWritesTheEntriesAndOneRowPerInterval();
    void loggerThatCannotOpenItsFileIsReportedAndNotClaimed();
};

// --- plot classes ------------------------------------------------------------------------------

void tst_GraphWidget::timeLabelReadsHoursMinutesSecondsAsTheModeSays_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms.
    QTest::newRow("mode 0") << 0 << 3723004.0 << "01:02:03.004";
    // 90000000 ms is 25 hours, and the hours field keeps counting past 24.
    QTest::newRow("mode 0 does not wrap hours") << 0 << 90000000.0 << "25:00:00.000";
    // Mode 1 drops the hours: 62004 ms is 01:02.004.
    QTest::newRow("mode 1") << 1 << 62004.0 << "01:02.004";
    QTest::newRow("mode 2") << 2 << 1500.0 << "01.500";
    // Plain modes print whole numbers, and 1500.7 comes out as 1500, not 1501.
    QTest::newRow("mode 3 plain") << 3 << 1500.7 << "1500";
    QTest::newRow("mode 4 plain") << 4 << 123456.0 << "123456";
    // A mode the draw does not know yields an empty label.
    QTest::newRow("unknown mode") << 9 << 1.0 << "";
}

void tst_GraphWidget::timeLabelReadsHoursMinutesSecondsAsTheModeSays()
{
    QFETCH(int, mode);
    QFETCH(double, value);
    QFETCH(QString, text);
    KesTimeScaleDraw draw(mode);
    QCOMPARE(draw.label(value).text(), text);
}

void tst_GraphWidget::offscreenGetsTheRasterCanvasThatStillReportsThePointer()
{
    // No OpenGL is available here, so the plot must fall back to its raster canvas.
    QVERIFY(!KesPlot::openGLAvailable());
    KesPlot plot(true, true);
    auto *canvas = qobject_cast<KesPlotCanvas *>(plot.canvas());
    QVERIFY(canvas);
    QVERIFY(!plot.isOpenGL());
    QSignalSpy entered(&plot, &KesPlot::canvasEntered);
    QSignalSpy leaved(&plot, &KesPlot::canvasLeaved);
    // Enter and Leave are sent straight to the canvas; the plot reports them through its own
    // signals and isInside.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(canvas, &enter);
    QCOMPARE(entered.count(), 1);
    QVERIFY(plot.isInside());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(canvas, &leave);
    QCOMPARE(leaved.count(), 1);
    QVERIFY(!plot.isInside());
}

void tst_GraphWidget::curvesOnRightAxesAreDrawnThroughTheirOwnAxisMaps()
{
    KesPlot plot(true, true);
    plot.resize(800, 500);
    // Only right axes 3 and 5 are shown, each with a different range from the left axis.
    for (int j : {3, 5})
        plot.setYAxisVisible(KesAxisId::right(j), true);
    plot.setYAxisScale(KesAxisId::right(3), 0, 100);
    plot.setYAxisScale(KesAxisId::right(5), 0, 1000);
    plot.setYAxisScale(KesAxisId::left(), -10, 10);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();

    const QwtScaleMap m3 = plot.yAxisMap(KesAxisId::right(3));
    const QwtScaleMap m5 = plot.yAxisMap(KesAxisId::right(5));
    const QwtScaleMap left = plot.yAxisMap(KesAxisId::left());
    // the same height on the canvas for the middle of each axis's own range
    QCOMPARE(qRound(m3.transform(50)), qRound(m5.transform(500)));
    QCOMPARE(qRound(m3.transform(50)), qRound(left.transform(0)));
    // Larger values get smaller pixel y, so values rise up the canvas.
    QVERIFY(m3.transform(100) < m3.transform(0)); // upwards
    // a curve on right axis 5 is drawn with axis 5's map, whatever map it is handed
    const QwtScaleMap drawn = plot.rightAxisMap(5, plot.canvasMap(QwtPlot::yRight));
    // The result takes axis 5's scale range 0..1000 along with the paint interval of the map it is
    // handed.
    QCOMPARE(drawn.s1(), 0.0);
    QCOMPARE(drawn.s2(), 1000.0);
    QCOMPARE(drawn.p1(), m5.p1());
    // the axis widgets stand right of the canvas, named for the axis filter, their backbone
    // spanning the canvas's paint interval
    QwtScaleWidget *w3 = plot.yAxisWidget(KesAxisId::right(3));
    QwtScaleWidget *w5 = plot.yAxisWidget(KesAxisId::right(5));
    QVERIFY(w3->objectName().startsWith(QLatin1String("QwtPlotAxis")));
    QVERIFY(w3->isVisible() && w5->isVisible());
    // Right axes line up outward in number order: axis 3 just past the canvas, axis 5 past axis 3.
    QVERIFY(w3->x() > plot.canvas()->geometry().right());
    QVERIFY(w5->x() >= w3->geometry().right());
    // The top of the axis backbone sits at the canvas top plus the yRight map's p2, so ticks match
    // the curves.
    QCOMPARE(w3->y() + w3->startBorderDist(),
             plot.canvas()->y() + qRound(plot.canvasMap(QwtPlot::yRight).p2()));
    QVERIFY(plot.axisOf(w5) == KesAxisId::right(5));
    QVERIFY(plot.axisOf(plot.axisWidget(QwtPlot::yLeft)) == KesAxisId::left());
    // axisOf turns a scale widget back into its axis ID and gives the left axis for the left
    // widget and for null.
    QVERIFY(plot.axisOf(nullptr) == KesAxisId::left());
}

void tst_GraphWidget::rightAxisScalesToItsOwnCurvesOnly()
{
    KesPlot plot(true, true);
    plot.resize(800, 500);
    plot.setYAxisVisible(KesAxisId::right(2), true);
    // The curve is put on right axis 2 by number, with samples from 200 to 4000.
    auto *curve = new KesCurve;
    curve->setAxisNumber(2);
    curve->setSamples(QPolygonF(QVector<QPointF>{QPointF(0, 200), QPointF(10, 4000)}));
    curve->attach(&plot);
    plot.setYAxisScale(KesAxisId::left(), -10, 10);
    // Autoscaling right axis 2 takes in both of its curve's points, while the fixed left axis
    // keeps its maximum of 10.
    plot.setYAxisAutoScale(KesAxisId::right(2), true);
    plot.replot();
    const QwtInterval right = plot.yAxisInterval(KesAxisId::right(2));
    QVERIFY(right.contains(200) && right.contains(4000));
    QCOMPARE(plot.yAxisInterval(KesAxisId::left()).maxValue(), 10.0);
}

void tst_GraphWidget::zoomerModeFollowsTheModifiersControlWinning_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("mode");
    // Shift limits zooming to time, Control to values, and with both held Control decides.
    QTest::newRow("plain") << int(Qt::NoModifier) << int(KesZoomer::Both);
    QTest::newRow("shift: time only") << int(Qt::ShiftModifier) << int(KesZoomer::TimeOnly);
    QTest::newRow("control: values only") << int(Qt::ControlModifier) << int(KesZoomer::ValuesOnly);
    QTest::newRow("both: control wins")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << int(KesZoomer::ValuesOnly);
}

void tst_GraphWidget::zoomerModeFollowsTheModifiersControlWinning()
{
    QFETCH(int, modifiers);
    QFETCH(int, mode);
    Rig rig;
    rig.graph->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.graph.get()));
    QWidget *canvas = rig.graph->plot()->canvas();
    // The mode is read between press and release, after the zoomer has seen the press modifiers.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), QPoint(50, 50));
    QCOMPARE(rig.graph->zoomer(0)->zoomMode(), mode);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), QPoint(50, 50));
}

namespace {
// Subclasses KesZoomer only to make the protected adjustedPoints callable from the test.
struct OpenZoomer : KesZoomer
{
    using KesZoomer::adjustedPoints;
    using KesZoomer::KesZoomer;
};
} // namespace

void tst_GraphWidget::zoomerAcceptsOnlyTwoPointSelections()
{
    KesPlot plot(true, true);
    OpenZoomer zoomer(plot.canvas());
    // Empty, one-point and three-point selections come back empty, and a two-point selection comes
    // back unchanged.
    QVERIFY(zoomer.adjustedPoints(QPolygon()).isEmpty());
    QVERIFY(zoomer.adjustedPoints(QPolygon(QVector<QPoint>{QPoint(1, 1)})).isEmpty());
    QVERIFY(zoomer.adjustedPoints(QPolygon(QVector<QPoint>{{1, 1}, {2, 2}, {3, 3}})).isEmpty());
    const QPolygon two(QVector<QPoint>{{1, 2}, {30, 40}});
    QCOMPARE(zoomer.adjustedPoints(two), two);
}

void tst_GraphWidget::legendDataCarriesColourSlotAxisVisibilityAndEmphasis()
{
    KesCurve curve(QStringLiteral("Present Position"));
    curve.setPen(QPen(Qt::cyan));
    curve.setIndex(4);
    curve.setAxisNumber(7);
    curve.setEmphasised(true);
    curve.setVisible(false);
    // The first legend entry carries the curve's settings under custom roles, even when the curve
    // is hidden.
    const QwtLegendData d = curve.legendData().first();
    QCOMPARE(d.value(KesCurve::ColorRole).value<QColor>(), QColor(Qt::cyan));
    QCOMPARE(d.value(KesCurve::IndexRole).toInt(), 4);
    QCOMPARE(d.value(KesCurve::AxisNumberRole).toInt(), 7);
    QCOMPARE(d.value(KesCurve::VisibleRole).toBool(), false);
    QCOMPARE(d.value(KesCurve::EmphasisedRole).toBool(), true);
    // The custom roles start just past QwtLegendData::UserRole, with ColorRole first.
    QCOMPARE(int(KesCurve::ColorRole), QwtLegendData::UserRole + 1);
}

// --- start -------------------------------------------------------------------------------------

void tst_GraphWidget::startStoresTheBlockOfTheGraphedItems_data()
{
    QTest::addColumn<bool>("withTick");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    // With the tick the block starts at 120; the later test shows the position at byte 6 of a
    // block from 126, that is at 132, so both rows end at 135.
    QTest::newRow("tick and position") << true << QStringList{"Present Position"} << 120 << 16;
    QTest::newRow("current to position")
        << false << QStringList{"Present Position", "Present Current"} << 126 << 10;
    // No block to read: speed mode keeps the refresh instead of asking for length 0 or less.
    QTest::newRow("no graphed item") << false << QStringList{"Goal Position"} << 0 << 0;
}

void tst_GraphWidget::startStoresTheBlockOfTheGraphedItems()
{
    QFETCH(bool, withTick);
    QFETCH(QStringList, items);
    QFETCH(int, address);
    QFETCH(int, length);
    // withTick picks the rig's tick setup, and hasRealtimeTick in the options must follow it.
    Rig rig(withTick);
    for (const QString &name : items)
        rig.addItem(name, 0);
    QSignalSpy started(rig.graph.get(), &GraphWidget::startGraph);
    // The start emits startGraph once, puts the widget in the running state and writes the block
    // address and length into the options.
    rig.connectAndStart();
    QCOMPARE(started.count(), 1);
    QVERIFY(rig.graph->isRunning());
    QCOMPARE(rig.options.graph.readAddress, address);
    QCOMPARE(rig.options.graph.readLength, length);
    QCOMPARE(rig.options.graph.hasRealtimeTick, withTick);
    // A running graph offers Stop on its start button and cannot be saved until it stops.
    QCOMPARE(button(*rig.graph, "startButton")->toolTip(), QStringLiteral("Stop"));
    QVERIFY(!button(*rig.graph, "saveButton")->isEnabled());
}

void tst_GraphWidget::itemsOnOneAxisShareOneZoomerAndJoinTheAxisTitle()
{
    Rig rig;
    rig.addItem("Present Position", 2);
    rig.addItem("Present Velocity", 2);
    rig.addItem("Present Current", 2);
    rig.connectAndStart();
    KesPlot *plot = rig.graph->plot();
    QCOMPARE(rig.graph->curveCount(), 3);
    // Items sharing an axis share one zoomer: only zoomer 0 is enabled, and each of the three
    // points at right axis 2.
    QVERIFY(rig.graph->zoomer(0)->isEnabled());
    QVERIFY(!rig.graph->zoomer(1)->isEnabled());
    QVERIFY(!rig.graph->zoomer(2)->isEnabled());
    for (int k = 0; k < 3; ++k)
        QVERIFY(rig.graph->zoomer(k)->yAxisId() == KesAxisId::right(2));
    QVERIFY(plot->isYAxisVisible(KesAxisId::right(2)));
    // Only axes that carry a curve are shown, so axis 1 stays hidden.
    QVERIFY(!plot->isYAxisVisible(KesAxisId::right(1)));
    // "Present Position, Present Velocity" is past 19 characters: the third only adds "..."
    QCOMPARE(plot->yAxisTitle(KesAxisId::right(2)).text(),
             QStringLiteral("Present Position, Present Velocity..."));
    // The tooltip lists every item on the axis under "Y-Axis 2", including the one the title cuts
    // off.
    QCOMPARE(plot->yAxisWidget(KesAxisId::right(2))->toolTip(),
             QStringLiteral("Y-Axis 2\nPresent Position\nPresent Velocity\nPresent Current"));
    QCOMPARE(rig.graph->curve(1)->axisNumber(), 2);
    // A right-axis curve keeps its number 2 and is attached to QwtPlot::yRight; rightAxisMap then
    // draws it with its own axis.
    QCOMPARE(rig.graph->curve(1)->yAxis(), int(QwtPlot::yRight));
}

void tst_GraphWidget::axisOutsideTheTenGoesToTheLeftAndAtMostTenCurvesAreMade()
{
    Rig rig(false);
    // Axis 12 and axis -1 lie outside 1 to 10, so both curves go to the left axis, number 0.
    rig.addItem("Present Position", 12);
    rig.addItem("Present Velocity", -1);
    // Fourteen items are added in all, yet only ten curves and ten entries are made.
    for (int i = 0; i < 12; ++i)
        rig.addItem("Present Current", 1);
    rig.connectAndStart();
    QCOMPARE(rig.graph->curveCount(), 10);
    QCOMPARE(rig.graph->entries().size(), 10);
    QCOMPARE(rig.graph->curve(0)->axisNumber(), 0);
    QCOMPARE(rig.graph->curve(1)->axisNumber(), 0);
    QCOMPARE(rig.graph->curve(0)->yAxis(), int(QwtPlot::yLeft));
}

void tst_GraphWidget::startWithoutModelDoesNothing()
{
    Rig rig;
    // Once the device is cleared there is no model, so clicking start neither runs nor emits
    // startGraph.
    rig.graph->clearDevice();
    QSignalSpy started(rig.graph.get(), &GraphWidget::startGraph);
    rig.graph->on_startButton_clicked();
    QVERIFY(!rig.graph->isRunning());
    QCOMPARE(started.count(), 0);
}

void tst_GraphWidget::startButtonFollowsTheConnection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<bool>("enabled");
    // State 1 enables start only for the servo; the bridge type and the controller model 400 leave
    // it disabled.
    QTest::newRow("servo") << "Kestrix2" << 2120 << true;
    QTest::newRow("bridge") << "Vantrel" << 2120 << false;
    QTest::newRow("controller board") << "Controller2" << 400 << false;
}

void tst_GraphWidget::startButtonFollowsTheConnection()
{
    QFETCH(QString, type);
    QFETCH(int, modelNumber);
    QFETCH(bool, enabled);
    Rig rig;
    rig.t.model.type = type;
    rig.device.modelNumber = quint16(modelNumber);
    QPushButton *start = button(*rig.graph, "startButton");
    QVERIFY(!start->isEnabled());
    rig.graph->onKesStateChanged(1);
    QCOMPARE(start->isEnabled(), enabled);
    // A failed connection disables the button again whatever the model.
    rig.graph->onKesConnectionFailed();
    QVERIFY(!start->isEnabled());
}

// --- sampling ----------------------------------------------------------------------------------

void tst_GraphWidget::realtimeTickGivesTheTimesAndAddsTheWrap()
{
    Rig rig;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    // Each reply carries a tick, an error byte of 0 and a position of 1000 plus its index.
    const QList<int> ticks{100, 150, 150, 32760, 5};
    for (int i = 0; i < ticks.size(); ++i)
        rig.reply(ticks[i], 0, 1000 + i);
    const kes::GraphDatas &s = rig.graph->samples();
    QCOMPARE(s.size(), 5);
    QList<qint64> times;
    for (const kes::GraphData &d : s)
        times << d.time;
    // the wrap adds maximum - previous + current
    QCOMPARE(times, (QList<qint64>{0, 50, 50, 32660, 32660 + 32767 - 32760 + 5}));
    // values[0] holds the tick and values[1] the position.
    QCOMPARE(s[1].values[0], 150);
    QCOMPARE(s[1].values[1], 1001);
    // the first curve plots value 1
    QCOMPARE(rig.graph->historyPoints(0).at(4), QPointF(32672, 1004));
}

void tst_GraphWidget::withoutTickTimesAreTransportTickDifferencesToTheFirst()
{
    Rig rig(false);
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    // In a 10-byte block from 126, byte 6 is the position's low byte, so the position reads 42.
    QByteArray block(10, '\0');
    block[6] = 42;
    for (qint64 tick : {5000, 5020, 5045})
        rig.graph->onGraphReadCompleted(0, 3, 126, 10, block, 0, tick);
    QCOMPARE(rig.graph->samples().size(), 3);
    QCOMPARE(rig.graph->samples()[0].time, 0);
    QCOMPARE(rig.graph->samples()[2].time, 45);
    QCOMPARE(rig.graph->historyPoints(0).last(), QPointF(45, 42));
    // a block short of the item reads 0
    rig.graph->onGraphReadCompleted(0, 3, 126, 2, QByteArray(2, '\x7f'), 0, 5060);
    QCOMPARE(rig.graph->historyPoints(0).last(), QPointF(60, 0));
}

void tst_GraphWidget::liveWindowAndRetentionTrimTheBuffers()
{
    Rig rig(false);
    rig.options.graph.interval = 1; // retention of 60000 time units
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    QByteArray block(10, '\0');
    // One sample every 500 from 0 to 70000 gives 141 samples.
    for (qint64 t = 0; t <= 70000; t += 500)
        rig.graph->onGraphReadCompleted(0, 3, 126, 10, block, 0, t);
    const QPolygonF &live = rig.graph->livePoints(0);
    // The live buffer keeps points with x at least 70000 - 10000.
    QCOMPARE(live.first().x(), 60000.0); // x >= time - 10000 kept
    QCOMPARE(live.last().x(), 70000.0);
    // The refresh timer trims to the retention: W = 10000, and the samples start at 10500 while
    // history starts at 10000.
    rig.graph->onRefreshTimer();
    // W = 70000 - 60000: the sample at W goes, the history point at W stays
    QCOMPARE(rig.graph->samples().first().time, 10500);
    QCOMPARE(rig.graph->historyPoints(0).first().x(), 10000.0);
    // running: the live window of `span` is shown
    const QwtInterval x = rig.graph->plot()->axisInterval(QwtPlot::xBottom);
    QCOMPARE(x.minValue(), 60000.0);
    QCOMPARE(x.maxValue(), 70000.0);
    // While running, the curve shows exactly the live points.
    QCOMPARE(rig.graph->curve(0)->dataSize(), size_t(live.size()));
    // stopped: the whole history
    rig.graph->on_startButton_clicked();
    QCOMPARE(rig.graph->curve(0)->dataSize(), size_t(rig.graph->historyPoints(0).size()));
    QCOMPARE(rig.graph->plot()->axisInterval(QwtPlot::xBottom).minValue(), 10500.0);
}

void tst_GraphWidget::timeAxisModeFollowsTheAxisMaximum_data()
{
    QTest::addColumn<qint64>("last");
    QTest::addColumn<int>("mode");
    // The last time picks the label mode: up to 1000 plain, above it seconds, above 60000 minutes,
    // above 3600000 hours.
    QTest::newRow("up to a second: plain") << qint64(1000) << 3;
    QTest::newRow("seconds") << qint64(1001) << 2;
    QTest::newRow("minutes") << qint64(60001) << 1;
    QTest::newRow("hours") << qint64(3600001) << 0;
}

void tst_GraphWidget::timeAxisModeFollowsTheAxisMaximum()
{
    QFETCH(qint64, last);
    QFETCH(int, mode);
    Rig rig(false);
    rig.options.graph.interval = 100;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    for (qint64 t : {qint64(0), last})
        rig.graph->onGraphReadCompleted(0, 3, 126, 10, QByteArray(10, '\0'), 0, t);
    // The mode is chosen on the refresh timer, not when the sample arrives.
    rig.graph->onRefreshTimer();
    QCOMPARE(rig.graph->timeDraw()->mode(), mode);
}

void tst_GraphWidget::failedGraphReadsAreToastedWithThePaddedId_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toast");
    // The ID 3 is padded to three digits; -3001 shows TIME OUT and any other failure ERROR.
    QTest::newRow("time-out") << -3001 << "[ID:003] TIME OUT";
    QTest::newRow("other failure") << -3002 << "[ID:003] ERROR";
}

void tst_GraphWidget::failedGraphReadsAreToastedWithThePaddedId()
{
    QFETCH(int, result);
    QFETCH(QString, toast);
    Rig rig;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    QSignalSpy toasts(rig.graph.get(), &GraphWidget::showMessage);
    rig.graph->onGraphReadCompleted(result, 3, 120, 0, QByteArray(), 0, 0);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().first().toString(), toast);
    // A failed read adds no sample.
    QVERIFY(rig.graph->samples().isEmpty());
    // refresh failures stay silent
    rig.graph->onUpdateCompleted(result, 3, 0, QByteArray(), 0, 0);
    QCOMPARE(toasts.count(), 1);
}

void tst_GraphWidget::hardwareAlertAsksForTheHardwareErrorStatus()
{
    Rig rig;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    QSignalSpy hw(rig.graph.get(), &GraphWidget::readHwErrorStatus);
    QSignalSpy status(rig.graph.get(), &GraphWidget::updateErrorStatus);
    // Error byte 0x80 asks once for the hardware error status and passes 0x80 as the first and 0
    // as the fourth argument of updateErrorStatus.
    rig.graph->onGraphReadCompleted(0, 3, 120, 16, QByteArray(16, '\0'), 0x80, 0);
    QCOMPARE(hw.count(), 1);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(0).toInt(), 0x80);
    QCOMPARE(status.first().at(3).toInt(), 0);
    QCOMPARE(rig.graph->samples().size(), 1); // the alert bit is no packet error
}

void tst_GraphWidget::packetErrorsAndOtherIdsAreIgnored_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("sampled");
    // Rows give protocol, model type, replying ID, error byte and whether a sample is taken.
    QTest::newRow("2.0 request error") << "2.0"
                                       << "Kestrix2" << 3 << 0x01 << false;
    // Under 2.0 only the alert bit 0x80 still lets the sample through.
    QTest::newRow("2.0 alert only") << "2.0"
                                    << "Kestrix2" << 3 << 0x80 << true;
    QTest::newRow("1.0 range error") << "1.0"
                                     << "Kestrix1" << 3 << 0x08 << false;
    // Under 1.0, 0x08 drops the sample while 0x20 does not.
    QTest::newRow("1.0 overload is no packet error") << "1.0"
                                                     << "Kestrix1" << 3 << 0x20 << true;
    // Under Modbus the error byte never drops a sample, even 0x7F.
    QTest::newRow("Modbus never") << "MODBUS"
                                  << "Kestrix2" << 3 << 0x7F << true;
    // Replies from an ID other than 3 are dropped unless the model is a bridge.
    QTest::newRow("another ID") << "2.0"
                                << "Kestrix2" << 4 << 0 << false;
    QTest::newRow("a bridge takes any ID") << "2.0"
                                           << "Vantrel" << 4 << 0 << true;
}

void tst_GraphWidget::packetErrorsAndOtherIdsAreIgnored()
{
    QFETCH(QString, protocol);
    QFETCH(QString, type);
    QFETCH(int, id);
    QFETCH(int, error);
    QFETCH(bool, sampled);
    Rig rig;
    rig.device.protocolVersion = kes::protocolOf(protocol);
    rig.t.model.type = type;
    rig.addItem("Present Position", 0);
    rig.graph->on_startButton_clicked();
    // The reply comes from the row's ID with its error byte, 16 zero bytes from 120 and tick 0.
    rig.graph->onGraphReadCompleted(0, uchar(id), 120, 16, QByteArray(16, '\0'), uchar(error), 0);
    QCOMPARE(rig.graph->samples().size(), sampled ? 1 : 0);
}

// --- window ------------------------------------------------------------------------------------

void tst_GraphWidget::closingHidesAndStopsTheRun()
{
    Rig rig;
    rig.addItem("Present Position", 0);
    rig.graph->show();
    rig.connectAndStart();
    QSignalSpy stopped(rig.graph.get(), &GraphWidget::stopGraph);
    // close returns false: the window hides instead, the run stops and stopGraph is emitted once.
    QVERIFY(!rig.graph->close());
    QVERIFY(rig.graph->isHidden());
    QVERIFY(!rig.graph->isRunning());
    QCOMPARE(stopped.count(), 1);
}

void tst_GraphWidget::disconnectionStopsTheRun()
{
    Rig rig;
    rig.addItem("Present Position", 0);
    rig.connectAndStart();
    // State 0 stops the run, disables start and leaves save enabled for the collected data.
    rig.graph->onKesStateChanged(0);
    QVERIFY(!rig.graph->isRunning());
    QVERIFY(!button(*rig.graph, "startButton")->isEnabled());
    QVERIFY(button(*rig.graph, "saveButton")->isEnabled());
}

void tst_GraphWidget::settingsKeepGeometryAndFolderInGroupGraph()
{
    QTemporaryDir dir;
    // Reads from a temporary INI file so nothing leaks into the real settings.
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    settings.beginGroup("graph");
    settings.setValue("dir", "/tmp/somewhere");
    settings.endGroup();
    Rig rig;
    // readSettings takes the folder from the "graph" group, and writeSettings stores the geometry
    // under graph/geometry.
    rig.graph->readSettings(settings, QRect(0, 0, 1920, 1080));
    QCOMPARE(rig.graph->lastDir(), QStringLiteral("/tmp/somewhere"));
    rig.graph->writeSettings(settings);
    QVERIFY(!settings.value("graph/geometry").toByteArray().isEmpty());
}

void tst_GraphWidget::captureProposesATimedNameInTheGraphFolderAndWritesTheCanvasBlack()
{
    Rig rig;
    rig.graph->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.graph.get()));
    const QString chosen = kes::appDataPath + QStringLiteral("/graph/picture.png");
    // FileAnswer answers the save dialog with the chosen path and records its title, folder,
    // proposed name and any warning.
    kestest::FileAnswer answer(chosen);
    rig.graph->capture();
    QCOMPARE(answer.dialogs, 1);
    QCOMPARE(answer.title, QStringLiteral("Save PNG File"));
    QCOMPARE(answer.folder, kes::appDataPath + QStringLiteral("/graph"));
    // The proposed name is eight digits, an underscore, six digits and .png.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}\\.png$"))
                .match(QFileInfo(answer.proposed).fileName())
                .hasMatch());
    // After saving, lastDir is the folder the file went to.
    QCOMPARE(rig.graph->lastDir(), kes::appDataPath + QStringLiteral("/graph"));
    QImage image(chosen);
    QVERIFY(!image.isNull());
    const QRect canvas = rig.graph->plot()->canvas()->geometry();
    // The margin is white, and the canvas is written black.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(canvas.left() + 5, canvas.bottom() - 5), QColor(Qt::black));
}

void tst_GraphWidget::captureThatCannotWriteNamesTheFile()
{
    Rig rig;
    QTemporaryDir dir;
    // a picture format nobody writes
    const QString target = dir.filePath("picture.unknownformat");
    kestest::FileAnswer answer(target);
    rig.graph->capture();
    // The warning names the failing path with native separators.
    QVERIFY2(answer.warning.contains(QDir::toNativeSeparators(target)), qPrintable(answer.warning));
}

void tst_GraphWidget::loggingWritesTheEntriesAndOneRowPerInterval()
{
    Rig rig;
    // With graph logging on, the start opens a log file and shows its path in brackets in the
    // title.
    rig.options.logging.graphUse = true;
    rig.options.logging.graphInterval = 60000; // rows are asked for by the test
    rig.addItem("Present Position", 2, QColor("#ff8000"));
    rig.connectAndStart();
    QVERIFY(rig.graph->windowTitle().startsWith(QLatin1String("Graph - Logging [")));
    // The path is everything after the first '[' with the closing ']' chopped off.
    const QString path = rig.graph->windowTitle().section('[', 1).chopped(1);
    QVERIFY(path.startsWith(kes::appDataPath + QStringLiteral("/graph/")));
    QVERIFY(path.endsWith(QLatin1String("_[3]B20_log.csv")));
    // Ticks 100 and 110 with positions 7 and 9 fall into the one interval that onLoggingTimer
    // writes.
    rig.reply(100, 0, 7);
    rig.reply(110, 0, 9);
    rig.graph->onLoggingTimer();
    rig.graph->on_startButton_clicked();
    // Stopping ends logging and gives back the plain title.
    QCOMPARE(rig.graph->windowTitle(), QStringLiteral("Graph"));
    // The file holds a header with the ID, the entry count, one line per entry with model number,
    // names, colour and axis, then the columns and the row: time 10, tick 110, last 9, min 7, max
    // 9, average 8.
    const QStringList expected{
        "Kestrix Graph,3",
        "ItemCount,2",
        "-1,2120,B20,Realtime Tick,#000000,0",
        "-1,2120,B20,Present Position,#ff8000,2",
        "Time[ms],Realtime Tick,Present Position,Present Position(min),Present Position(max),"
        "Present Position(avg)",
        "10,110,9,7,9,8"};
    // QTRY_COMPARE rereads the file until it matches or the wait times out.
    QTRY_COMPARE(
        [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly | QIODevice::Text);
            return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        }(),
        expected);
}

void tst_GraphWidget::loggerThatCannotOpenItsFileIsReportedAndNotClaimed()
{
    // a file where the graph folder should be
    QDir().mkpath(kes::appDataPath);
    // A plain file stands where the graph folder would be, so the log file cannot be created.
    QDir(kes::appDataPath + QStringLiteral("/graph")).removeRecursively();
    QFile blocker(kes::appDataPath + QStringLiteral("/graph"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Rig rig;
    rig.options.logging.graphUse = true;
    rig.addItem("Present Position", 0);
    QString warning;
    // Every modal widget passes through here; a message box has its text kept and is accepted so
    // the test does not block.
    ModalAnswerer answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    rig.connectAndStart();
    QTRY_VERIFY(!warning.isEmpty());
    QVERIFY2(warning.contains(QDir::toNativeSeparators(kes::appDataPath + "/graph/")),
             qPrintable(warning));
    // A failed logger leaves the title plain and the run going.
    QCOMPARE(rig.graph->windowTitle(), QStringLiteral("Graph"));
    QVERIFY(rig.graph->isRunning()); // the graph itself goes on
    // Removing the blocking file leaves the folder free for the tests that follow.
    QVERIFY(blocker.remove());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphWidget)
#include "tst_graphwidget.moc"
