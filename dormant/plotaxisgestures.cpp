/*
 * Events from a watched axis widget are matched to the plot's axis and turned into scale changes.
 * A wheel step rescales that axis through zoomed. Press, move and release track a drag, whose
 * pixel travel is turned into a value shift with the widget's own scale map. The only state is the
 * drag flag and the last pointer position: both are set on press, and the position is updated on
 * each move.
 */
#include "dormant/plotaxisgestures.h"

#include "graph/kesplot.h"

#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The left axis goes through QwtPlot's own yLeft scale; every other side goes through the plot's
// per-axis setter.
void setScale(KesPlot *plot, KesAxisId axis, const QwtInterval &scale)
{
    if (axis.side == KesAxisId::Left)
        plot->setAxisScale(QwtPlot::yLeft, scale.minValue(), scale.maxValue());
    else
        plot->setYAxisScale(axis, scale.minValue(), scale.maxValue());
}

} // namespace

int PlotAxisGestures::wheelStep(const QWheelEvent *event)
{
    if (!event->pixelDelta().isNull())
        return 10 * event->pixelDelta().y();
    const QPoint degrees = event->angleDelta() / 8;
    if (!degrees.isNull())
        return qRound(degrees.y() / 15.0);
    return 0;
}

QwtInterval PlotAxisGestures::zoomed(const QwtInterval &scale, bool zoomIn)
{
    const double range = scale.maxValue() - scale.minValue();
    const double d = zoomIn ? 0.05 * range : -0.05 * range;
    return QwtInterval(scale.minValue() + d, scale.maxValue() - d);
}

void PlotAxisGestures::handle(KesPlot *plot, QObject *watched, QEvent *event)
{
    // The name check is a cheap test before the cast; events of other widgets pass untouched.
    if (!plot || !watched->objectName().startsWith(QLatin1String("QwtPlotAxis")))
        return;
    auto *widget = qobject_cast<QwtScaleWidget *>(watched);
    if (!widget)
        return;
    const KesAxisId axis = plot->axisOf(widget);
    switch (event->type()) {
    case QEvent::Wheel: {
        const int step = wheelStep(static_cast<QWheelEvent *>(event));
        // A step of 0 counts as zoom out.
        setScale(plot, axis, zoomed(plot->yAxisInterval(axis), step > 0));
        plot->replot();
        break;
    }
    case QEvent::MouseButtonPress:
        m_last = static_cast<QMouseEvent *>(event)->localPos().toPoint();
        m_dragging = true;
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const QPoint now = static_cast<QMouseEvent *>(event)->localPos().toPoint();
        const QwtScaleMap map = widget->scaleDraw()->scaleMap();
        // Subtracting the value difference keeps the value first pressed under the pointer, so the
        // scale follows the drag; m_last then moves on so each move shifts only by its own travel.
        const double shift = map.invTransform(now.y()) - map.invTransform(m_last.y());
        const QwtInterval scale = plot->yAxisInterval(axis);
        setScale(plot, axis, QwtInterval(scale.minValue() - shift, scale.maxValue() - shift));
        plot->replot();
        m_last = now;
        break;
    }
    default:
        break;
    }
}
