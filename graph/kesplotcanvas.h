#pragma once

#include <qwt_plot_canvas.h>

// The raster canvas of the graph's plot; reports the pointer entering and leaving it.
class KesPlotCanvas : public QwtPlotCanvas
{
    Q_OBJECT

public:
    explicit KesPlotCanvas(QwtPlot *plot = nullptr);

signals:
    void entered();
    void leaved();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
