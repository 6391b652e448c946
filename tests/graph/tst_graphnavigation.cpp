// Zooming and moving the graph's axes with the wheel, drags on the canvas and the scales, and
// the arrow keys, on a shown window so the scale maps are real.
#include "app/freshhome.h"
#include "graph/graphrig.h"
#include "graph/kesplot.h"
#include "graph/kesplotcanvas.h"
#include "graph/keszoomer.h"

#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a wheel event at a widget-local position, with the global position mapped from it, and
// delivers it synchronously, so its effect can be read as soon as this returns. The angle is in
// eighths of a degree, so 120 is one notch. The pixel delta stays null unless a test passes one.
void wheel(QWidget *target, QPoint pos, QPoint angle, Qt::KeyboardModifiers modifiers,
           QPoint pixel = QPoint())
{
    QWheelEvent e(QPointF(pos), QPointF(target->mapToGlobal(pos)), pixel, angle, Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

// Delivers a synchronous mouse event: button is the one whose state changes, and buttons is the
// set held after the event, so moves pass NoButton together with the held buttons.
void mouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                  modifiers);
    QCoreApplication::sendEvent(target, &e);
}

// Puts the left axis first and then each right axis in index order, giving rightAxisCount + 1
// entries; tests key their per-axis maps by this position.
QVector<KesAxisId> allYAxes()
{
    QVector<KesAxisId> axes{KesAxisId::left()};
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        axes << KesAxisId::right(j);
    return axes;
}

// A shown window with fixed scales: time 0..1000, left -10..10, right axis j 0..100(j+1).
struct Shown
{
    Rig rig{false};
    KesPlot *plot = nullptr;

    // Showing does not wait for the window to appear. Tests that read pixel maps wait for exposure
    // and call fixScales again, so the intervals they start from are the fixed ones.
    Shown()
    {
        rig.graph->resize(1000, 600);
        rig.graph->show();
        plot = rig.graph->plot();
        fixScales();
    }
    // Right axis j gets 0..100(j+1), so right(2) reads 0..300 and right(3) reads 0..400; the
    // replot brings the scale maps in line with the new intervals.
    void fixScales()
    {
        plot->setAxisScale(QwtPlot::xBottom, 0, 1000);
        plot->setYAxisScale(KesAxisId::left(), -10, 10);
        for (int j = 0; j < KesPlot::rightAxisCount; ++j)
            plot->setYAxisScale(KesAxisId::right(j), 0, 100 * (j + 1));
        plot->replot();
    }
    QWidget *canvas() const { return plot->canvas(); }
    QwtInterval time() const { return plot->axisInterval(QwtPlot::xBottom); }
};

// Relative tolerance of 1e-6 of |b|, with an absolute floor of 1e-6 when |b| is below 1: b = 1000
// allows 1e-3, and b = 0 allows 1e-6.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6 * qMax(1.0, qAbs(b));
}

} // namespace

class tst_GraphNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Registers the pointer type under this name so the meta-type system can carry it in queued
    // signals and spies.
    void initTestCase() { qRegisterMetaType<const kes::Item *>("const kes::Item*"); }
    void shiftWheelStepsTheLiveSpanWithinItsBounds_data();
    void shiftWheelStepsTheLiveSpanWithinItsBounds();
    void controlWheelZoomsEveryAxisAboutThePointer_data();
    void controlWheelZoomsEveryAxisAboutThePointer();
    void wheelOverAYAxisZoomsOnlyThatAxisAboutItsCentre();
    void dragOnAYAxisMovesOnlyThatAxis();
    void rightDragPansEveryAxisWithThePointer();
    void arrowKeysStepOnePercent_data();
    void arrowKeysStepOnePercent();
    void selectionZoomsAnAxisSharedByTwoCurvesOnce();
    void resetWithoutSamplesShowsTheInitialAxes();
    void aNewCanvasKeepsTheZoomersPickerAndWindowHandling();
};

