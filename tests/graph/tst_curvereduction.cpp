// The long-history line: at most four points per pixel column, drawn over the same pixels as
// every sample would be, with the samples beyond the canvas still leading into it.
#include "graph/curvereduction.h"

#include <QSignalSpy>
#include <QTest>

#include <qwt_point_data.h>
#include <qwt_series_data.h>
#include <qwt_transform.h>

#include <cmath>
#include <map>

namespace {

// Holds the lowest and highest y met in one pixel column. The zero defaults are never compared,
// because columnExtents fills both from the first point it puts in a column.
struct Extent
{
    double low = 0;
    double high = 0;
};

// The lowest and highest point of each pixel column, as the line drawn through them covers it.
std::map<int, Extent> columnExtents(const QPolygonF &points, int leftColumn, int rightColumn)
{
    // Keyed by column, so the two maps in the test can be compared by size and then walked column
    // by column.
    std::map<int, Extent> extents;
    for (const QPointF &p : points) {
        // Points off the canvas are clamped into the outermost columns. For example, x = -37.2
        // floors to -38 and pools into leftColumn (-1), so every sample left of the canvas counts
        // as one column, as the line leading in from it would.
        const int c = qBound(leftColumn, int(std::floor(p.x())), rightColumn);
        auto it = extents.find(c);
        if (it == extents.end())
            extents[c] = {p.y(), p.y()};
        else
            it->second = {qMin(it->second.low, p.y()), qMax(it->second.high, p.y())};
    }
    return extents;
}

} // namespace

class tst_CurveReduction : public QObject
{
    Q_OBJECT

private slots:
    void reducedLineCoversTheSameColumns_data();
    void reducedLineCoversTheSameColumns();
    void nonArraySeriesGivesTheSameLine();
};

void tst_CurveReduction::reducedLineCoversTheSameColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("shownFrom");
    QTest::addColumn<double>("shownTo");
    QTest::addColumn<int>("spikeAt");
    QTest::addColumn<bool>("logarithmic");
    // the canvas is 200 pixels wide; time runs over 1 .. count
    QTest::newRow("a long history on the canvas") << 100000 << 0.0 << 99999.0 << -1 << false;
    QTest::newRow("zoomed in: samples beyond both edges")
        << 100000 << 40000.0 << 45000.0 << -1 << false;
    QTest::newRow("a one-sample spike is kept") << 50000 << 0.0 << 49999.0 << 31234 << false;
    QTest::newRow("fewer samples than columns stay whole") << 150 << 0.0 << 149.0 << 70 << false;
    QTest::newRow("a logarithmic axis") << 100000 << 10.0 << 99999.0 << 5000 << true;
}

void tst_CurveReduction::reducedLineCoversTheSameColumns()
{
    QFETCH(int, count);
    QFETCH(double, shownFrom);
    QFETCH(double, shownTo);
    QFETCH(int, spikeAt);
    QFETCH(bool, logarithmic);
    QVector<QPointF> samples(count);
    // x runs 1..count, never 0, so the logarithmic row has no sample at zero. The y value is a
    // sine of amplitude 1000 plus jitter of -50..50 from (i * 7919 % 101) - 50, which keeps many
    // distinct values in each column.
    for (int i = 0; i < count; ++i)
        samples[i] = QPointF(i + 1, 1000 * std::sin(i / 300.0) + (i * 7919 % 101) - 50);
    // 5000 stays inside the y scale of ±6000, so the spike lands on the canvas and must survive as
    // a column's high.
    if (spikeAt >= 0)
        samples[spikeAt].setY(5000);
    const QRectF canvas(0, 0, 200, 100);
    QwtScaleMap xMap;
    if (logarithmic)
        xMap.setTransformation(new QwtLogTransform);
    // In the zoomed row, the samples 1..39999 and 45001..100000 map outside 0..200 pixels.
    xMap.setScaleInterval(shownFrom, shownTo);
    xMap.setPaintInterval(canvas.left(), canvas.right());
    QwtScaleMap yMap;
    yMap.setScaleInterval(-6000, 6000);
    yMap.setPaintInterval(canvas.bottom(), canvas.top());
    QwtPointSeriesData data(samples);

    // The index range 0..count-1 asks for the whole series.
    const QPolygonF line = kes::columnReducedPolyline(data, xMap, yMap, canvas, 0, count - 1);

    // Every sample mapped to pixels: the line the reduced one must match column by column.
    QPolygonF all;
    for (const QPointF &s : samples)
        all << QPointF(xMap.transform(s.x()), yMap.transform(s.y()));
    // Column -1 and column 201 collect everything beyond the edges. That gives 203 columns, so the
    // reduced line may hold at most 4 * 203 = 812 points.
    const int left = -1, right = 201;
    QVERIFY(line.size() <= 4 * (right - left + 1));
    // Only the row of 150 samples is narrower than the 200-pixel canvas, and there nothing is
    // dropped.
    if (count < canvas.width())
        QCOMPARE(line, all);
    // The first and last samples are kept even when they lie far beyond the edges, so the line
    // still enters and leaves the canvas at the right slope.
    QCOMPARE(line.first(), all.first());
    QCOMPARE(line.last(), all.last());
    for (int i = 1; i < line.size(); ++i)
        QVERIFY(line[i].x() >= line[i - 1].x()); // in the samples' order
    // The same columns, each with the same low and high, mean that the reduced line covers the
    // same pixels as the whole line.
    const auto reduced = columnExtents(line, left, right);
    const auto whole = columnExtents(all, left, right);
    QCOMPARE(reduced.size(), whole.size());
    for (const auto &[column, extent] : whole) {
        QCOMPARE(reduced.at(column).low, extent.low);
        QCOMPARE(reduced.at(column).high, extent.high);
    }
}

// A series that is no plain array is read sample by sample, with the same result.
void tst_CurveReduction::nonArraySeriesGivesTheSameLine()
{
    // The same 20000 points are built twice, once as separate x and y vectors and once as points,
    // and both series must reduce to an identical polygon.
    QVector<double> xs, ys;
    for (int i = 0; i < 20000; ++i) {
        xs << i;
        // i % 13 bounds the values to ±12, inside the y scale of ±13.
        ys << std::cos(i / 50.0) * (i % 13);
    }
    const QRectF canvas(0, 0, 120, 80);
    QwtScaleMap xMap;
    xMap.setScaleInterval(0, 19999);
    xMap.setPaintInterval(0, 120);
    QwtScaleMap yMap;
    yMap.setScaleInterval(-13, 13);
    yMap.setPaintInterval(80, 0);
    QVector<QPointF> points;
    for (int i = 0; i < xs.size(); ++i)
        points << QPointF(xs[i], ys[i]);
    const QwtPointArrayData arrays(xs, ys);
    const QwtPointSeriesData array(points);
    // a middle range of the samples only
    QCOMPARE(kes::columnReducedPolyline(arrays, xMap, yMap, canvas, 500, 15000),
             kes::columnReducedPolyline(array, xMap, yMap, canvas, 500, 15000));
    // The range starts at index 500, so the line opens with sample 500 rather than sample 0.
    QCOMPARE(kes::columnReducedPolyline(array, xMap, yMap, canvas, 500, 15000).first(),
             QPointF(xMap.transform(500), yMap.transform(ys[500])));
}

QTEST_GUILESS_MAIN(tst_CurveReduction)
#include "tst_curvereduction.moc"
