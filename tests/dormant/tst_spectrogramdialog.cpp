/*
 * Drives a SpectrogramDialog with synthetic spectra whose values encode their spectrum and point
 * numbers, so every cell of the painted matrix can be traced back to where it came from. Spectra
 * go in through onFftResult, display() builds the raster, its intervals and the axis scales, and
 * the tests read these back through plot(), rasterData() and matrixValues(). The zoom checks show
 * the window and wait until it is exposed, so the canvas maps hold real pixel sizes, then send
 * wheel events straight to the dialog or to an axis widget. Capture is answered by a file
 * answerer, and the saved image is checked against the plot widget's size.
 */
#include "app/freshhome.h"
#include "devmodel/constants.h"
#include "dormant/kesmatrixplot.h"
#include "dormant/spectrogramdialog.h"
#include "support/fileanswer.h"
#include "widgets/waitingspinnerwidget.h"

#include <qwt_matrix_raster_data.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_scale_widget.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The spectrogram dialog: the spectra it keeps, the matrix it paints from them, its scales,
// Ctrl-wheel zoom about the pointer, the item list and its requests, and capture.
namespace {

// A spectrum of the worker's shape: 4000 points 2 bins apart from bin 2, magnitude marks the
// spectrum and the point.
kes::FftData spectrum(int number, int points = 4000)
{
    // Point i sits at frequency (2 + 2i) * 1000 / 65536 and has value number + i / 10000. So point
    // 5 of spectrum 7 reads 7.0005, and point 3999 lies at 8000 * 1000 / 65536, about 122.07.
    kes::FftData data;
    for (int i = 0; i < points; ++i)
        data.points.append(QPointF((2 + 2 * i) * 1000.0 / 65536.0, number + i / 10000.0));
    return data;
}

// The interval of the axis's current scale division, i.e. the range the axis shows, which is what
// zoom and display change.
QwtInterval scale(const QwtPlot *plot, int axis)
{
    return plot->axisScaleDiv(axis).interval();
}

// Uses a relative tolerance of 1e-9, which becomes absolute below magnitude 1, for values that
// come from divisions and cannot be compared exactly.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// Pixel delta is left empty, so only angle delta carries the step, and 120 in the tests is one
// wheel notch. sendEvent delivers synchronously, so the scales can be read straight after.
void wheel(QWidget *target, QPoint pos, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent e(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

class tst_SpectrogramDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsHiddenWithDefaultScalesAndAStoppedWhiteSpinner();
    void spectraGetTimesThreeHundredApart();
    void displayPaintsOneRowPerFrequencyAndOneColumnPerSpectrum();
    void onlyTheLastFourHundredSpectraAreKept();
    void displayWithoutSpectraShowsTheDefaultScales();
    void shorterSpectraPaintTheirMissingPointsAsZero();
    void spinnerRunsFromStartUntilDisplay();
    void resetRestoresTheFullViewAfterZooming_data();
    void resetRestoresTheFullViewAfterZooming();
    void ctrlWheelZoomsAboutThePointer_data();
    void ctrlWheelZoomsAboutThePointer();
    void wheelWithoutCtrlChangesNothing();
    void wheelOverTheFrequencyAxisZoomsIt();
    void setItemsAndChoosingAnItemAskForSpectra();
    void clearSpectraForgetsThemAndStartsTheTimesAgain();
    void closingOnlyHides();
    void captureWritesThePlotFromTheFftFolder();
};

// Before any spectrum arrives, the axes show 0..1000 and 0..100, no item is chosen, and the
// spinner is stopped, white and drawn with 12 lines.
void tst_SpectrogramDialog::startsHiddenWithDefaultScalesAndAStoppedWhiteSpinner()
{
    SpectrogramDialog dialog;
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Spectrogram"));
    QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 1000.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 100.0));
    QVERIFY(!dialog.isSpinning());
    auto *spinner = dialog.findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    QCOMPARE(spinner->color(), QColor(255, 255, 255, 255));
    QCOMPARE(spinner->numberOfLines(), 12);
    QVERIFY(!dialog.plot()->isOpenGL());
    QCOMPARE(dialog.currentIndex(), -1);
}

