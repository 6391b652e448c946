#pragma once

#include <qwt_plot_legenditem.h>

// The legend inside the canvas: per curve a colour swatch carrying the curve's Y-axis number,
// then its title; a hidden curve is dimmed and the entry under the pointer is underlaid gray.
class KesLegendItem : public QwtPlotLegendItem
{
public:
    KesLegendItem() = default;

protected:
    void drawLegendData(QPainter *painter, const QwtPlotItem *item, const QwtLegendData &data,
                        const QRectF &rect) const override;
};
