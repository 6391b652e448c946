// The stopped graph's read-outs and legend: the table at the nearest sample, the pinned
// reference with its differences, where the table opens, and the legend's hover and click.
#include "app/freshhome.h"
#include "graph/graphrig.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "graph/keszoomer.h"

#include <qwt_plot_legenditem.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Delivers a synchronous mouse event: button is the one whose state changes, and buttons is the
// set held after the event.
void mouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                  modifiers);
    QCoreApplication::sendEvent(target, &e);
}

// Three samples at 0, 10 and 30 ms with positions 5, 15 and 8, on a shown and stopped window
// whose time axis is laid so that the canvas pixel x reads time x.
struct Stopped
{
    Rig rig;
    KesPlot *plot = nullptr;

    // samples must lie between 0 and 3, the length of the arrays below. Position is added with 0
    // and yellow, Current with 2 and cyan. Ticks 100, 110 and 130 become the times 0, 10 and 30
    // ms, and the start button press after the replies stops the run.
    explicit Stopped(int samples = 3)
    {
        rig.addItem("Present Position", 0, QColor("#ffff00"));
        rig.addItem("Present Current", 2, QColor("#00ffff"));
        rig.graph->resize(1000, 600);
        rig.graph->show();
        plot = rig.graph->plot();
        rig.connectAndStart();
        const int ticks[] = {100, 110, 130};
        const int positions[] = {5, 15, 8};
        for (int i = 0; i < samples; ++i)
            rig.reply(ticks[i], 0, positions[i]);
        rig.graph->on_startButton_clicked();
    }
    // Sets the time axis to the canvas map's own pixel range, so one pixel reads one ms (pixels
    // 0..980 read 0..980 ms). An Enter event then marks the pointer as inside. Returns false if
    // exposure or entering fails, which tests check before going on.
    bool layOut()
    {
        if (!QTest::qWaitForWindowExposed(rig.graph.get()))
            return false;
        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        plot->setAxisScale(QwtPlot::xBottom, map.p1(), map.p2());
        plot->replot();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(plot->canvas(), &enter);
        return plot->isInside();
    }
    // canvas pixel of a time
    int at(double time) const { return qRound(plot->canvasMap(QwtPlot::xBottom).transform(time)); }
    // A hidden label yields an empty string, so tests check isEmpty for "no read-out".
    QString readout() const
    {
        QwtPlotMarker *label = rig.graph->pickerLabel();
        return label->isVisible() ? label->label().text() : QString();
    }
    // Takes the first legend item on the plot; value(0) yields nullptr when there is none.
    QwtPlotLegendItem *legend() const
    {
        return static_cast<QwtPlotLegendItem *>(
            plot->itemList(QwtPlotItem::Rtti_PlotLegend).value(0));
    }
    // Returns an empty rect while the slot's curve has no legend geometry, so tests poll until it
    // is non-empty.
    QRect legendRect(int slot) const
    {
        return legend()->legendGeometries(rig.graph->curve(slot)).value(0);
    }
};

// Expected HTML for one table row. The third cell is added only for a non-null difference, so
// QString() leaves it out while an empty string would add "()".
QString row(const QString &color, const QString &name, const QString &value,
            const QString &difference = QString())
{
    QString r = QStringLiteral("<tr><td align='left'><span style='color:%1;'>%2</span></td>"
                               "<td align='right'><span style='color:white;'>%3</span></td>")
                    .arg(color, name, value);
    if (!difference.isNull())
        r += QStringLiteral("<td align='left'><span style='color:white;'>(%1)</span></td>")
                 .arg(difference);
    return r + QStringLiteral("</tr>");
}

} // namespace

class tst_GraphReadout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<const kes::Item *>("const kes::Item*"); }
    void noReadoutWhileRunningOrWithFewerThanTwoSamples();
    void readoutListsEveryCurveAtTheNearestSampleWithoutTheTick();
    void nearestSampleTakesTheLaterOneOnATie_data();
    void nearestSampleTakesTheLaterOneOnATie();
    void pointerOutsideTheSamplesHidesTheReadout_data();
    void pointerOutsideTheSamplesHidesTheReadout();
    void pinnedReferenceAddsSignedDifferences_data();
    void pinnedReferenceAddsSignedDifferences();
    void altClickLeftOfTheSamplesPinsTheFirstAndRightClickUnpins();
    void readoutOpensAwayFromTheEdges_data();
    void readoutOpensAwayFromTheEdges();
    void legendHoverEmphasisesOneCurveAndLeavingRestoresAll();
    void legendClickTogglesTheCurveAndTheChoiceSurvivesAStart();
};

