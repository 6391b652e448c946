/*
 * Runs the library canvas's own enter or leave handling first, then emits entered or leaved.
 */
#include "graph/kesplotcanvas.h"

KesPlotCanvas::KesPlotCanvas(QwtPlot *plot)
    : QwtPlotCanvas(plot)
{
}

void KesPlotCanvas::enterEvent(QEvent *event)
{
    QwtPlotCanvas::enterEvent(event);
    emit entered();
}

void KesPlotCanvas::leaveEvent(QEvent *event)
{
    QwtPlotCanvas::leaveEvent(event);
    emit leaved();
}
