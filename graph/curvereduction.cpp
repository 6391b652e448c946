#include "graph/curvereduction.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace kes {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// One pixel column's run of samples, as sample values; they are mapped to the canvas only
// when the run is appended, as the lowest and highest value map to the lowest and highest
// point on a linear or logarithmic axis alike.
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
    void appendTo(QPolygonF &line, const QwtScaleMap &xMap, const QwtScaleMap &yMap) const
    {
        const auto map = [&](const QPointF &p) {
            return QPointF(xMap.transform(p.x()), yMap.transform(p.y()));
        };
        line << map(first);
        const bool lowFirst = lowIndex <= highIndex;
        const int a = lowFirst ? lowIndex : highIndex;
        const int b = lowFirst ? highIndex : lowIndex;
        if (a != firstIndex && a != lastIndex)
            line << map(lowFirst ? low : high);
        if (b != a && b != firstIndex && b != lastIndex)
            line << map(lowFirst ? high : low);
        if (lastIndex != firstIndex)
            line << map(last);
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
    const auto columnOf = [&](double value) {
        const double x = xMap.transform(value);
        // a sample that maps to no number keeps to the right of the canvas
        return std::isfinite(x) ? qBound(leftColumn, int(std::floor(x)), rightColumn) : rightColumn;
    };
    // On a linear time axis growing to the right the values that fall into the current column
    // are known, so most samples are placed by two comparisons rather than by mapping them.
    const bool linear = xMap.transformation() == nullptr && xMap.p1() < xMap.p2();
    double columnFrom = infinity, columnTo = -infinity;
    Run run;
    int column = std::numeric_limits<int>::min();
    for (int i = from; i <= to; ++i) {
        const QPointF sample = points ? points[i] : data.sample(i);
        if (sample.x() >= columnFrom && sample.x() < columnTo) {
            run.add(i, sample);
            continue;
        }
        const int c = columnOf(sample.x());
        if (c == column) {
            run.add(i, sample);
            continue;
        }
        if (column != std::numeric_limits<int>::min())
            run.appendTo(line, xMap, yMap);
        column = c;
        run.start(i, sample);
        if (linear) {
            const double a = c == leftColumn ? -infinity : xMap.invTransform(c);
            const double b = c == rightColumn ? infinity : xMap.invTransform(c + 1);
            // kept clear of the column's ends, where rounding decides: a sample there is mapped
            const double margin = std::isfinite(b - a) ? (b - a) * 1e-6 : 0.0;
            columnFrom = a + margin;
            columnTo = b - margin;
        }
    }
    run.appendTo(line, xMap, yMap);
    return line;
}

} // namespace kes
