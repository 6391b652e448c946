#pragma once

#include "graph/kesplot.h"

#include <qwt_plot_zoomer.h>

class QWidget;

// A zoomer on the time axis and one Y axis of a KesPlot, the right-side axes included. A plain
// drag zooms both directions, Shift+drag the time only, Control+drag (which wins) the values
// only; a drag from right to left steps one zoom level back.
class KesZoomer : public QwtPlotZoomer
{
    Q_OBJECT

public:
    enum ZoomMode { Both = 0, TimeOnly = 1, ValuesOnly = 2 };

    explicit KesZoomer(QWidget *canvas);

    // The time axis (QwtPlot::xBottom or xTop) and the Y axis this zoomer works on; the zoom
    // base becomes their current scales.
    void setAxes(int xAxis, KesAxisId yAxis);
    KesAxisId yAxisId() const { return m_yAxis; }
    int zoomMode() const { return m_zoomMode; }

    // current scales of the two axes as a zoom rectangle
    QRectF axesRect() const;

    using QwtPlotZoomer::setZoomBase;
    void setZoomBase(bool doReplot = true) override;
    void setZoomBase(const QRectF &base) override;
    void rescale() override;

protected:
    QPolygon adjustedPoints(const QPolygon &points) const override;
    void widgetMousePressEvent(QMouseEvent *event) override;
    void widgetMouseReleaseEvent(QMouseEvent *event) override;
    bool end(bool ok = true) override;

private:
    KesPlot *kesPlot() const;
    bool onRightAxis() const { return m_yAxis.side == KesAxisId::Right; }

    KesAxisId m_yAxis;
    int m_zoomMode = Both;
};
