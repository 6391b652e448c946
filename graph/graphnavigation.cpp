/*
 * Turns the events the graph window filters into changes of the plot's scales. A wheel turn sets
 * the live span or zooms all axes about the pointer, and a turn or drag on a Y scale zooms or
 * moves that axis alone. A right-button drag pans every axis, and the arrow keys step the view.
 * Canvas clicks and moves that are not used here go on to GraphReadout for the reference, the
 * legend hover and legend toggling. While the selector zoomer is active, canvas mouse events are
 * left to it.
 */
#include "graph/graphnavigation.h"

#include "graph/graphreadout.h"
#include "graph/keszoomer.h"

#include <qwt_scale_widget.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Fraction cut from each end of an interval per zoom step: zoomedAbout keeps 1 - 2 * 0.05 = 90 %
// of the width when zooming in and 110 % when zooming out.
constexpr double zoomStep = 0.05;
// An arrow key moves the view by 1 % of the visible width or height.
constexpr double keyStep = 0.01;
// Shift with the wheel changes the live span by this much per event, whatever the size of the
// turn, and keeps it between shortestSpan and longestSpan.
constexpr qint64 spanStep = 1000;
constexpr qint64 shortestSpan = 1000;

// Every Y axis the plot has, the left one first; zooming and panning move all of them together.
QVector<KesAxisId> yAxes()
{
    QVector<KesAxisId> axes{KesAxisId::left()};
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        axes << KesAxisId::right(j);
    return axes;
}

// The interval zoomed by factor (positive: in) so that value v stays where it is.
QwtInterval zoomedAbout(const QwtInterval &iv, double v, double factor)
{
    // Example: interval [0, 100], v = 50, factor 0.05 gives keep = 0.9 and lo = 50 - 50 * 0.9 = 5,
    // so the result is [5, 95] and 50 stays in the middle. Factor -0.05 gives [-5, 105]. For any
    // v, its relative place in the interval is unchanged.
    const double keep = 1.0 - 2.0 * factor;
    const double lo = v - (v - iv.minValue()) * keep;
    return QwtInterval(lo, lo + iv.width() * keep);
}

} // namespace

// Touchpad pixel deltas are used first. Otherwise angleDelta is in eighths of a degree, so a
// 15-degree notch of 120 gives 1. Callers only test whether the result is above zero.
int GraphNavigation::wheelSteps(const QWheelEvent *event)
{
    if (!event->pixelDelta().isNull())
        return event->pixelDelta().y() * 10;
    return event->angleDelta().y() / 8 / 15;
}

GraphNavigation::GraphNavigation(QWidget *window, KesPlot *plot, KesZoomer *selector,
                                 GraphReadout *readout, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_plot(plot)
    , m_selector(selector)
    , m_readout(readout)
{
}

void GraphNavigation::wheel(QWheelEvent *event)
{
    const int steps = wheelSteps(event);
    // Example: a span of 10000 stays 10000 on a turn up and becomes 9000 on a turn down; it never
    // drops below 1000.
    if (event->modifiers() & Qt::ShiftModifier) {
        m_span = qBound(shortestSpan, m_span + (steps > 0 ? spanStep : -spanStep), longestSpan);
    } else if (event->modifiers() & Qt::ControlModifier) {
        const QPoint pos = event->position().toPoint();
        if (steps > 0)
            zoomInAt(pos.x(), pos.y());
        else
            zoomOutAt(pos.x(), pos.y());
    }
    // The event is accepted with any modifiers, even when nothing changed, so the turn is not
    // passed on.
    event->accept();
}

void GraphNavigation::zoomInAt(int x, int y)
{
    zoomAt(x, y, zoomStep);
}

void GraphNavigation::zoomOutAt(int x, int y)
{
    zoomAt(x, y, -zoomStep);
}

void GraphNavigation::zoomAt(int x, int y, double factor)
{
    const QVector<KesAxisId> axes = yAxes();
    // Converts window coordinates to canvas coordinates, where the scale maps work.
    QPoint at = m_plot->canvas()->mapFrom(m_window, QPoint(x, y));
    QVector<double> before;
    for (const KesAxisId &axis : axes) {
        const double v = m_plot->yAxisMap(axis).invTransform(at.y());
        before << v;
        const QwtInterval iv = zoomedAbout(m_plot->yAxisInterval(axis), v, factor);
        m_plot->setYAxisScale(axis, iv.minValue(), iv.maxValue());
    }
    const double t = m_plot->canvasMap(QwtPlot::xBottom).invTransform(at.x());
    const QwtInterval time = zoomedAbout(m_plot->axisInterval(QwtPlot::xBottom), t, factor);
    m_plot->setAxisScale(QwtPlot::xBottom, time.minValue(), time.maxValue());
    // New labels can change the scales' widths and so move the canvas: what was under the
    // pointer is put back under it once the layout has followed.
    m_plot->updateAxes();
    static_cast<QwtPlot *>(m_plot)->updateLayout();
    // Mapped again after updateLayout because the canvas may have moved; the shifts below put each
    // value recorded in before, and t, back under the pointer.
    at = m_plot->canvas()->mapFrom(m_window, QPoint(x, y));
    for (int i = 0; i < axes.size(); ++i)
        shiftYAxis(axes[i], -(m_plot->yAxisMap(axes[i]).invTransform(at.y()) - before[i]));
    shiftTimeAxis(-(m_plot->canvasMap(QwtPlot::xBottom).invTransform(at.x()) - t));
    m_plot->updateAxes();
    // Emitted before the replot, so the markers follow the new scales in the same redraw.
    emit zoomed();
    m_plot->replot();
}

void GraphNavigation::shiftYAxis(KesAxisId axis, double by)
{
    const QwtInterval iv = m_plot->yAxisInterval(axis);
    m_plot->setYAxisScale(axis, iv.minValue() + by, iv.maxValue() + by);
}

void GraphNavigation::shiftTimeAxis(double by)
{
    const QwtInterval iv = m_plot->axisInterval(QwtPlot::xBottom);
    m_plot->setAxisScale(QwtPlot::xBottom, iv.minValue() + by, iv.maxValue() + by);
}

void GraphNavigation::axisWidgetEvent(QwtScaleWidget *widget, QEvent *event)
{
    // The axis this scale widget belongs to; turns and drags act on it alone.
    const KesAxisId axis = m_plot->axisOf(widget);
    switch (event->type()) {
    case QEvent::Wheel: {
        // A turn over a scale zooms that axis about its centre.
        const double factor =
            wheelSteps(static_cast<QWheelEvent *>(event)) > 0 ? zoomStep : -zoomStep;
        const QwtInterval iv = m_plot->yAxisInterval(axis);
        const double d = factor * iv.width();
        // Cuts d from both ends: [0, 100] becomes [5, 95] on a turn up and [-5, 105] on a turn
        // down, with the centre unchanged.
        m_plot->setYAxisScale(axis, iv.minValue() + d, iv.maxValue() - d);
        m_plot->replot();
        break;
    }
    case QEvent::MouseButtonPress:
        // Any button starts a drag. Each move then shifts the axis by the value difference between
        // the last and the new pointer position, so the grabbed value stays under the pointer.
        m_axisDragging = true;
        m_axisDragPoint = static_cast<QMouseEvent *>(event)->pos();
        break;
    case QEvent::MouseButtonRelease:
        m_axisDragging = false;
        break;
    case QEvent::MouseMove:
        if (m_axisDragging) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
            const QwtScaleMap map = m_plot->yAxisMap(axis);
            shiftYAxis(axis, -(map.invTransform(pos.y()) - map.invTransform(m_axisDragPoint.y())));
            m_plot->replot();
            m_axisDragPoint = pos;
        }
        break;
    default:
        break;
    }
}