void tst_GraphReadout::noReadoutWhileRunningOrWithFewerThanTwoSamples()
{
    // A single sample is below the two-sample minimum, so no read-out appears even with the picker
    // on it.
    Stopped one(1);
    QVERIFY(one.layOut());
    one.rig.graph->onPickerMoved(QPoint(one.at(0), 100));
    QVERIFY(one.readout().isEmpty());

    Stopped s;
    QVERIFY(s.layOut());
    // Pressing start again runs the graph, which disables the picker and suppresses the read-out.
    s.rig.graph->on_startButton_clicked();
    QVERIFY(!s.rig.graph->isPickerEnabled());
    s.rig.graph->onPickerMoved(QPoint(s.at(10), 100));
    QVERIFY(s.readout().isEmpty());
}

void tst_GraphReadout::readoutListsEveryCurveAtTheNearestSampleWithoutTheTick()
{
    Stopped s;
    QVERIFY(s.layOut());
    QVERIFY(s.rig.graph->isPickerEnabled());
    // The pointer at time 11 snaps to the sample at 10: Time 10, Position 15, Current 0. There is
    // no tick row, and the marker sits at x = 10, not 11.
    s.rig.graph->onPickerMoved(QPoint(s.at(11), 300));
    QCOMPARE(s.readout(),
             QStringLiteral("<html><head><style type='text/css'>table { "
                            "background-color:rgba(0,0,0, 0.7); }</style></head><body><table>") +
                 row("white", "Time [ms]", "10") + row("#ffff00", "Present Position", "15") +
                 row("#00ffff", "Present Current", "0") + QStringLiteral("</table></body></html>"));
    QCOMPARE(s.rig.graph->pickerLabel()->xValue(), 10.0);
}

// On a tie the later sample wins: 5 lies midway between 0 and 10 and shows 15; 20 lies midway
// between 10 and 30 and shows 8.
void tst_GraphReadout::nearestSampleTakesTheLaterOneOnATie_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first") << 0 << "5";
    QTest::newRow("nearer the first") << 4 << "5";
    QTest::newRow("halfway: the later") << 5 << "15";
    QTest::newRow("nearer the second") << 19 << "15";
    QTest::newRow("halfway again") << 20 << "8";
    QTest::newRow("the last") << 30 << "8";
}

void tst_GraphReadout::nearestSampleTakesTheLaterOneOnATie()
{
    QFETCH(int, time);
    QFETCH(QString, shown);
    Stopped s;
    QVERIFY(s.layOut());
    s.rig.graph->onPickerMoved(QPoint(s.at(time), 300));
    QVERIFY2(s.readout().contains(row("#ffff00", "Present Position", shown)),
             qPrintable(s.readout()));
}

void tst_GraphReadout::pointerOutsideTheSamplesHidesTheReadout_data()
{
    QTest::addColumn<int>("time");
    QTest::newRow("left of the first") << -1;
    QTest::newRow("right of the last") << 31;
}

void tst_GraphReadout::pointerOutsideTheSamplesHidesTheReadout()
{
    QFETCH(int, time);
    Stopped s;
    QVERIFY(s.layOut());
    s.rig.graph->onPickerMoved(QPoint(s.at(10), 300));
    QVERIFY(!s.readout().isEmpty());
    // the second move inside the 50 ms lands with the delay timer
    s.rig.graph->onPickerMoved(QPoint(s.at(time), 300));
    QTRY_VERIFY(s.readout().isEmpty());
}

// Differences are taken as the pointer's sample minus the reference's sample. For example,
// reference 10 (position 15) and pointer 30 (position 8) give time +20 and value 8 - 15 = -7. Zero
// is shown without a sign.
void tst_GraphReadout::pinnedReferenceAddsSignedDifferences_data()
{
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QString>("timeDifference");
    QTest::addColumn<QString>("valueDifference");
    QTest::newRow("equal: no sign") << 10 << 10 << "0"
                                    << "0";
    QTest::newRow("larger: plus") << 0 << 10 << "+10"
                                  << "+10";
    QTest::newRow("smaller: minus") << 10 << 0 << "-10"
                                    << "-10";
    QTest::newRow("later, smaller value") << 10 << 30 << "+20"
                                          << "-7";
}

