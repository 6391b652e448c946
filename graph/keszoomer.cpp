/*
 * Zooms a KesPlot on the time axis and one Y axis. For the left axis each step falls through to
 * the library zoomer. For a right-side axis the zoomer keeps its own zoom base, turns the dragged
 * pixels into values through KesPlot's map of that axis, and applies a zoom through setYAxisScale.
 * Each left press picks the zoom mode, adjustedPoints stretches the drag over the whole pick area
 * in the fixed direction, and release or end turns the drag into a zoom or a step back.
 */
#include "graph/keszoomer.h"

#include <QMouseEvent>
#include <QStack>

KesZoomer::KesZoomer(QWidget *canvas)
    : QwtPlotZoomer(canvas, false)
{
}

KesPlot *KesZoomer::kesPlot() const
{
    // plot() is const here, so the cast drops const; the result is null when the plot is no
    // KesPlot, and every caller checks it.
    return qobject_cast<KesPlot *>(const_cast<QwtPlot *>(plot()));
}

void KesZoomer::setAxes(int xAxis, KesAxisId yAxis)
{
    m_yAxis = yAxis;
    // A right-side axis is not one of the library's axes: the zoomer is told the library's
    // hidden right axis and maps the values itself.
    setAxis(xAxis, onRightAxis() ? QwtPlot::yRight : QwtPlot::yLeft);
    // Resets the zoom stack to the current scales without a replot, through this class's override
    // when the axis is on the right.
    setZoomBase(false);
}

QRectF KesZoomer::axesRect() const
{
    const KesPlot *p = kesPlot();
    if (!p)
        return {};
    const QwtInterval x = p->axisInterval(xAxis());
    const QwtInterval y = p->yAxisInterval(m_yAxis);
    return QRectF(x.minValue(), y.minValue(), x.width(), y.width()).normalized();
}

void KesZoomer::setZoomBase(bool doReplot)
{
    if (!onRightAxis()) {
        QwtPlotZoomer::setZoomBase(doReplot);
        return;
    }
    if (doReplot && plot())
        plot()->replot();
    // The base is read after the optional replot, so it holds the intervals the replot has just
    // set.
    setZoomBase(axesRect());
}

void KesZoomer::setZoomBase(const QRectF &base)
{
    if (!onRightAxis()) {
        QwtPlotZoomer::setZoomBase(base);
        return;
    }
    // A one-entry stack at index 0 makes the base both the only zoom level and the current one.
    QStack<QRectF> stack;
    stack.push(base);
    setZoomStack(stack, 0);
}

void KesZoomer::rescale()
{
    KesPlot *p = kesPlot();
    if (!p || !onRightAxis()) {
        QwtPlotZoomer::rescale();
        return;
    }
    const QRectF rect = zoomRect();
    // Nothing is rescaled when both axes already show the zoom rectangle.
    if (rect == axesRect())
        return;
    const bool doReplot = p->autoReplot();
    // Auto replot is held off so that the two scale changes give one replot instead of two.
    p->setAutoReplot(false);
    p->setAxisScale(xAxis(), rect.left(), rect.right());
    p->setYAxisScale(m_yAxis, rect.top(), rect.bottom());
    p->setAutoReplot(doReplot);
    p->replot();
}

QPolygon KesZoomer::adjustedPoints(const QPolygon &points) const
{
    // Only a two-point drag is adjusted; any other selection gives an empty polygon.
    if (points.size() != 2)
        return {};
    const QRect area = pickArea().boundingRect().toRect();
    switch (m_zoomMode) {
    case ValuesOnly:
        // With values only, the rectangle spans the pick area's full width, so the time scale
        // stays: a drag from (40,30) to (90,80) over an area from x 0 to 500 becomes (0,30) to
        // (500,80).
        return QPolygon(QVector<QPoint>{QPoint(area.left(), points[0].y()),
                                        QPoint(area.right(), points[1].y())});
    case TimeOnly:
        return QPolygon(QVector<QPoint>{QPoint(points[0].x(), area.top()),
                                        QPoint(points[1].x(), area.bottom())});
    default:
        return points;
    }
}

void KesZoomer::widgetMousePressEvent(QMouseEvent *event)
{
    // Control is tested first, so Control+Shift zooms the values only; the pattern is set to the
    // held modifier so that this press is taken as the start of a selection.
    if (event->button() & Qt::LeftButton) {
        if (event->modifiers() & Qt::ControlModifier) {
            m_zoomMode = ValuesOnly;
            setMousePattern(MouseSelect1, Qt::LeftButton, Qt::ControlModifier);
        } else if (event->modifiers() & Qt::ShiftModifier) {
            m_zoomMode = TimeOnly;
            setMousePattern(MouseSelect1, Qt::LeftButton, Qt::ShiftModifier);
        } else {
            m_zoomMode = Both;
            setMousePattern(MouseSelect1, Qt::LeftButton);
        }
    }
    QwtPlotZoomer::widgetMousePressEvent(event);
}

void KesZoomer::widgetMouseReleaseEvent(QMouseEvent *event)
{
    const QPolygon points = selection();
    // A drag that ends left of its start cancels the selection and steps one zoom level back
    // instead of zooming.
    if (!points.isEmpty() && points.last().x() < points.first().x()) {
        reset();
        zoom(-1);
        return;
    }
    QwtPlotZoomer::widgetMouseReleaseEvent(event);
}

bool KesZoomer::end(bool ok)
{
    if (!onRightAxis())
        return QwtPlotZoomer::end(ok);
    // As the library's zoomer, with the right-side axis's own map for the values.
    if (!QwtPlotPicker::end(ok))
        return false;
    const KesPlot *p = kesPlot();
    const QPolygon points = selection();
    if (!p || points.size() < 2)
        return false;
    // Screen y grows downward, so the rectangle's top pixel gives the larger value; the result is
    // normalized before zooming.
    const QRect rect = QRect(points.first(), points.last()).normalized();
    const QwtScaleMap xMap = p->canvasMap(xAxis());
    const QwtScaleMap yMap = p->yAxisMap(m_yAxis);
    QRectF zoomed(QPointF(xMap.invTransform(rect.left()), yMap.invTransform(rect.top())),
                  QPointF(xMap.invTransform(rect.right()), yMap.invTransform(rect.bottom())));
    zoom(zoomed.normalized());
    return true;
}
