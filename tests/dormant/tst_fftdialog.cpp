/*
 * Exercises the FFT dialog through its public plot, curve and marker accessors and through
 * synthetic Qt events. A spectrum goes in through display(), which fits both axes to it. Pointer
 * positions go in through onPickerMoved() as canvas pixels, and their nearest point drives a line
 * marker and an HTML label marker, updated at a throttled rate. Wheel and drag events on the
 * magnitude axis widget rescale only that axis, setItems and the combo box decide when the update
 * signal asks for a new spectrum, and the capture button writes the plot through a file-name asker
 * that the tests replace.
 */
#include "app/freshhome.h"
#include "devmodel/constants.h"
#include "dormant/fftdialog.h"
#include "graph/kesplot.h"
#include "support/fileanswer.h"
#include "support/modalanswerer.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using kestest::FileAnswer;
using kestest::ModalAnswerer;

// The FFT dialog: the scales it fits to a spectrum, the nearest-point read-out that follows the
// pointer, zoom and drag over the magnitude axis, the item list and its requests, and capture.
namespace {

using Points = QVector<QPointF>;

// 8000 points from bin 2 to bin 8001 at 1000 samples per second, as the worker sends them,
// with a peak of 2.0 at the 50 Hz bin.
Points workerSpectrum()
{
    Points points;
    for (int k = 2; k <= 8001; ++k)
        points.append(QPointF(k * 1000.0 / 65536.0, k == 3277 ? 2.0 : 0.1));
    return points;
}

// The interval of the axis's current scale division is what the dialog sets and what every scale
// check compares.
QwtInterval scale(const KesPlot *plot, int axis)
{
    return plot->axisScaleDiv(axis).interval();
}

// The tolerance is 1e-9 of b once |b| exceeds 1 and an absolute 1e-9 below that, so b = 100 allows
// 1e-7 and b = 0.001 allows 1e-9.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// The event is sent synchronously to the target. Angle deltas are in eighths of a degree, so 120
// is one standard wheel notch, and a null pixel delta leaves only the angle delta for the
// receiver.
void wheel(QWidget *target, QPoint pos, QPoint angle, QPoint pixel = QPoint())
{
    QWheelEvent e(QPointF(pos), QPointF(target->mapToGlobal(pos)), pixel, angle, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

void mouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // A move reports no changed button but still carries the held buttons, which is how a drag
    // reaches the receiver.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

// The dialog is shown and exposed so that its canvas has real geometry, because the canvas maps
// used by pixelOf only match on-screen pixels after layout.
struct Shown
{
    FftDialog dialog;
    Shown()
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    QWidget *canvas() const { return dialog.plot()->canvas(); }
    // The plot reports isInside only after an Enter event on its canvas, and the pointer tests
    // need that before they move the pointer.
    void enterCanvas()
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(canvas(), &enter);
    }
    // Data coordinates are converted to a canvas pixel through the plot's current x and y maps and
    // rounded. After any rescale the plot must be replotted before the pixels match.
    QPoint pixelOf(double frequency, double magnitude) const
    {
        return QPoint(qRound(dialog.plot()->canvasMap(QwtPlot::xBottom).transform(frequency)),
                      qRound(dialog.plot()->canvasMap(QwtPlot::yLeft).transform(magnitude)));
    }
};

} // namespace

class tst_FftDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsHiddenWithDefaultScalesAndTheFormsTools();
    void displayFitsTheAxesToTheSpectrum_data();
    void displayFitsTheAxesToTheSpectrum();
    void anEmptySpectrumChangesNothing();
    void resetFitsTheSpectrumAgainOrRestoresTheDefaults();
    void logarithmicFrequencyAxisOnlyWhenAskedFor();
    void nearestPointPrefersTheLaterOfTwoEquallyNear_data();
    void nearestPointPrefersTheLaterOfTwoEquallyNear();
    void pointerShowsTheNearestPointsFrequencyAndMagnitude();
    void markersFollowThePointerAtMostEveryDelayAndEndOnTheLastPosition();
    void pointerOutsideTheSpectrumOrLeavingTheCanvasHidesTheMarkers();
    void labelTurnsLeftAtTheRightEdgeAndDownAtTheTop_data();
    void labelTurnsLeftAtTheRightEdgeAndDownAtTheTop();
    void wheelOverTheMagnitudeAxisZoomsItByFivePercentAtEachEnd_data();
    void wheelOverTheMagnitudeAxisZoomsItByFivePercentAtEachEnd();
    void dragOverTheMagnitudeAxisShiftsItWithThePointer();
    void setItemsAsksForASpectrumOnlyWhenTheChosenItemIsGone_data();
    void setItemsAsksForASpectrumOnlyWhenTheChosenItemIsGone();
    void choosingAnotherItemAsksOnce();
    void closingOnlyHides();
    void captureProposesATimedNameInTheFftFolderAndThenTheLastFolder();
    void captureThatCannotWriteWarnsAndKeepsTheOldFile();
};

