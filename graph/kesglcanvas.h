#pragma once

#include <qwt_plot_glcanvas.h>

// The OpenGL canvas of the graph's plot; reports the pointer entering and leaving it. Made only
// where KesPlot::openGLAvailable() says a context can be had.
class KesGLCanvas : public QwtPlotGLCanvas
{
    Q_OBJECT

public:
    explicit KesGLCanvas(QwtPlot *plot = nullptr);

signals:
    void entered();
    void leaved();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
