/*
 * A read-only speed dial for the velocity test. It uses a KesScaleDraw scale on a 270-degree arc
 * with a red arrow needle, and draws a unit caption at the bottom of its face.
 */
#include "diagnosis/speedometer.h"

#include "diagnosis/kesscaledraw.h"

#include <QPainter>
#include <qwt_dial_needle.h>

SpeedoMeter::SpeedoMeter(QWidget *parent)
    : QwtDial(parent)
    , m_label(QStringLiteral("rev/min"))
{
    auto *scale = new KesScaleDraw;
    scale->setSpacing(8);
    scale->enableComponent(QwtAbstractScaleDraw::Backbone, true);
    scale->setTickLength(QwtScaleDiv::MinorTick, 0);
    scale->setTickLength(QwtScaleDiv::MediumTick, 4);
    scale->setTickLength(QwtScaleDiv::MajorTick, 8);
    setScaleDraw(scale);

    setWrapping(false);
    setReadOnly(true);
    // With origin 135 and an arc of 0 to 270, the scale runs from lower left clockwise to lower
    // right, which leaves the bottom gap for the caption.
    setOrigin(135.0);
    setScaleArc(0.0, 270.0);

    setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red,
                                      QColor(Qt::gray).lighter(130)));
}

SpeedoMeter::~SpeedoMeter() = default;

void SpeedoMeter::setLabel(const QString &text)
{
    m_label = text;
    update();
}

void SpeedoMeter::drawScaleContents(QPainter *painter, const QPointF &center, double radius) const
{
    // A height of 2r minus 10, centred on the dial, puts the caption's baseline 5 px inside the
    // bottom of the circle.
    QRectF rect(0.0, 0.0, 2.0 * radius, 2.0 * radius - 10.0);
    rect.moveCenter(center);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(rect, Qt::AlignBottom | Qt::AlignHCenter, m_label);
}
