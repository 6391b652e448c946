#pragma once

#include <QPolygonF>
#include <QRectF>

#include <qwt_scale_map.h>
#include <qwt_series_data.h>

namespace kes {

// The polyline of samples `from` to `to` in canvas coordinates with at most four points per
// pixel column: the first and last sample of each run of samples in one column and the lowest
// and highest between them, in their order. Drawn as a line it covers the same pixels as all
// the samples would, so a long history draws in time proportional to the canvas width. Samples
// left or right of the canvas each fall into one column of their own, which keeps the line
// that enters or leaves the canvas.
QPolygonF columnReducedPolyline(const QwtSeriesData<QPointF> &data, const QwtScaleMap &xMap,
                                const QwtScaleMap &yMap, const QRectF &canvasRect, int from,
                                int to);

} // namespace kes
