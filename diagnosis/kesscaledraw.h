#pragma once

#include <qwt_round_scale_draw.h>

// The round scale of the velocity gauge. Instead of a full backbone circle it draws one
// dark-green arc over the band of accepted values, bandMin to bandMax in the dial's value
// units (either order). The owner writes the band ends and repaints the dial.
class KesScaleDraw : public QwtRoundScaleDraw
{
public:
    KesScaleDraw() = default;
    ~KesScaleDraw() override;

    double bandMin = 0.0;
    double bandMax = 0.0;

protected:
    void drawBackbone(QPainter *painter) const override;
};