void tst_GraphReadout::pinnedReferenceAddsSignedDifferences()
{
    QFETCH(int, reference);
    QFETCH(int, pointer);
    QFETCH(QString, timeDifference);
    QFETCH(QString, valueDifference);
    Stopped s;
    QVERIFY(s.layOut());
    // An Alt+left press and release on a sample pins it as the reference instead of starting a
    // zoom selection.
    mouse(s.plot->canvas(), QEvent::MouseButtonPress, QPoint(s.at(reference), 300), Qt::LeftButton,
          Qt::LeftButton, Qt::AltModifier);
    mouse(s.plot->canvas(), QEvent::MouseButtonRelease, QPoint(s.at(reference), 300),
          Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    QVERIFY(s.rig.graph->referenceLabel()->isVisible());
    s.rig.graph->onPickerMoved(QPoint(s.at(pointer), 300));
    const QString text = s.readout();
    // The time difference must close the Time row, directly before the yellow Position row begins.
    QVERIFY2(text.contains(QStringLiteral("<td align='left'><span style='color:white;'>(%1)</span>"
                                          "</td></tr><tr><td align='left'><span "
                                          "style='color:#ffff00;'>")
                               .arg(timeDifference)),
             qPrintable(text));
    // The value shown is looked up from the samples at the pointer's index: time 0 is index 0, 10
    // is index 1, and anything else here (30) is index 2.
    QVERIFY2(text.contains(QStringLiteral("Present Position</span></td><td align='right'><span "
                                          "style='color:white;'>%1</span></td><td "
                                          "align='left'><span style='color:white;'>(%2)</span>")
                               .arg(s.rig.graph->samples()[pointer == 0    ? 0
                                                           : pointer == 10 ? 1
                                                                           : 2]
                                        .values[1])
                               .arg(valueDifference)),
             qPrintable(text));
    // the press pinned and did not zoom
    QCOMPARE(s.rig.graph->zoomer(0)->zoomRectIndex(), 0u);
}

// Time 40 lies past the last sample at 30, so that press pins nothing. Time -2 lies before the
// first sample, so it pins the first sample. The pinned label draws its cells with 0.8 alpha
// (yellow becomes 255, 255, 0), pads them with &nbsp; and leaves out any tick row.
void tst_GraphReadout::altClickLeftOfTheSamplesPinsTheFirstAndRightClickUnpins()
{
    Stopped s;
    QVERIFY(s.layOut());
    QWidget *canvas = s.plot->canvas();
    // right of the last sample nothing is pinned
    mouse(canvas, QEvent::MouseButtonPress, QPoint(s.at(40), 300), Qt::LeftButton, Qt::LeftButton,
          Qt::AltModifier);
    QVERIFY(!s.rig.graph->referenceLabel()->isVisible());
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(s.at(40), 300), Qt::LeftButton, Qt::NoButton,
          Qt::AltModifier);

    mouse(canvas, QEvent::MouseButtonPress, QPoint(s.at(-2), 300), Qt::LeftButton, Qt::LeftButton,
          Qt::AltModifier);
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(s.at(-2), 300), Qt::LeftButton, Qt::NoButton,
          Qt::AltModifier);
    QwtPlotMarker *reference = s.rig.graph->referenceLabel();
    QVERIFY(reference->isVisible());
    QCOMPARE(reference->xValue(), 0.0);
    const QString text = reference->label().text();
    QVERIFY2(text.contains("&nbsp;Time [ms]</span></td><td align='right'><span "
                           "style='color:rgba(255, 255, 255, 0.8);'>0&nbsp;</span>"),
             qPrintable(text));
    QVERIFY2(text.contains("<span style='color:rgba(255, 255, 0, 0.8);'>&nbsp;Present "
                           "Position</span></td><td align='right'><span style='color:rgba(255, "
                           "255, 255, 0.8);'>5&nbsp;</span>"),
             qPrintable(text));
    QVERIFY(!text.contains("Realtime Tick"));

    // A right press hides the reference already at the press, before the release.
    mouse(canvas, QEvent::MouseButtonPress, QPoint(s.at(10), 300), Qt::RightButton, Qt::RightButton,
          Qt::AltModifier);
    QVERIFY(!reference->isVisible());
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(s.at(10), 300), Qt::RightButton, Qt::NoButton,
          Qt::AltModifier);
}

// A label in the middle opens right and up; near the right edge it opens to the left; near the top
// it opens below.
void tst_GraphReadout::readoutOpensAwayFromTheEdges_data()
{
    QTest::addColumn<bool>("nearRight");
    QTest::addColumn<bool>("nearTop");
    QTest::addColumn<int>("alignment");
    QTest::newRow("middle: right and up") << false << false << int(Qt::AlignRight | Qt::AlignTop);
    QTest::newRow("right edge: left") << true << false << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("top edge: below") << false << true << int(Qt::AlignRight | Qt::AlignBottom);
}

