#pragma once

#include <QString>

#include <cfenv>
#include <cmath>
#include <limits>

// Wherever a float becomes a whole number the program rounds to the nearest integer and
// sends a half to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
inline double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; pin it so a library that changed the
    // mode cannot change what the program writes.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (previous != FE_TONEAREST)
        std::fesetround(previous);
    return rounded + 0.0; // folds -0 into 0
}

// roundHalfEven() narrowed to int; values beyond int's range saturate and NaN gives 0.
inline int roundHalfEvenToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = roundHalfEven(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// roundHalfEven() written as a plain decimal integer ("-3", "120"), never "-0".
inline QString roundedIntegerText(double value)
{
    return QString::number(roundHalfEven(value), 'f', 0);
}