// The dialog starts hidden with no item chosen (index -1), a frequency axis of 0.001..100, a
// magnitude axis of 0..1, and a green 2-pixel solid curve.
void tst_FftDialog::startsHiddenWithDefaultScalesAndTheFormsTools()
{
    FftDialog dialog;
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("FFT"));
    QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog.findChild<QPushButton *>("resetButton")->toolTip(),
             QStringLiteral("Reset Zoom"));
    QCOMPARE(dialog.findChild<QPushButton *>("captureButton")->toolTip(),
             QStringLiteral("Capture"));
    QCOMPARE(dialog.currentIndex(), -1);
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).minValue(), 0.001));
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).maxValue(), 100.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 1.0));
    QCOMPARE(dialog.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Frequency [Hz]"));
    // offscreen there is no GL context: the plot draws on the raster canvas
    QVERIFY(!dialog.plot()->isOpenGL());
    QCOMPARE(dialog.curve()->pen(), QPen(Qt::green, 2, Qt::SolidLine));
}

// The x axis spans the first to the last point, and the y axis runs from 0 to 1.05 times the peak:
// 2.0 gives 2.1. An all-zero spectrum falls back to 0.001 so the magnitude axis still has a span.
void tst_FftDialog::displayFitsTheAxesToTheSpectrum_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMax");
    const Points spectrum = workerSpectrum();
    QTest::newRow("worker's 8000 points, peak 2.0")
        << spectrum << spectrum.first().x() << spectrum.last().x() << 2.1;
    QTest::newRow("all magnitudes 0")
        << Points{{1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}} << 1.0 << 3.0 << 0.001;
}

void tst_FftDialog::displayFitsTheAxesToTheSpectrum()
{
    QFETCH(Points, points);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMax);
    FftDialog dialog;
    dialog.display(points);
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).minValue(), xMin));
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).maxValue(), xMax));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft).minValue(), 0.0);
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).maxValue(), yMax));
    QCOMPARE(int(dialog.curve()->dataSize()), points.size());
}

void tst_FftDialog::anEmptySpectrumChangesNothing()
{
    FftDialog dialog;
    dialog.display(Points{{1.0, 1.0}, {2.0, 3.0}});
    dialog.display(Points());
    QCOMPARE(int(dialog.curve()->dataSize()), 2);
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).maxValue(), 3.15));
}

// Reset with no spectrum restores the default scales. Once a spectrum is shown, reset fits it
// again: 10..20 on x and 2.0 × 1.05 = 2.1 on y.
void tst_FftDialog::resetFitsTheSpectrumAgainOrRestoresTheDefaults()
{
    FftDialog dialog;
    auto *reset = dialog.findChild<QPushButton *>("resetButton");
    dialog.plot()->setAxisScale(QwtPlot::yLeft, 0.2, 0.4);
    dialog.plot()->setAxisScale(QwtPlot::xBottom, 5.0, 6.0);
    dialog.plot()->replot();
    reset->click();
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).minValue(), 0.001));
    QVERIFY(near(scale(dialog.plot(), QwtPlot::xBottom).maxValue(), 100.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 1.0));

    dialog.display(Points{{10.0, 1.0}, {20.0, 2.0}});
    dialog.plot()->setAxisScale(QwtPlot::yLeft, 0.2, 0.4);
    dialog.plot()->replot();
    reset->click();
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(10.0, 20.0));
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).maxValue(), 2.1));
}

