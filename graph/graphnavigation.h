#pragma once

#include "graph/kesplot.h"

#include <QObject>
#include <QPoint>

class GraphReadout;
class KesZoomer;
class QWheelEvent;
class QwtScaleWidget;

// The graph window's navigation: the live span and zooming with the wheel, zooming or moving
// one Y axis from its scale, panning with the right button, and the arrow keys. The window
// hands it the events it filters on the canvas and the Y-axis widgets; what the canvas does for
// the read-outs and the legend goes on to the window's GraphReadout.
class GraphNavigation : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 longestSpan = 10000;

    // window: whose coordinates zoomInAt and zoomOutAt take; selector: the zoomer whose
    // selection in progress the canvas leaves alone
    GraphNavigation(QWidget *window, KesPlot *plot, KesZoomer *selector, GraphReadout *readout,
                    QObject *parent = nullptr);

    // the width of the live time window while running
    qint64 span() const { return m_span; }
    // positions in window coordinates
    void zoomInAt(int x, int y);
    void zoomOutAt(int x, int y);
    // a wheel turn over the window
    void wheel(QWheelEvent *event);

    // filtered events; true when the canvas event is used up
    bool canvasEvent(QEvent *event);
    void axisWidgetEvent(QwtScaleWidget *widget, QEvent *event);

signals:
    // the scales changed under the pointer: the sample markers follow
    void zoomed();

private:
    void zoomAt(int x, int y, double factor);
    void shiftYAxis(KesAxisId axis, double by);
    void shiftTimeAxis(double by);
    static int wheelSteps(const QWheelEvent *event);

    QWidget *m_window;
    KesPlot *m_plot;
    KesZoomer *m_selector;
    GraphReadout *m_readout;
    qint64 m_span = longestSpan;
    bool m_panning = false;
    QPoint m_panPoint;
    bool m_axisDragging = false;
    QPoint m_axisDragPoint;
};
