/*
 * A Qwt curve that remembers its slot index and Y-axis number and puts both, with colour,
 * visibility and emphasis, into its legend data for the legend item to paint. When the curve is on
 * a right-side axis, it draws through that axis's own scale map taken from KesPlot. Lines far
 * denser than the canvas's pixel columns are thinned before drawing.
 */
#include "graph/kescurve.h"

#include "graph/curvereduction.h"
#include "graph/kesplot.h"

#include <QPainter>
#include <QPen>

#include <qwt_clipper.h>
#include <qwt_painter.h>

KesCurve::KesCurve(const QString &title)
    : QwtPlotCurve(title)
{
}

void KesCurve::setAxisNumber(int number)
{
    m_axisNumber = number;
    // The library's own right axis stays hidden; it only keeps curves on right-side axes out
    // of the left axis's autoscaling.
    setYAxis(number > 0 ? QwtPlot::yRight : QwtPlot::yLeft);
}

QList<QwtLegendData> KesCurve::legendData() const
{
    QList<QwtLegendData> list = QwtPlotCurve::legendData();
    // With no legend data from the base class there is no entry to extend.
    if (list.isEmpty())
        return list;
    QwtLegendData &data = list.first();
    data.setValue(ColorRole, pen().color());
    data.setValue(IndexRole, m_index);
    data.setValue(AxisNumberRole, m_axisNumber);
    data.setValue(VisibleRole, isVisible());
    data.setValue(EmphasisedRole, m_emphasised);
    return list;
}

void KesCurve::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                          const QRectF &canvasRect, int from, int to) const
{
    const auto *kesPlot = qobject_cast<const KesPlot *>(plot());
    // Only a KesPlot knows the right-side maps. An axis number out of range, or a curve on another
    // plot, falls back to the map the plot passed in.
    if (kesPlot && m_axisNumber > 0 && m_axisNumber < KesPlot::rightAxisCount) {
        QwtPlotCurve::drawSeries(painter, xMap, kesPlot->rightAxisMap(m_axisNumber, yMap),
                                 canvasRect, from, to);
        return;
    }
    QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}

void KesCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                         const QRectF &canvasRect, int from, int to) const
{
    // Up to four points per column keep the reduced line as it was; fewer samples than that
    // gain nothing from the reduction.
    const int columns = qMax(1, int(canvasRect.width()));
    // Example: on an 800-pixel-wide canvas, up to 3200 samples are drawn as they are. Filled
    // curves and fitted curves always take the base path, since the reduction only handles a plain
    // polyline.
    if (to - from + 1 <= 4 * columns || brush().style() != Qt::NoBrush ||
        testCurveAttribute(Fitted)) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    QPolygonF line = kes::columnReducedPolyline(*data(), xMap, yMap, canvasRect, from, to);
    if (testPaintAttribute(ClipPolygons)) {
        // The clip rectangle is widened by the pen width, at least 1, so lines at the edge are not
        // cut short.
        const qreal pw = qMax(qreal(1.0), painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
    }
    QwtPainter::drawPolyline(painter, line);
}