// Times are assigned in arrival order, 300 apart and starting at 0, whatever time the incoming
// data carries.
void tst_SpectrogramDialog::spectraGetTimesThreeHundredApart()
{
    SpectrogramDialog dialog;
    for (int j = 0; j < 3; ++j) {
        kes::FftData data = spectrum(j, 10);
        data.time = 77; // the worker sends 0; whatever comes is replaced
        dialog.onFftResult(data);
    }
    QCOMPARE(dialog.spectra().size(), 3);
    QCOMPARE(dialog.spectra()[0].time, 0);
    QCOMPARE(dialog.spectra()[1].time, 300);
    QCOMPARE(dialog.spectra()[2].time, 600);
}

// The matrix is row-major, with one row per point and one column per spectrum, so the cell for a
// point and spectrum is point * 34 + spectrum. For example, m[34 * 5 + 7] is point 5 of spectrum
// 7, which holds 7.0005.
void tst_SpectrogramDialog::displayPaintsOneRowPerFrequencyAndOneColumnPerSpectrum()
{
    SpectrogramDialog dialog;
    for (int j = 0; j < 34; ++j)
        dialog.onFftResult(spectrum(j));
    dialog.display();
    const QVector<double> &m = dialog.matrixValues();
    QCOMPARE(m.size(), 4000 * 34);
    // row i holds point i of every spectrum, in arrival order
    QCOMPARE(m[0], 0.0);
    QCOMPARE(m[33], 33.0);
    QCOMPARE(m[34 * 5 + 7], 7 + 5 / 10000.0);
    const QwtMatrixRasterData *data = dialog.plot()->rasterData();
    QCOMPARE(data->numColumns(), 34);
    QCOMPARE(data->numRows(), 4000);
    // The time range spans 34 * 300 = 10200, the spectrum count times the spacing, while the
    // frequency range runs from point 0 to point 3999.
    QCOMPARE(data->interval(Qt::XAxis), QwtInterval(0.0, 10200.0));
    QVERIFY(near(data->interval(Qt::YAxis).minValue(), 2 * 1000.0 / 65536.0));
    QVERIFY(near(data->interval(Qt::YAxis).maxValue(), 8000 * 1000.0 / 65536.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 10200.0));
    // The left scale stays at 0..100 even though the raster reaches about 122. The colour bar ends
    // at the largest value, 33.3999, from point 3999 of spectrum 33.
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 100.0));
    QVERIFY(near(dialog.plot()->axisWidget(QwtPlot::yRight)->colorBarInterval().maxValue(),
                 33 + 3999 / 10000.0));
}

// Of 450 arrivals only the last 400 are kept: the oldest kept is spectrum 50, whose point 0 is
// 50.0, and its time 15000 is not renumbered.
void tst_SpectrogramDialog::onlyTheLastFourHundredSpectraAreKept()
{
    SpectrogramDialog dialog;
    for (int j = 0; j < 450; ++j)
        dialog.onFftResult(spectrum(j, 20));
    QCOMPARE(dialog.spectra().size(), 400);
    QCOMPARE(dialog.spectra().first().points.first().y(), 50.0);
    // the times keep counting
    QCOMPARE(dialog.spectra().first().time, 50 * 300);
    QCOMPARE(dialog.spectra().last().time, 449 * 300);
    dialog.display();
    QCOMPARE(dialog.plot()->rasterData()->numColumns(), 400);
    // The time axis still spans 400 * 300 = 120000 from 0, following the number of kept spectra
    // rather than their times, 15000..134700.
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 120000.0));
}

// With no spectra, display puts both scales back to their defaults, replacing the 10..20 set here,
// and hides the spectrogram.
void tst_SpectrogramDialog::displayWithoutSpectraShowsTheDefaultScales()
{
    SpectrogramDialog dialog;
    dialog.plot()->setAxisScale(QwtPlot::xBottom, 10.0, 20.0);
    dialog.plot()->replot();
    dialog.display();
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 1000.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 100.0));
    QVERIFY(!dialog.plot()->spectrogram()->isVisible());
}

// Here the first spectrum's 4 points set the row count: the third spectrum's points 4 and 5 are
// dropped, giving 4 * 3 = 12 cells, and the two-point second spectrum fills its rows 2 and 3 with
// 0.
void tst_SpectrogramDialog::shorterSpectraPaintTheirMissingPointsAsZero()
{
    SpectrogramDialog dialog;
    dialog.onFftResult(spectrum(1, 4));
    dialog.onFftResult(spectrum(2, 2));
    dialog.onFftResult(spectrum(3, 6));
    dialog.display();
    QCOMPARE(dialog.plot()->rasterData()->numRows(), 4);
    const QVector<double> &m = dialog.matrixValues();
    QCOMPARE(m.size(), 12);
    QCOMPARE(m[3 * 3 + 1], 0.0); // point 3 of the second spectrum
    QCOMPARE(m[3 * 3 + 2], 3 + 3 / 10000.0);
}

