#pragma once

#include <QMetaType>
#include <QPointF>
#include <QVector>

namespace kes {

// One spectrum of the FFT worker: (frequency, magnitude) points in rising frequency.
struct FftData
{
    qint64 time = 0; // start of the spectrum's window
    QVector<QPointF> points;
};

} // namespace kes

Q_DECLARE_METATYPE(kes::FftData)
