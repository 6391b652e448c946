/*
 * Sets up the black-to-white colour ramp with its three extra stops once, at construction.
 */
#include "dormant/keslinearcolormap.h"

KesLinearColorMap::KesLinearColorMap()
    : QwtLinearColorMap(Qt::black, Qt::white, QwtColorMap::RGB)
{
    addColorStop(0.8, Qt::yellow);
    addColorStop(0.6, Qt::red);
    addColorStop(0.3, Qt::darkMagenta);
}

KesLinearColorMap::~KesLinearColorMap() = default;