// startSpinner disables the whole dialog while it spins, and display both stops the spinner and
// enables the dialog again.
void tst_SpectrogramDialog::spinnerRunsFromStartUntilDisplay()
{
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.startSpinner();
    QVERIFY(dialog.isSpinning());
    QVERIFY(!dialog.isEnabled());
    dialog.onFftResult(spectrum(1, 8));
    dialog.display();
    QVERIFY(!dialog.isSpinning());
    QVERIFY(dialog.isEnabled());
}

// The full time range is 1000 without spectra and 10 * 300 = 3000 with ten.
void tst_SpectrogramDialog::resetRestoresTheFullViewAfterZooming_data()
{
    QTest::addColumn<int>("spectra");
    QTest::addColumn<double>("xMax");
    QTest::newRow("without spectra") << 0 << 1000.0;
    QTest::newRow("with 10 spectra") << 10 << 3000.0;
}

void tst_SpectrogramDialog::resetRestoresTheFullViewAfterZooming()
{
    QFETCH(int, spectra);
    QFETCH(double, xMax);
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int j = 0; j < spectra; ++j)
        dialog.onFftResult(spectrum(j, 30));
    dialog.display();
    QWidget *canvas = dialog.plot()->canvas();
    // The pointer sits off the canvas centre and gets two notches in, so the view has surely
    // changed before reset is pressed.
    const QPoint at = canvas->mapTo(&dialog, canvas->rect().center() + QPoint(40, 30));
    wheel(&dialog, at, QPoint(0, 120), Qt::ControlModifier);
    wheel(&dialog, at, QPoint(0, 120), Qt::ControlModifier);
    QVERIFY(scale(dialog.plot(), QwtPlot::xBottom) != QwtInterval(0.0, xMax));
    dialog.findChild<QPushButton *>("resetButton")->click();
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, xMax));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 100.0));
}

// One notch in shrinks the width by a tenth and one notch out grows it by a tenth, keeping the
// pointed value fixed. At 500, zooming in gives 500 - 0.9 * 500 = 50 to 500 + 0.9 * 500 = 950; at
// 200 it gives 20 to 200 + 0.9 * 800 = 920.
void tst_SpectrogramDialog::ctrlWheelZoomsAboutThePointer_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("notch");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("in, pointer at 500") << 500.0 << 120 << 50.0 << 950.0;
    QTest::newRow("out, pointer at 500") << 500.0 << -120 << -50.0 << 1050.0;
    // off centre the range still shrinks by a tenth, and the pointed value stays put
    QTest::newRow("in, pointer at 200") << 200.0 << 120 << 20.0 << 920.0;
}

void tst_SpectrogramDialog::ctrlWheelZoomsAboutThePointer()
{
    QFETCH(double, at);
    QFETCH(int, notch);
    QFETCH(double, lower);
    QFETCH(double, upper);
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *canvas = dialog.plot()->canvas();
    const QwtScaleMap xMap = dialog.plot()->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = dialog.plot()->canvasMap(QwtPlot::yLeft);
    // The pixel under time at and frequency 50. The values under that rounded pixel are read back,
    // because rounding moves them slightly away from at and 50.
    const QPoint pixel(qRound(xMap.transform(at)), qRound(yMap.transform(50.0)));
    const double pointedX = xMap.invTransform(pixel.x());
    const double pointedY = yMap.invTransform(pixel.y());
    // the canvas passes the wheel on to the dialog, in the dialog's coordinates
    wheel(&dialog, canvas->mapTo(&dialog, pixel), QPoint(0, notch), Qt::ControlModifier);
    const QwtInterval x = scale(dialog.plot(), QwtPlot::xBottom);
    // Each end may be off by rounding, so it gets 2 units of slack, while the width must be exact.
    QVERIFY2(std::abs(x.minValue() - lower) < 2.0 && std::abs(x.maxValue() - upper) < 2.0,
             qPrintable(QStringLiteral("%1..%2").arg(x.minValue()).arg(x.maxValue())));
    QVERIFY(near(x.width(), upper - lower));
    // The pointed values stay under the pointer, to a few pixels: the canvas is aligned to the
    // scales' ends, so the new end labels can move its edges once the layout follows.
    const double xPixel = x.width() / canvas->width();
    const double yPixel = scale(dialog.plot(), QwtPlot::yLeft).width() / canvas->height();
    const double xNow = dialog.plot()->canvasMap(QwtPlot::xBottom).invTransform(pixel.x());
    const double yNow = dialog.plot()->canvasMap(QwtPlot::yLeft).invTransform(pixel.y());
    QVERIFY2(std::abs(xNow - pointedX) <= 6 * xPixel, qPrintable(QString::number(xNow)));
    QVERIFY2(std::abs(yNow - pointedY) <= 6 * yPixel, qPrintable(QString::number(yNow)));
    // Ctrl-wheel on the canvas zooms the frequency axis too: a width of 100 becomes 90 when
    // zooming in and 110 when zooming out.
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).width(), notch > 0 ? 90.0 : 110.0));
}

