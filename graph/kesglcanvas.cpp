/*
 * An OpenGL plot canvas that emits entered and leaved after the base handlers run.
 */
#include "graph/kesglcanvas.h"

KesGLCanvas::KesGLCanvas(QwtPlot *plot)
    : QwtPlotGLCanvas(plot)
{
}

void KesGLCanvas::enterEvent(QEvent *event)
{
    QwtPlotGLCanvas::enterEvent(event);
    emit entered();
}

void KesGLCanvas::leaveEvent(QEvent *event)
{
    QwtPlotGLCanvas::leaveEvent(event);
    emit leaved();
}