// The constructor flag chooses the frequency scale engine. On the base-10 log axis, the left end
// is the first point's frequency, 2 × 1000 / 65536, and each decade spans the same number of
// pixels to within one.
void tst_FftDialog::logarithmicFrequencyAxisOnlyWhenAskedFor()
{
    FftDialog linear(false);
    FftDialog logarithmic(true);
    QVERIFY(dynamic_cast<QwtLinearScaleEngine *>(linear.plot()->axisScaleEngine(QwtPlot::xBottom)));
    auto *engine =
        dynamic_cast<QwtLogScaleEngine *>(logarithmic.plot()->axisScaleEngine(QwtPlot::xBottom));
    QVERIFY(engine);
    QCOMPARE(engine->base(), 10.0);
    // the spectrum fits the same way; its pixels are spread by decades
    logarithmic.display(workerSpectrum());
    const QwtScaleMap map = logarithmic.plot()->canvasMap(QwtPlot::xBottom);
    QVERIFY(near(map.s1(), 1000.0 * 2 / 65536.0));
    QVERIFY(std::abs((map.transform(1.0) - map.transform(0.1)) -
                     (map.transform(100.0) - map.transform(10.0))) < 1.0);
}

// The points sit at 1.0, 1.5 and 2.0. At 1.25 both neighbours are 0.25 away and index 1 wins,
// while anything outside 1.0..2.0 gives -1, with no nearest point.
void tst_FftDialog::nearestPointPrefersTheLaterOfTwoEquallyNear_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("nearest");
    QTest::newRow("halfway picks the later") << 1.25 << 1;
    QTest::newRow("nearer the earlier") << 1.2 << 0;
    QTest::newRow("first point") << 1.0 << 0;
    QTest::newRow("exactly the last point") << 2.0 << 2;
    QTest::newRow("nearer the last") << 1.9 << 2;
    QTest::newRow("below the first") << 0.99 << -1;
    QTest::newRow("beyond the last") << 2.01 << -1;
}

void tst_FftDialog::nearestPointPrefersTheLaterOfTwoEquallyNear()
{
    QFETCH(double, frequency);
    QFETCH(int, nearest);
    QCOMPARE(FftDialog::nearestPoint(Points{{1.0, 5.0}, {1.5, 6.0}, {2.0, 7.0}}, frequency),
             nearest);
}

// The pointer at 21 Hz snaps both markers to the point at 20. The label keeps the pointer's height
// of about 1.0, within pixel rounding, but shows the point's magnitude of 0.50 with two decimals
// in an HTML table.
void tst_FftDialog::pointerShowsTheNearestPointsFrequencyAndMagnitude()
{
    Shown s;
    s.dialog.display(Points{{10.0, 1.0}, {20.0, 0.5}, {30.0, 2.0}});
    s.enterCanvas();
    QVERIFY(s.dialog.plot()->isInside());
    s.dialog.onPickerMoved(s.pixelOf(21.0, 1.0));
    QVERIFY(s.dialog.lineMarker()->isVisible());
    QVERIFY(s.dialog.labelMarker()->isVisible());
    QCOMPARE(s.dialog.lineMarker()->xValue(), 20.0);
    QCOMPARE(s.dialog.labelMarker()->xValue(), 20.0);
    QVERIFY(std::abs(s.dialog.labelMarker()->yValue() - 1.0) < 0.02);
    const QString html = s.dialog.labelMarker()->label().text();
    QVERIFY(html.startsWith(QLatin1String(
        "<html><head><style type='text/css'>table { background-color:rgba(0,0,0, 0.7); }")));
    QVERIFY(
        html.contains(QLatin1String("<span style='color:white;'>Frequency [Hz]</span></td>"
                                    "<td align='right'><span style='color:white;'>20.00</span>")));
    QVERIFY(
        html.contains(QLatin1String("<span style='color:green;'>Magnitude</span></td>"
                                    "<td align='right'><span style='color:white;'>0.50</span>")));
    QVERIFY(html.endsWith(QLatin1String("</table></body></html>")));
}

