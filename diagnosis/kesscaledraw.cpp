#include "diagnosis/kesscaledraw.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <qwt_scale_map.h>

KesScaleDraw::~KesScaleDraw() = default;

void KesScaleDraw::drawBackbone(QPainter *painter) const
{
    const double a = scaleMap().transform(bandMin);
    const double b = scaleMap().transform(bandMax);
    // Scale angles run clockwise from 12 o'clock; the painter counts counter-clockwise from
    // 3 o'clock. Band ends outside the scale are drawn all the same.
    const int a1 = int(std::floor(std::min(a, b) - 90.0 + 0.5));
    const int a2 = int(std::floor(std::max(a, b) - 90.0 + 0.5));
    painter->save();
    painter->setPen(QPen(QBrush(Qt::darkGreen), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double r = radius();
    const QRectF square(center().x() - r, center().y() - r, 2 * r, 2 * r);
    painter->drawArc(square, -a2 * 16, (a2 - a1 + 1) * 16);
    painter->restore();
}
