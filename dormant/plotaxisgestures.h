#pragma once

#include <qwt_interval.h>

#include <QPoint>

class KesPlot;
class QEvent;
class QObject;
class QWheelEvent;

// Direct zoom and drag of a plot's axis, shared by the FFT and spectrogram dialogs: the wheel
// over an axis widget zooms that axis by 5 % of its range at each end, and a drag with a mouse
// button held shifts its scale with the pointer. The dialogs feed it the events of the axis
// widgets they watch.
class PlotAxisGestures
{
public:
    // Handles the event if watched is one of the plot's axis widgets; never consumes it.
    void handle(KesPlot *plot, QObject *watched, QEvent *event);
    bool isDragging() const { return m_dragging; }

    // The wheel's step: 10 x the vertical pixel delta where the device gives one, else the
    // vertical whole degrees divided by 15 and rounded, else 0. Above 0 zooms in.
    static int wheelStep(const QWheelEvent *event);
    // lower + 0.05 x range to upper - 0.05 x range (in), or the same outward (out)
    static QwtInterval zoomed(const QwtInterval &scale, bool zoomIn);

private:
    bool m_dragging = false;
    QPoint m_last;
};