// The first move is applied at once. Moves inside the delay leave the markers at 10, and QTRY
// waits until the last held position, 29, is applied as its nearest point, 30.
void tst_FftDialog::markersFollowThePointerAtMostEveryDelayAndEndOnTheLastPosition()
{
    Shown s;
    s.dialog.display(Points{{10.0, 1.0}, {20.0, 0.5}, {30.0, 2.0}});
    s.enterCanvas();
    s.dialog.onPickerMoved(s.pixelOf(11.0, 1.0));
    QCOMPARE(s.dialog.lineMarker()->xValue(), 10.0);
    // within the delay the markers stay; when it runs out they show where the pointer stopped
    s.dialog.onPickerMoved(s.pixelOf(19.0, 1.0));
    s.dialog.onPickerMoved(s.pixelOf(29.0, 1.0));
    QCOMPARE(s.dialog.lineMarker()->xValue(), 10.0);
    QTRY_COMPARE(s.dialog.lineMarker()->xValue(), 30.0);
}

// Leave hides both markers. After re-entering, refreshMarkers shows them again without a new move.
// Once the axis has been widened to 0..40, a pointer at 35 lies beyond the last point at 30, so
// the markers hide, possibly only after the delay.
void tst_FftDialog::pointerOutsideTheSpectrumOrLeavingTheCanvasHidesTheMarkers()
{
    Shown s;
    s.dialog.display(Points{{10.0, 1.0}, {20.0, 0.5}, {30.0, 2.0}});
    s.enterCanvas();
    s.dialog.onPickerMoved(s.pixelOf(15.0, 1.0));
    QVERIFY(s.dialog.lineMarker()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(s.canvas(), &leave);
    QVERIFY(!s.dialog.lineMarker()->isVisible());
    QVERIFY(!s.dialog.labelMarker()->isVisible());

    s.enterCanvas();
    s.dialog.refreshMarkers();
    QVERIFY(s.dialog.lineMarker()->isVisible());
    s.dialog.plot()->setAxisScale(QwtPlot::xBottom, 0.0, 40.0);
    s.dialog.plot()->replot();
    s.dialog.onPickerMoved(s.pixelOf(35.0, 1.0));
    QTRY_VERIFY(!s.dialog.lineMarker()->isVisible());
}

// The points run from 0 to 100 on a magnitude axis of 0..1. The label normally sits right of and
// above the pointer, and it flips left near the right edge (99) and below near the top edge
// (0.99).
void tst_FftDialog::labelTurnsLeftAtTheRightEdgeAndDownAtTheTop_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<int>("alignment");
    QTest::newRow("middle") << 50.0 << 0.5 << int(Qt::AlignRight | Qt::AlignTop);
    QTest::newRow("right edge") << 99.0 << 0.5 << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("top edge") << 50.0 << 0.99 << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("top right corner") << 99.0 << 0.99 << int(Qt::AlignLeft | Qt::AlignBottom);
}

void tst_FftDialog::labelTurnsLeftAtTheRightEdgeAndDownAtTheTop()
{
    QFETCH(double, frequency);
    QFETCH(double, magnitude);
    QFETCH(int, alignment);
    Shown s;
    Points points;
    for (int f = 0; f <= 100; ++f)
        points.append(QPointF(f, 0.5));
    s.dialog.display(points);
    // The y axis is forced back to 0..1 after display, which would have fitted it to 0..0.525 (0.5
    // × 1.05), so that 0.99 lies near the top.
    s.dialog.plot()->setAxisScale(QwtPlot::yLeft, 0.0, 1.0);
    s.dialog.plot()->replot();
    s.enterCanvas();
    s.dialog.onPickerMoved(s.pixelOf(frequency, magnitude));
    QCOMPARE(int(s.dialog.labelMarker()->labelAlignment()), alignment);
}

