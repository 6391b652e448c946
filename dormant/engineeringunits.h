#pragma once

#include <QtGlobal>

#include <cmath>

// Engineering units of the dormant panel and dialogs: a shown value is the raw value times a
// factor, and an entered value is written as that value divided by the factor, truncated toward
// zero (884.99 gives 884). A factor of 0 (a Scale text that is not a number) would make every
// entered value infinite, so it counts as 1.0: the item is shown and written in raw units.
namespace kes {

inline double usableFactor(double factor)
{
    return factor == 0.0 ? 1.0 : factor;
}

// A real number as a raw value: truncated toward zero and held inside the 32-bit range, so a
// huge or not-a-number entry never becomes an undefined conversion.
inline qint32 truncatedRaw(double value)
{
    if (std::isnan(value))
        return 0;
    return qint32(std::fmax(std::fmin(std::trunc(value), 2147483647.0), -2147483648.0));
}

} // namespace kes