// Each row lists Shift+wheel angles applied in order and the span in ms expected afterwards,
// starting from the widest span of 10000. Only a full upward 120 widens; 0 and 60 narrow like a
// downward turn. Twelve downward notches would go past 1000, but the span stops at 1000.
void tst_GraphNavigation::shiftWheelStepsTheLiveSpanWithinItsBounds_data()
{
    QTest::addColumn<QVector<int>>("angles");
    QTest::addColumn<qint64>("span");
    QTest::newRow("up at the widest keeps it") << QVector<int>{120} << qint64(10000);
    QTest::newRow("down narrows by a second") << QVector<int>{-120} << qint64(9000);
    QTest::newRow("no delta narrows") << QVector<int>{0} << qint64(9000);
    QTest::newRow("a small turn counts as none") << QVector<int>{60} << qint64(9000);
    QTest::newRow("down and up") << QVector<int>{-120, -120, 120} << qint64(9000);
    QTest::newRow("the narrowest keeps it") << QVector<int>(12, -120) << qint64(1000);
}

// Events go to the graph widget itself rather than to its canvas, on a window that is not shown.
void tst_GraphNavigation::shiftWheelStepsTheLiveSpanWithinItsBounds()
{
    QFETCH(QVector<int>, angles);
    QFETCH(qint64, span);
    Rig rig;
    for (int a : angles)
        wheel(rig.graph.get(), QPoint(100, 100), QPoint(0, a), Qt::ShiftModifier);
    QCOMPARE(rig.graph->span(), span);
    // a device with pixel deltas turns up as well
    wheel(rig.graph.get(), QPoint(100, 100), QPoint(), Qt::ShiftModifier, QPoint(0, 1));
    // The pixel delta widens by one second, capped at 10000: 9000 becomes 10000, and 1000 becomes
    // 2000.
    QCOMPARE(rig.graph->span(), qMin<qint64>(span + 1000, 10000));
    // no modifier: nothing changes
    const QwtInterval before = rig.graph->plot()->axisInterval(QwtPlot::xBottom);
    wheel(rig.graph.get(), QPoint(100, 100), QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(rig.graph->plot()->axisInterval(QwtPlot::xBottom), before);
}

// Width factors are relative to the current width: 0.9 takes 5 % off each end, and 1.1 adds 5 % to
// each end.
void tst_GraphNavigation::controlWheelZoomsEveryAxisAboutThePointer_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("widthFactor");
    QTest::newRow("up zooms in by 5 % at each end") << 120 << 0.9;
    QTest::newRow("down zooms out") << -120 << 1.1;
}

// The pointer sits at a quarter of the width and a third of the height of the canvas. For every y
// axis the test records its interval and the value under the pointer, and for time the value under
// the pointer. The wheel goes to the window, not the canvas. Worked example: with time 0..1000 and
// the pointer reading 250, a factor of 0.9 gives 250 - 225 = 25 to 250 + 675 = 925.
void tst_GraphNavigation::controlWheelZoomsEveryAxisAboutThePointer()
{
    QFETCH(int, angle);
    QFETCH(double, widthFactor);
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    s.fixScales();
    const QPoint inCanvas(s.canvas()->width() / 4, s.canvas()->height() / 3);
    const QPoint inWindow = s.canvas()->mapTo(s.rig.graph.get(), inCanvas);
    QMap<int, QwtInterval> before;
    QMap<int, double> at;
    const QVector<KesAxisId> axes = allYAxes();
    for (int i = 0; i < axes.size(); ++i) {
        before[i] = s.plot->yAxisInterval(axes[i]);
        at[i] = s.plot->yAxisMap(axes[i]).invTransform(inCanvas.y());
    }
    const QwtInterval time = s.time();
    const double t = s.plot->canvasMap(QwtPlot::xBottom).invTransform(inCanvas.x());

    wheel(s.rig.graph.get(), inWindow, QPoint(0, angle), Qt::ControlModifier);

    // the canvas may have moved with the new labels; the pointer has not
    const QPoint now = s.canvas()->mapFrom(s.rig.graph.get(), inWindow);
    for (int i = 0; i < axes.size(); ++i) {
        const QwtInterval after = s.plot->yAxisInterval(axes[i]);
        QVERIFY2(near(after.width(), before[i].width() * widthFactor),
                 qPrintable(QString::number(i)));
        // the value under the pointer stays under it, so axes without curves zoom too
        QVERIFY2(near(s.plot->yAxisMap(axes[i]).invTransform(now.y()), at[i]),
                 qPrintable(QString::number(i)));
    }
    QVERIFY(near(s.time().width(), time.width() * widthFactor));
    QVERIFY(near(s.plot->canvasMap(QwtPlot::xBottom).invTransform(now.x()), t));
}