// Starting from 0..1, zooming in moves each end inward by 5% of the span (0.05..0.95), and zooming
// out moves each end outward (-0.05..1.05). A pixel delta upward zooms in even with a small angle,
// while an angle of 8 with no pixel delta zooms out.
void tst_FftDialog::wheelOverTheMagnitudeAxisZoomsItByFivePercentAtEachEnd_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("one notch up") << QPoint(0, 120) << QPoint() << 0.05 << 0.95;
    QTest::newRow("one notch down") << QPoint(0, -120) << QPoint() << -0.05 << 1.05;
    QTest::newRow("touchpad pixels up") << QPoint(0, 24) << QPoint(0, 3) << 0.05 << 0.95;
    QTest::newRow("a sliver of a notch zooms out") << QPoint(0, 8) << QPoint() << -0.05 << 1.05;
}

// The wheel event goes to the centre of the magnitude axis widget. The frequency axis must keep
// its default maximum of 100.
void tst_FftDialog::wheelOverTheMagnitudeAxisZoomsItByFivePercentAtEachEnd()
{
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixel);
    QFETCH(double, lower);
    QFETCH(double, upper);
    Shown s;
    QwtScaleWidget *axis = s.dialog.plot()->axisWidget(QwtPlot::yLeft);
    wheel(axis, axis->rect().center(), angle, pixel);
    QVERIFY(near(scale(s.dialog.plot(), QwtPlot::yLeft).minValue(), lower));
    QVERIFY(near(scale(s.dialog.plot(), QwtPlot::yLeft).maxValue(), upper));
    // the frequency axis is left alone
    QVERIFY(near(scale(s.dialog.plot(), QwtPlot::xBottom).maxValue(), 100.0));
}

void tst_FftDialog::dragOverTheMagnitudeAxisShiftsItWithThePointer()
{
    Shown s;
    QwtScaleWidget *axis = s.dialog.plot()->axisWidget(QwtPlot::yLeft);
    const QwtScaleMap map = axis->scaleDraw()->scaleMap();
    const QPoint from(axis->width() / 2, qRound(map.transform(0.5)));
    const QPoint to(from.x(), qRound(map.transform(0.25)));
    const double moved = map.invTransform(to.y()) - map.invTransform(from.y());
    mouse(axis, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(axis, QEvent::MouseMove, to, Qt::LeftButton);
    QVERIFY(near(scale(s.dialog.plot(), QwtPlot::yLeft).minValue(), -moved));
    QVERIFY(near(scale(s.dialog.plot(), QwtPlot::yLeft).maxValue(), 1.0 - moved));
    mouse(axis, QEvent::MouseButtonRelease, to, Qt::NoButton);
    const QwtInterval after = scale(s.dialog.plot(), QwtPlot::yLeft);
    mouse(axis, QEvent::MouseMove, from, Qt::NoButton);
    QCOMPARE(scale(s.dialog.plot(), QwtPlot::yLeft), after);
}

// Each row gives the list before and after the second setItems, how many update signals that call
// emits, and the index it leaves. "Present Position", chosen at index 0, is kept at index 1
// without a request. A list that drops it picks index 0 and asks once.
void tst_FftDialog::setItemsAsksForASpectrumOnlyWhenTheChosenItemIsGone_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("index");
    const QStringList items{"Present Position", "Present Current", "Present Velocity"};
    QTest::newRow("first list") << QStringList() << items << 1 << 0;
    QTest::newRow("chosen item kept, moved")
        << items << QStringList{"Goal Position", "Present Position"} << 0 << 1;
    QTest::newRow("chosen item gone") << items << QStringList{"Goal Position"} << 1 << 0;
    // with nothing offered the owner is never asked for an item that is not there
    QTest::newRow("empty list") << items << QStringList() << 0 << -1;
}

void tst_FftDialog::setItemsAsksForASpectrumOnlyWhenTheChosenItemIsGone()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, requests);
    QFETCH(int, index);
    FftDialog dialog;
    dialog.setItems(before);
    // The spy is attached after the first setItems so that only the second call's requests are
    // counted. Each request carries false as its argument.
    QSignalSpy update(&dialog, &FftDialog::update);
    dialog.setItems(after);
    QCOMPARE(update.count(), requests);
    for (const QList<QVariant> &args : qAsConst(update))
        QCOMPARE(args.value(0).toBool(), false);
    QCOMPARE(dialog.currentIndex(), index);
}

