#pragma once

#include <qwt_color_map.h>

// The spectrogram's colour scale: black at the low end through dark magenta (0.3), red (0.6)
// and yellow (0.8) to white at the high end, interpolated between the stops.
class KesLinearColorMap : public QwtLinearColorMap
{
public:
    KesLinearColorMap();
    ~KesLinearColorMap() override;
};
