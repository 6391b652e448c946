/*
 * Splits a millisecond axis value into hours, minutes, seconds and milliseconds, and the mode
 * chooses which parts the label shows; an unknown mode gives an empty label.
 */
#include "graph/kestimescaledraw.h"

KesTimeScaleDraw::KesTimeScaleDraw(int mode)
    : m_mode(mode)
{
}

void KesTimeScaleDraw::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    invalidateCache();
}

QwtText KesTimeScaleDraw::label(double value) const
{
    // The value is truncated toward zero: 3723456 gives 1 h, 2 min, 3 s and 456 ms, so mode 0
    // shows 01:02:03.456.
    const qint64 t = qint64(value);
    const qint64 ms = t % 1000;
    const qint64 seconds = (t / 1000) % 60;
    const qint64 minutes = (t / 60000) % 60;
    const qint64 hours = t / 3600000;
    switch (m_mode) {
    case 0:
        return QString::asprintf("%02lld:%02lld:%02lld.%03lld", hours, minutes, seconds, ms);
    case 1:
        return QString::asprintf("%02lld:%02lld.%03lld", minutes, seconds, ms);
    case 2:
        return QString::asprintf("%02lld.%03lld", seconds, ms);
    case 3:
    case 4:
        return QString::number(t);
    default:
        return QString();
    }
}
