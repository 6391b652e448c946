/*
 * Tests the spectrogram plot and its linear colour map. The map's colours are checked at points
 * along a 0..4 value interval. The plot is checked as built, then after setMatrix is given values,
 * a column count and x and y intervals, then after a second matrix, and finally with matrices too
 * small to fill a row. Each accepted matrix sets the raster data's z interval from its values, and
 * the right axis colour bar follows that interval.
 */
#include "dormant/keslinearcolormap.h"
#include "dormant/kesmatrixplot.h"

#include <qwt_matrix_raster_data.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_scale_widget.h>

#include <QSignalSpy>
#include <QTest>

// The spectrogram's plot and colour scale: the colours the scale gives along a value interval,
// and the matrix, intervals and colour bar a new matrix brings.
class tst_KesMatrixPlot : public QObject
{
    Q_OBJECT

private slots:
    void colourScaleRunsBlackDarkMagentaRedYellowWhite_data();
    void colourScaleRunsBlackDarkMagentaRedYellowWhite();
    void startsWithAColourBarOverZeroToHundredAndNoMatrixShown();
    void matrixSetsIntervalsValuesAndColourBar();
    void aMatrixOfZerosPaintsBlackOverZeroToAThousandth();
    void aSecondMatrixReplacesTheFirst();
    void aMatrixWithoutAWholeRowShowsNothing();
};

void tst_KesMatrixPlot::colourScaleRunsBlackDarkMagentaRedYellowWhite_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("colour");
    // The stops lie at fractions 0, 0.3, 0.6, 0.8 and 1 of the interval 0..4. Value 0.6 is half of
    // 1.2, so it lies halfway from black to dark magenta (128, 0, 128), about (64, 0, 64).
    QTest::newRow("0 black") << 0.0 << QColor(Qt::black);
    QTest::newRow("0.6 halfway to dark magenta") << 0.6 << QColor(64, 0, 64);
    QTest::newRow("1.2 dark magenta") << 1.2 << QColor(Qt::darkMagenta);
    QTest::newRow("2.4 red") << 2.4 << QColor(Qt::red);
    QTest::newRow("3.2 yellow") << 3.2 << QColor(Qt::yellow);
    QTest::newRow("4 white") << 4.0 << QColor(Qt::white);
}

void tst_KesMatrixPlot::colourScaleRunsBlackDarkMagentaRedYellowWhite()
{
    QFETCH(double, value);
    QFETCH(QColor, colour);
    const KesLinearColorMap map;
    const QColor got = QColor::fromRgba(map.rgb(QwtInterval(0.0, 4.0), value));
    // Each channel may be off by one to allow for rounding in the interpolation.
    QVERIFY2(std::abs(got.red() - colour.red()) <= 1 &&
                 std::abs(got.green() - colour.green()) <= 1 &&
                 std::abs(got.blue() - colour.blue()) <= 1,
             qPrintable(got.name() + QStringLiteral(" instead of ") + colour.name()));
    QCOMPARE(map.format(), QwtColorMap::RGB);
}