bool GraphNavigation::canvasEvent(QEvent *event)
{
    // While the selector is drawing a selection, mouse events return false and are left to it.
    const bool selecting = m_selector->isActive();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (selecting)
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        // The legend takes its own clicks: they neither zoom nor pan.
        if (m_readout->insideLegend(e->pos()))
            return true;
        // Alt+left pins a reference and still goes on to the zoomer. Alt+right removes a pinned
        // reference and is used up; with nothing pinned, it starts panning like a plain right
        // press.
        if (e->modifiers() & Qt::AltModifier) {
            if (e->buttons() & Qt::LeftButton)
                m_readout->pinReference(e->pos());
            else if ((e->buttons() & Qt::RightButton) && m_readout->unpinReference())
                return true;
        }
        if (e->buttons() & Qt::RightButton) {
            m_panning = true;
            m_panPoint = e->pos();
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (selecting)
            return false;
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        // Every axis shifts by the value difference since the last move, so the grabbed point
        // stays under the pointer.
        if (m_panning) {
            for (const KesAxisId &axis : yAxes()) {
                const QwtScaleMap map = m_plot->yAxisMap(axis);
                shiftYAxis(axis, -(map.invTransform(pos.y()) - map.invTransform(m_panPoint.y())));
            }
            const QwtScaleMap time = m_plot->canvasMap(QwtPlot::xBottom);
            shiftTimeAxis(-(time.invTransform(pos.x()) - time.invTransform(m_panPoint.x())));
            m_plot->replot();
            m_panPoint = pos;
            return true;
        }
        // Without a pan, a move only updates the legend hover.
        m_readout->hoverAt(pos);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (selecting)
            return false;
        // A release over a legend entry flips that curve's visibility; every release also ends a
        // pan.
        m_readout->toggleLegendEntriesAt(static_cast<QMouseEvent *>(event)->pos());
        m_panning = false;
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up adds to both ends of each Y scale, so the curves move down on screen; Down does the
        // opposite.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            const double w = m_plot->axisInterval(QwtPlot::xBottom).width();
            shiftTimeAxis(key == Qt::Key_Left ? -keyStep * w : keyStep * w);
        } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
            for (const KesAxisId &axis : yAxes()) {
                const double w = m_plot->yAxisInterval(axis).width();
                shiftYAxis(axis, key == Qt::Key_Up ? keyStep * w : -keyStep * w);
            }
        } else {
            // Other keys are not used up and pass on.
            return false;
        }
        m_plot->replot();
        return true;
    }
    default:
        return false;
    }
}