// A plain wheel over the canvas leaves both scales alone.
void tst_SpectrogramDialog::wheelWithoutCtrlChangesNothing()
{
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *canvas = dialog.plot()->canvas();
    wheel(&dialog, canvas->mapTo(&dialog, canvas->rect().center()), QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 1000.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::yLeft), QwtInterval(0.0, 100.0));
}

// Over the left axis widget no modifier is needed, and only that axis zooms, about the pointed 50:
// 0..100 becomes 5..95.
void tst_SpectrogramDialog::wheelOverTheFrequencyAxisZoomsIt()
{
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QwtScaleWidget *axis = dialog.plot()->axisWidget(QwtPlot::yLeft);
    wheel(axis, axis->rect().center(), QPoint(0, 120), Qt::NoModifier);
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).minValue(), 5.0));
    QVERIFY(near(scale(dialog.plot(), QwtPlot::yLeft).maxValue(), 95.0));
    QCOMPARE(scale(dialog.plot(), QwtPlot::xBottom), QwtInterval(0.0, 1000.0));
}

// The first list emits update once. The second list still holds Present Position, which stays
// chosen at its new index 1 without a new request. Choosing an entry emits again, and an empty
// list clears the choice without emitting.
void tst_SpectrogramDialog::setItemsAndChoosingAnItemAskForSpectra()
{
    SpectrogramDialog dialog;
    QSignalSpy update(&dialog, &SpectrogramDialog::update);
    dialog.setItems({"Present Position", "Present Current"});
    QCOMPARE(update.count(), 1);
    dialog.setItems({"Goal Position", "Present Position"});
    QCOMPARE(update.count(), 1);
    QCOMPARE(dialog.currentIndex(), 1);
    dialog.findChild<QComboBox *>("itemCombo")->setCurrentIndex(0);
    QCOMPARE(update.count(), 2);
    dialog.setItems({});
    QCOMPARE(update.count(), 2);
    QCOMPARE(dialog.currentIndex(), -1);
}

// Clearing also restarts the time count, so the next spectrum gets time 0 again.
void tst_SpectrogramDialog::clearSpectraForgetsThemAndStartsTheTimesAgain()
{
    SpectrogramDialog dialog;
    dialog.onFftResult(spectrum(1, 8));
    dialog.onFftResult(spectrum(2, 8));
    dialog.clearSpectra();
    QVERIFY(dialog.spectra().isEmpty());
    dialog.onFftResult(spectrum(3, 8));
    QCOMPARE(dialog.spectra().first().time, 0);
}

// close() returns false because the dialog is not closed, only hidden, and it keeps its spectra.
void tst_SpectrogramDialog::closingOnlyHides()
{
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.onFftResult(spectrum(1, 8));
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.spectra().size(), 1);
}

// The save dialog opens once, in the fft folder under the app data path. The file answerer picks a
// path in a temporary folder, the saved image has the plot widget's size, and captureFolder then
// returns that folder.
void tst_SpectrogramDialog::captureWritesThePlotFromTheFftFolder()
{
    SpectrogramDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int j = 0; j < 5; ++j)
        dialog.onFftResult(spectrum(j, 100));
    dialog.display();
    QTemporaryDir dir;
    const QString chosen = dir.filePath("spectrogram.png");
    kestest::FileAnswer answer(chosen);
    dialog.findChild<QPushButton *>("captureButton")->click();
    QCOMPARE(answer.dialogs, 1);
    QCOMPARE(answer.folder, kes::appDataPath + QStringLiteral("/fft"));
    const QImage image(chosen);
    QCOMPARE(image.size(), dialog.plot()->size());
    QCOMPARE(dialog.captureFolder(), QFileInfo(dir.path()).absoluteFilePath());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_SpectrogramDialog)
#include "tst_spectrogramdialog.moc"
