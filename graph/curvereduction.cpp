#include "graph/curvereduction.h"

#include <QtMath>

#include <cmath>

#include <limits>

namespace kes {

namespace {

// One pixel column's run of samples, in canvas coordinates.
struct Run
{
    int firstIndex = 0;
    int lastIndex = 0;
    int lowIndex = 0;
    int highIndex = 0;
    QPointF first, last, low, high;

    void start(int i, const QPointF &p)
    {
        firstIndex = lastIndex = lowIndex = highIndex = i;
        first = last = low = high = p;
    }
    void add(int i, const QPointF &p)
    {
        lastIndex = i;
        last = p;
        if (p.y() < low.y()) {
            low = p;
            lowIndex = i;
        }
        if (p.y() > high.y()) {
            high = p;
            highIndex = i;
        }
    }
    void appendTo(QPolygonF &line) const
    {
        line << first;
        const bool lowFirst = lowIndex <= highIndex;
        const int a = lowFirst ? lowIndex : highIndex;
        const int b = lowFirst ? highIndex : lowIndex;
        if (a != firstIndex && a != lastIndex)
            line << (lowFirst ? low : high);
        if (b != a && b != firstIndex && b != lastIndex)
            line << (lowFirst ? high : low);
        if (lastIndex != firstIndex)
            line << last;
    }
};

} // namespace

QPolygonF columnReducedPolyline(const QwtSeriesData<QPointF> &data, const QwtScaleMap &xMap,
                                const QwtScaleMap &yMap, const QRectF &canvasRect, int from, int to)
{
    QPolygonF line;
    from = qMax(0, from);
    to = qMin(to, int(data.size()) - 1);
    if (from > to)
        return line;
    const int leftColumn = qFloor(canvasRect.left()) - 1;
    const int rightColumn = qCeil(canvasRect.right()) + 1;
    line.reserve(4 * (rightColumn - leftColumn + 1));
    // the array behind the usual point series is read directly rather than through a call per
    // sample
    const auto *array = dynamic_cast<const QwtArraySeriesData<QPointF> *>(&data);
    const QPointF *points = array ? array->samples().constData() : nullptr;
    Run run;
    int column = std::numeric_limits<int>::min();
    for (int i = from; i <= to; ++i) {
        const QPointF sample = points ? points[i] : data.sample(i);
        const QPointF p(xMap.transform(sample.x()), yMap.transform(sample.y()));
        // a sample that maps to no number (an infinite or missing value) keeps its own column
        const double x = qIsFinite(p.x()) ? p.x() : double(rightColumn);
        const int c = qBound(leftColumn, int(std::floor(x)), rightColumn);
        if (c == column) {
            run.add(i, p);
            continue;
        }
        if (column != std::numeric_limits<int>::min())
            run.appendTo(line);
        column = c;
        run.start(i, p);
    }
    run.appendTo(line);
    return line;
}

} // namespace kes