void tst_KesMatrixPlot::startsWithAColourBarOverZeroToHundredAndNoMatrixShown()
{
    KesMatrixPlot plot(false, false);
    QVERIFY(plot.axisEnabled(QwtPlot::yRight));
    QVERIFY(plot.axisWidget(QwtPlot::yRight)->isColorBarEnabled());
    // Before any matrix, the colour bar and the raster's y and z intervals span 0..100, and x
    // spans 0..1000.
    QCOMPARE(plot.axisWidget(QwtPlot::yRight)->colorBarInterval(), QwtInterval(0.0, 100.0));
    QVERIFY(dynamic_cast<const KesLinearColorMap *>(plot.axisWidget(QwtPlot::yRight)->colorMap()));
    QVERIFY(dynamic_cast<const KesLinearColorMap *>(plot.spectrogram()->colorMap()));
    QCOMPARE(plot.rasterData()->interval(Qt::XAxis), QwtInterval(0.0, 1000.0));
    QCOMPARE(plot.rasterData()->interval(Qt::YAxis), QwtInterval(0.0, 100.0));
    QCOMPARE(plot.rasterData()->interval(Qt::ZAxis), QwtInterval(0.0, 100.0));
    QCOMPARE(plot.rasterData()->resampleMode(), QwtMatrixRasterData::NearestNeighbour);
    QCOMPARE(plot.spectrogram()->cachePolicy(), QwtPlotRasterItem::PaintCache);
    // painting with no matrix yet must not read values that are not there
    plot.resize(300, 200);
    plot.replot();
    QImage image(plot.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // Renders the empty plot to an offscreen image; the test passes if painting gets through
    // without reading missing values.
    plot.renderTo(&painter, QRectF(QPointF(), plot.size()));
}

void tst_KesMatrixPlot::matrixSetsIntervalsValuesAndColourBar()
{
    KesMatrixPlot plot(false, false);
    // two rows (frequencies) of three columns (spectra)
    const QVector<double> values{0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
    // Six values in 3 columns make 2 rows, stored row by row.
    plot.setMatrix(values, 3, QwtInterval(0.0, 900.0), QwtInterval(0.5, 20.0));
    QVERIFY(plot.spectrogram()->isVisible());
    QCOMPARE(plot.rasterData()->numColumns(), 3);
    QCOMPARE(plot.rasterData()->numRows(), 2);
    QCOMPARE(plot.rasterData()->valueMatrix(), values);
    QCOMPARE(plot.rasterData()->interval(Qt::XAxis), QwtInterval(0.0, 900.0));
    QCOMPARE(plot.rasterData()->interval(Qt::YAxis), QwtInterval(0.5, 20.0));
    // The z interval runs from the smallest value to the largest, 0..5, and the colour bar and
    // right axis scale follow it.
    QCOMPARE(plot.rasterData()->interval(Qt::ZAxis), QwtInterval(0.0, 5.0));
    QCOMPARE(plot.axisWidget(QwtPlot::yRight)->colorBarInterval(), QwtInterval(0.0, 5.0));
    QCOMPARE(plot.axisScaleDiv(QwtPlot::yRight).interval(), QwtInterval(0.0, 5.0));
    // row 0 at the low end of y, column 0 at the low end of x
    QCOMPARE(plot.rasterData()->value(10.0, 1.0), 0.0);
    QCOMPARE(plot.rasterData()->value(890.0, 1.0), 2.0);
    QCOMPARE(plot.rasterData()->value(890.0, 19.0), 5.0);
}

void tst_KesMatrixPlot::aMatrixOfZerosPaintsBlackOverZeroToAThousandth()
{
    KesMatrixPlot plot(false, false);
    plot.resize(400, 300);
    plot.setMatrix(QVector<double>(12, 0.0), 4, QwtInterval(0.0, 1000.0), QwtInterval(0.0, 100.0));
    // With all values 0, the smallest and largest values are equal, so z is widened to 0..0.001.
    // Zero then maps to the low end of the scale, which is black.
    QCOMPARE(plot.rasterData()->interval(Qt::ZAxis), QwtInterval(0.0, 0.001));
    QCOMPARE(plot.axisWidget(QwtPlot::yRight)->colorBarInterval(), QwtInterval(0.0, 0.001));
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    const QImage image = plot.canvas()->grab().toImage();
    // The canvas centre lies well inside the matrix, so it shows the colour that value 0 maps to.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
}

void tst_KesMatrixPlot::aSecondMatrixReplacesTheFirst()
{
    KesMatrixPlot plot(false, false);
    // Two values in 2 columns make one row.
    plot.setMatrix({1.0, 2.0}, 2, QwtInterval(0.0, 600.0), QwtInterval(0.0, 10.0));
    // the scale widget owns the bar's map and releases the first (a leak would fail this run)
    const QwtColorMap *firstBar = plot.axisWidget(QwtPlot::yRight)->colorMap();
    // Three values in one column make three rows; z comes from the new values alone, 5..7.
    plot.setMatrix({5.0, 6.0, 7.0}, 1, QwtInterval(0.0, 300.0), QwtInterval(1.0, 3.0));
    QVERIFY(plot.axisWidget(QwtPlot::yRight)->colorMap() != firstBar);
    QCOMPARE(plot.rasterData()->numRows(), 3);
    QCOMPARE(plot.rasterData()->interval(Qt::XAxis), QwtInterval(0.0, 300.0));
    QCOMPARE(plot.rasterData()->interval(Qt::ZAxis), QwtInterval(5.0, 7.0));
    QCOMPARE(plot.axisWidget(QwtPlot::yRight)->colorBarInterval(), QwtInterval(5.0, 7.0));
}

void tst_KesMatrixPlot::aMatrixWithoutAWholeRowShowsNothing()
{
    KesMatrixPlot plot(false, false);
    plot.setMatrix({1.0, 2.0}, 2, QwtInterval(0.0, 600.0), QwtInterval(0.0, 10.0));
    // An empty matrix with 3 columns has no whole row, so the spectrogram is hidden.
    plot.setMatrix({}, 3, QwtInterval(0.0, 900.0), QwtInterval(0.0, 10.0));
    QVERIFY(!plot.spectrogram()->isVisible());
    // A single value with 0 columns cannot form a row either, so it is hidden as well.
    plot.setMatrix({1.0}, 0, QwtInterval(0.0, 900.0), QwtInterval(0.0, 10.0));
    QVERIFY(!plot.spectrogram()->isVisible());
    plot.resize(300, 200);
    // Replots with the spectrogram hidden; the run must get through without reading the matrix.
    plot.replot();
}

QTEST_MAIN(tst_KesMatrixPlot)
#include "tst_kesmatrixplot.moc"
