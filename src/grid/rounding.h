#pragma once

#include <QString>

// Wherever a float becomes a whole number the program rounds to the nearest integer and
// sends a half to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double roundHalfEven(double value);

// roundHalfEven() narrowed to int; values beyond int's range saturate and NaN gives 0.
int roundHalfEvenToInt(double value);

// roundHalfEven() written as a plain decimal integer ("-3", "120"), never "-0".
QString roundedIntegerText(double value);
