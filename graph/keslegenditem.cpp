/*
 * Paints each legend entry from the roles KesCurve puts in its legend data: an optional gray
 * underlay, a 12-pixel colour swatch labelled with the axis number, and the title.
 */
#include "graph/keslegenditem.h"

#include "graph/kescurve.h"

#include <QPainter>

namespace {
constexpr int swatchSize = 12;
}

void KesLegendItem::drawLegendData(QPainter *painter, const QwtPlotItem *,
                                   const QwtLegendData &data, const QRectF &rect) const
{
    painter->save();
    // The emphasised entry is underlaid gray across its whole rectangle.
    if (data.value(KesCurve::EmphasisedRole).toBool())
        painter->fillRect(rect, Qt::gray);

    // Swatch and text are inset 2 pixels from the left and 3 from the top, and limited to the
    // painter's clip where one is set.
    QRect clip = rect.toRect();
    clip.setLeft(clip.left() + 2);
    clip.setTop(clip.top() + 3);
    if (painter->hasClipping())
        clip &= painter->clipBoundingRect().toAlignedRect();

    const QVariant colorValue = data.value(KesCurve::ColorRole);
    // A colour role that is missing or unusable gives an invalid QColor.
    QColor color = colorValue.canConvert<QColor>() ? colorValue.value<QColor>() : QColor();
    const bool visible = data.value(KesCurve::VisibleRole).toBool();
    // A hidden curve's opaque colour drops to alpha 50. A colour that is already translucent is
    // kept as it is.
    if (!visible && color.alpha() == 255)
        color.setAlpha(50);

    const QRectF swatch(clip.left(), rect.center().y() - swatchSize / 2.0, swatchSize, swatchSize);
    painter->fillRect(swatch, color);
    const int axisNumber = data.value(KesCurve::AxisNumberRole).toInt();
    // Left-axis curves (axis 0) get a bare swatch; right-side axes show their number on it.
    if (axisNumber != 0) {
        QFont digit = painter->font();
        digit.setBold(true);
        digit.setPixelSize(10);
        painter->setFont(digit);
        // White digits only on colours with hue above 179 and lightness at most 128. Any other
        // swatch, including an achromatic one whose hue is -1, gets black digits.
        const bool dark = color.hue() > 179 && color.lightness() <= 128;
        painter->setPen(dark ? Qt::white : Qt::black);
        painter->drawText(swatch, Qt::AlignCenter, QString::number(axisNumber));
    }

    const QwtText title = data.title();
    if (!title.isEmpty()) {
        painter->setFont(font());
        // Titles are white only for visible, fully opaque curves; any other entry is drawn in
        // gray.
        painter->setPen(visible && color.alpha() == 255 ? QColor(Qt::white)
                                                        : QColor(150, 150, 150));
        const int left = clip.left() + swatchSize + itemSpacing();
        // The title fills the space right of the swatch and the item spacing, up to the clip's
        // right edge.
        painter->drawText(QRect(left, clip.top(), clip.right() - left + 1, clip.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, title.text());
    }
    painter->restore();
}