void tst_GraphReadout::readoutOpensAwayFromTheEdges()
{
    QFETCH(bool, nearRight);
    QFETCH(bool, nearTop);
    QFETCH(int, alignment);
    Stopped s;
    QVERIFY(s.layOut());
    // put the samples under the right edge by showing a window of time that ends there
    if (nearRight) {
        const QwtScaleMap map = s.plot->canvasMap(QwtPlot::xBottom);
        // Keeps one pixel per ms but makes the axis end at 35: the minimum is 35 minus the pixel
        // width. Sample 10 then sits about 25 pixels from the right edge.
        s.plot->setAxisScale(QwtPlot::xBottom, 30 - (map.p2() - map.p1()) + 5, 35);
        s.plot->replot();
    }
    // y = 5 puts the pointer near the top; y = 400 keeps it away from the top.
    s.rig.graph->onPickerMoved(QPoint(s.at(10), nearTop ? 5 : 400));
    QVERIFY(!s.readout().isEmpty());
    QCOMPARE(int(s.rig.graph->pickerLabel()->labelAlignment()), alignment);
}

void tst_GraphReadout::legendHoverEmphasisesOneCurveAndLeavingRestoresAll()
{
    Stopped s;
    QVERIFY(s.layOut());
    QTRY_VERIFY(!s.legendRect(1).isEmpty());
    QWidget *canvas = s.plot->canvas();
    // Hovering over Current's legend entry emphasises that curve: others drop to alpha 50 and it
    // stays at 255. Its axis, right(2), keeps black text while the left axis turns light gray.
    mouse(canvas, QEvent::MouseMove, s.legendRect(1).center(), Qt::NoButton, Qt::NoButton);
    KesCurve *first = s.rig.graph->curve(0);
    KesCurve *second = s.rig.graph->curve(1);
    QVERIFY(second->isEmphasised());
    QVERIFY(!first->isEmphasised());
    QCOMPARE(first->pen().color().alpha(), 50);
    QCOMPARE(second->pen().color().alpha(), 255);
    QCOMPARE(s.plot->yAxisWidget(KesAxisId::right(2))->palette().color(QPalette::WindowText),
             QColor(Qt::black));
    QCOMPARE(s.plot->yAxisWidget(KesAxisId::left())->palette().color(QPalette::WindowText),
             QColor(Qt::lightGray));
    // no read-out over the legend
    s.rig.graph->onPickerMoved(s.legendRect(1).center());
    QVERIFY(s.readout().isEmpty());

    // Moving back onto the plot area at time 10 clears the emphasis and restores full alpha and
    // black axis text.
    mouse(canvas, QEvent::MouseMove, QPoint(s.at(10), 400), Qt::NoButton, Qt::NoButton);
    QVERIFY(!second->isEmphasised());
    QCOMPARE(first->pen().color().alpha(), 255);
    QCOMPARE(s.plot->yAxisWidget(KesAxisId::left())->palette().color(QPalette::WindowText),
             QColor(Qt::black));
}

void tst_GraphReadout::legendClickTogglesTheCurveAndTheChoiceSurvivesAStart()
{
    Stopped s;
    QVERIFY(s.layOut());
    QTRY_VERIFY(!s.legendRect(0).isEmpty());
    QWidget *canvas = s.plot->canvas();
    const QwtInterval time = s.plot->axisInterval(QwtPlot::xBottom);
    const QPoint entry = s.legendRect(0).center();
    // The press and release land on the same legend entry, with a move away in between, and this
    // still counts as a click. It hides curve 0 and clears the flag of entries()[1]. The time
    // interval recorded before the press must be unchanged, so the drag did not zoom.
    mouse(canvas, QEvent::MouseButtonPress, entry, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, entry + QPoint(-40, 40), Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, entry, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!s.rig.graph->curve(0)->isVisible());
    QVERIFY(!s.rig.graph->entries()[1].flag);
    // the click did not zoom
    QCOMPARE(s.plot->axisInterval(QwtPlot::xBottom), time);

    // Running again keeps curve 0 hidden and curve 1 shown. Stopping again lays the legend out
    // anew, so the test polls for a geometry before clicking to show curve 0.
    s.rig.graph->on_startButton_clicked();
    QVERIFY(!s.rig.graph->curve(0)->isVisible());
    QVERIFY(s.rig.graph->curve(1)->isVisible());
    s.rig.graph->on_startButton_clicked();
    QTRY_VERIFY(!s.legendRect(0).isEmpty());
    mouse(canvas, QEvent::MouseButtonPress, s.legendRect(0).center(), Qt::LeftButton,
          Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, s.legendRect(0).center(), Qt::LeftButton,
          Qt::NoButton);
    QVERIFY(s.rig.graph->curve(0)->isVisible());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_GraphReadout)
#include "tst_graphreadout.moc"