// The right(2) axis is made visible and then refixed, so it starts at 0..300. The pointer position
// on the scale plays no part, because the zoom is about the centre 150. Up: width 270 gives
// 15..285. Down: 270 * 1.1 = 297 gives 1.5..298.5. The two steps therefore do not cancel.
void tst_GraphNavigation::wheelOverAYAxisZoomsOnlyThatAxisAboutItsCentre()
{
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    s.plot->setYAxisVisible(KesAxisId::right(2), true);
    s.fixScales();
    QwtScaleWidget *axis = s.plot->yAxisWidget(KesAxisId::right(2));
    wheel(axis, QPoint(5, 10), QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(s.plot->yAxisInterval(KesAxisId::right(2)), QwtInterval(15, 285));
    wheel(axis, QPoint(5, 10), QPoint(0, -120), Qt::NoModifier);
    QCOMPARE(s.plot->yAxisInterval(KesAxisId::right(2)), QwtInterval(1.5, 298.5));
    // Every other axis and the time axis must keep the intervals set by fixScales.
    QCOMPARE(s.plot->yAxisInterval(KesAxisId::right(1)), QwtInterval(0, 200));
    QCOMPARE(s.plot->yAxisInterval(KesAxisId::left()), QwtInterval(-10, 10));
    QCOMPARE(s.time(), QwtInterval(0, 1000));
}

void tst_GraphNavigation::dragOnAYAxisMovesOnlyThatAxis()
{
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    QwtScaleWidget *axis = s.plot->yAxisWidget(KesAxisId::left());
    // The map is taken after exposure and before the press. Screen y grows downward, so the value
    // at pixel 100 exceeds the value at 160, which makes moved positive.
    const QwtScaleMap map = s.plot->yAxisMap(KesAxisId::left());
    const double moved = map.invTransform(100) - map.invTransform(160);
    mouse(axis, QEvent::MouseButtonPress, QPoint(5, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(axis, QEvent::MouseMove, QPoint(5, 130), Qt::NoButton, Qt::LeftButton);
    mouse(axis, QEvent::MouseMove, QPoint(5, 160), Qt::NoButton, Qt::LeftButton);
    mouse(axis, QEvent::MouseButtonRelease, QPoint(5, 160), Qt::LeftButton, Qt::NoButton);
    // This move comes after the release with no button held, so it must not shift the axis any
    // further.
    mouse(axis, QEvent::MouseMove, QPoint(5, 300), Qt::NoButton, Qt::NoButton);
    const QwtInterval left = s.plot->yAxisInterval(KesAxisId::left());
    // the scale follows the pointer down: larger values come into view
    QVERIFY(near(left.minValue(), -10 + moved));
    QVERIFY(near(left.maxValue(), 10 + moved));
    // The drag must leave the other axes alone; right(0) is the sample checked.
    QCOMPARE(s.plot->yAxisInterval(KesAxisId::right(0)), QwtInterval(0, 100));
}

// The drag goes from (200,150) to (260,110) through an intermediate move. The values under the
// press point on the time axis and on right(5) are recorded, so they can be compared at the
// release point.
void tst_GraphNavigation::rightDragPansEveryAxisWithThePointer()
{
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    s.fixScales();
    const QPoint from(200, 150);
    const QPoint to(260, 110);
    const double t = s.plot->canvasMap(QwtPlot::xBottom).invTransform(from.x());
    const double v = s.plot->yAxisMap(KesAxisId::right(5)).invTransform(from.y());
    mouse(s.canvas(), QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    mouse(s.canvas(), QEvent::MouseMove, QPoint(230, 130), Qt::NoButton, Qt::RightButton);
    mouse(s.canvas(), QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    mouse(s.canvas(), QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    // what was under the pointer at the press is under it at the release
    QVERIFY(near(s.plot->canvasMap(QwtPlot::xBottom).invTransform(to.x()), t));
    QVERIFY(near(s.plot->yAxisMap(KesAxisId::right(5)).invTransform(to.y()), v));
    // Panning keeps the time width at 1000, so there is no zoom mixed in.
    QVERIFY(near(s.time().width(), 1000));
    // released: moving no longer pans
    const QwtInterval time = s.time();
    mouse(s.canvas(), QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    QCOMPARE(s.time(), time);
}

// Expected minima after one key press are 1 % of each width: time 1000 gives 10, left 20 gives
// 0.2, right(3) 400 gives 4. Left and Right move only time; Up and Down move only the y axes.
void tst_GraphNavigation::arrowKeysStepOnePercent_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("timeMin");
    QTest::addColumn<double>("leftMin");
    QTest::addColumn<double>("right3Min");
    QTest::newRow("left: earlier") << int(Qt::Key_Left) << -10.0 << -10.0 << 0.0;
    QTest::newRow("right: later") << int(Qt::Key_Right) << 10.0 << -10.0 << 0.0;
    QTest::newRow("up: larger values") << int(Qt::Key_Up) << 0.0 << -9.8 << 4.0;
    QTest::newRow("down: smaller values") << int(Qt::Key_Down) << 0.0 << -10.2 << -4.0;
}

void tst_GraphNavigation::arrowKeysStepOnePercent()
{
    QFETCH(int, key);
    QFETCH(double, timeMin);
    QFETCH(double, leftMin);
    QFETCH(double, right3Min);
    Shown s;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(s.canvas(), &press);
    // The canvas must accept the key. The intervals are then read after a replot.
    QVERIFY(press.isAccepted());
    s.plot->replot();
    QVERIFY(near(s.time().minValue(), timeMin));
    QVERIFY(near(s.plot->yAxisInterval(KesAxisId::left()).minValue(), leftMin));
    QVERIFY(near(s.plot->yAxisInterval(KesAxisId::right(3)).minValue(), right3Min));
}

// Both items are added with 3, and the axis checked is right(3). Eleven replies stop, in order, at
// the start button. Only zoomer 0 is enabled, so the selection is applied once: a second
// application would narrow right(3) again and fail the bounds checks.
void tst_GraphNavigation::selectionZoomsAnAxisSharedByTwoCurvesOnce()
{
    Rig rig;
    rig.addItem("Present Position", 3);
    rig.addItem("Present Current", 3);
    rig.graph->resize(1000, 600);
    rig.graph->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.graph.get()));
    rig.connectAndStart();
    for (int i = 0; i <= 10; ++i)
        rig.reply(100 + 10 * i, 0, i * 100);
    rig.graph->on_startButton_clicked();
    KesPlot *plot = rig.graph->plot();
    QVERIFY(rig.graph->zoomer(0)->isEnabled());
    QVERIFY(!rig.graph->zoomer(1)->isEnabled());
    QWidget *canvas = plot->canvas();
    const QPoint from(100, 100);
    const QPoint to(300, 250);
    const QwtScaleMap axis3 = plot->yAxisMap(KesAxisId::right(3));
    const QwtScaleMap time = plot->canvasMap(QwtPlot::xBottom);
    mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Pixel y grows downward, so the top of the selection (from.y) becomes the maximum and the
    // bottom (to.y) the minimum. The tolerance is 0.1 % of the scale's distance, measured on the
    // maps taken before the drag.
    const QwtInterval zoomed = plot->yAxisInterval(KesAxisId::right(3));
    QVERIFY2(qAbs(zoomed.maxValue() - axis3.invTransform(from.y())) < 1e-3 * axis3.sDist() &&
                 qAbs(zoomed.minValue() - axis3.invTransform(to.y())) < 1e-3 * axis3.sDist(),
             qPrintable(QStringLiteral("%1..%2").arg(zoomed.minValue()).arg(zoomed.maxValue())));
    const QwtInterval t = plot->axisInterval(QwtPlot::xBottom);
    QVERIFY(qAbs(t.minValue() - time.invTransform(from.x())) < 1e-3 * time.sDist());
    QVERIFY(qAbs(t.maxValue() - time.invTransform(to.x())) < 1e-3 * time.sDist());
}

// Starts from the fixed scales and zooms in first, so the reset has to override both. With no
// samples, time becomes 0..100 and every y axis goes back to autoscale at -10..10.
void tst_GraphNavigation::resetWithoutSamplesShowsTheInitialAxes()
{
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    s.rig.graph->zoomInAt(300, 300);
    s.rig.graph->resetZoom();
    QCOMPARE(s.time(), QwtInterval(0, 100));
    for (const KesAxisId &axis : allYAxes()) {
        QVERIFY(s.plot->yAxisAutoScale(axis));
        const QwtInterval iv = s.plot->yAxisInterval(axis);
        QVERIFY2(iv == QwtInterval(-10, 10), qPrintable(QStringLiteral("%1 %2: %3..%4")
                                                            .arg(axis.side)
                                                            .arg(axis.index)
                                                            .arg(iv.minValue())
                                                            .arg(iv.maxValue())));
    }
}

// On a display with GL the plot swaps its first canvas for a GL one when first shown; what the
// window set up on the first canvas must work the same on the new one.
void tst_GraphNavigation::aNewCanvasKeepsTheZoomersPickerAndWindowHandling()
{
    Shown s;
    QVERIFY(QTest::qWaitForWindowExposed(s.rig.graph.get()));
    // A QPointer is used so that the old canvas's destruction by replaceCanvas shows up as isNull.
    QPointer<QWidget> old = s.canvas();
    QwtPlotPicker *picker = nullptr;
    // Takes a direct child picker of the old canvas that is not one of the zoomers; the loop keeps
    // the last such child it finds.
    for (auto *p : old->findChildren<QwtPlotPicker *>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<KesZoomer *>(p))
            picker = p;
    QVERIFY(picker);
    auto *now = new KesPlotCanvas;
    s.plot->replaceCanvas(now);
    QVERIFY(old.isNull());
    QCOMPARE(s.canvas(), now);
    QVERIFY(now->isVisible());
    QCOMPARE(now->cursor().shape(), Qt::ArrowCursor);
    // Every zoomer slot, up to maxCurves, must now point at the new canvas, as must the picker.
    for (int k = 0; k < GraphWidget::maxCurves; ++k)
        QCOMPARE(s.rig.graph->zoomer(k)->canvas(), now);
    QCOMPARE(picker->canvas(), now);
    QVERIFY(!s.plot->isOpenGL());
    // Refixed so the pan and zoom checks below start from known scales on the new canvas.
    s.fixScales();

    // the pointer entering and leaving the canvas is still reported
    QSignalSpy entered(s.plot, &KesPlot::canvasEntered);
    // Enter is sent straight to the new canvas; the plot must report it exactly once and count the
    // pointer as inside.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(now, &enter);
    QCOMPARE(entered.count(), 1);
    QVERIFY(s.plot->isInside());

    // the picker follows the pointer
    QSignalSpy moved(picker, QOverload<const QPoint &>::of(&QwtPicker::moved));
    mouse(now, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    QVERIFY(!moved.isEmpty());

    // the window's own handling: a right drag pans
    const double t = s.plot->canvasMap(QwtPlot::xBottom).invTransform(200);
    mouse(now, QEvent::MouseButtonPress, QPoint(200, 150), Qt::RightButton, Qt::RightButton);
    mouse(now, QEvent::MouseMove, QPoint(260, 110), Qt::NoButton, Qt::RightButton);
    mouse(now, QEvent::MouseButtonRelease, QPoint(260, 110), Qt::RightButton, Qt::NoButton);
    QVERIFY(near(s.plot->canvasMap(QwtPlot::xBottom).invTransform(260), t));

    // the zoomer: a left drag zooms the time axis to the selection
    s.fixScales();
    const QwtScaleMap time = s.plot->canvasMap(QwtPlot::xBottom);
    const QPoint from(100, 100);
    const QPoint to(300, 250);
    mouse(now, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(now, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::LeftButton);
    mouse(now, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(now, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const QwtInterval zoomed = s.time();
    QVERIFY(qAbs(zoomed.minValue() - time.invTransform(from.x())) < 1e-3 * time.sDist());
    QVERIFY(qAbs(zoomed.maxValue() - time.invTransform(to.x())) < 1e-3 * time.sDist());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphNavigation)
#include "tst_graphnavigation.moc"