void tst_FftDialog::choosingAnotherItemAsksOnce()
{
    FftDialog dialog;
    dialog.setItems({"Present Position", "Present Current"});
    QSignalSpy update(&dialog, &FftDialog::update);
    // Picking another entry in the combo box emits update(false) exactly once and moves
    // currentIndex with it.
    dialog.findChild<QComboBox *>("itemCombo")->setCurrentIndex(1);
    QCOMPARE(update.count(), 1);
    QCOMPARE(update.first().value(0).toBool(), false);
    QCOMPARE(dialog.currentIndex(), 1);
}

void tst_FftDialog::closingOnlyHides()
{
    Shown s;
    s.dialog.display(Points{{10.0, 1.0}, {20.0, 2.0}});
    // close() returns false because the close is refused. The window is only hidden and keeps its
    // curve data.
    QVERIFY(!s.dialog.close());
    QVERIFY(s.dialog.isHidden());
    QCOMPARE(int(s.dialog.curve()->dataSize()), 2);
}

void tst_FftDialog::captureProposesATimedNameInTheFftFolderAndThenTheLastFolder()
{
    // The fft folder is deleted first so that the check below shows the dialog creating it before
    // it asks for a name.
    const QString fftFolder = kes::appDataPath + QStringLiteral("/fft");
    QDir(fftFolder).removeRecursively();
    Shown s;
    s.dialog.display(workerSpectrum());
    QTemporaryDir elsewhere;
    QString chosen = elsewhere.filePath("spectrum.png");
    FileAnswer answer(
        FileAnswer::Choose([&chosen](const kes::FileNameQuestion &) { return chosen; }));
    s.dialog.findChild<QPushButton *>("captureButton")->click();
    QCOMPARE(answer.dialogs, 1);
    QCOMPARE(answer.kind, kes::FileNameQuestion::Save);
    QCOMPARE(answer.title, QStringLiteral("Save PNG File"));
    QCOMPARE(answer.filters, QStringList(QStringLiteral("PNG (*.png)")));
    QVERIFY(QFileInfo(fftFolder).isDir());
    QCOMPARE(answer.folder, fftFolder);
    // The proposed file name must be eight digits, an underscore, six digits and ".png".
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}\\.png$"))
                 .match(QFileInfo(answer.proposed).fileName())
                 .hasMatch(),
             qPrintable(answer.proposed));
    // The saved image has the plot's size, white outside the canvas and black just inside it.
    const QImage image(chosen);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), s.dialog.plot()->size());
    const QRect canvas = s.dialog.plot()->canvas()->geometry();
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(canvas.left() + 3, canvas.top() + 3), QColor(Qt::black));

    // The second capture proposes the folder of the file chosen the first time instead of the fft
    // folder.
    chosen = elsewhere.filePath("second.png");
    s.dialog.findChild<QPushButton *>("captureButton")->click();
    QCOMPARE(answer.dialogs, 2);
    QCOMPARE(answer.folder, QFileInfo(elsewhere.path()).absoluteFilePath());
    QVERIFY(QFileInfo::exists(chosen));
}

void tst_FftDialog::captureThatCannotWriteWarnsAndKeepsTheOldFile()
{
    Shown s;
    QTemporaryDir dir;
    // a picture format nobody writes, over a file that is already there
    const QString target = dir.filePath("spectrum.unknownformat");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    QString title;
    QString warning;
    const auto previous =
        kes::setFileNameAsker([&target](const kes::FileNameQuestion &) { return target; });
    // The scope guard restores the previous asker even if a check below returns early from the
    // test.
    const auto restore = qScopeGuard([&previous] { kes::setFileNameAsker(previous); });
    // The answerer accepts the warning box, so the click returns, and it records the box's title
    // and text for the checks.
    ModalAnswerer answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            title = box->windowTitle();
            warning = box->text();
            box->accept();
        }
    });
    s.dialog.findChild<QPushButton *>("captureButton")->click();
    QCOMPARE(title, QStringLiteral("Kestrix Quillon 2.0"));
    // The warning must name the target in native path separators, and the old bytes must still be
    // in the file.
    QVERIFY2(warning.contains(QDir::toNativeSeparators(target)), qPrintable(warning));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_FftDialog)
#include "tst_fftdialog.moc"
