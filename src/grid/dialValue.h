#pragma once

#include "gridTypes.h"

#include <QString>

#include <optional>
#include <variant>

// One value of a design's parameter, whatever its kind: numbers as the controls hold them
// (double), an optional number, a check, a choice (the index into its list), a text, a colour
// and an optional colour.
using DialValue = std::variant<double, std::optional<double>, bool, int, QString, TAlphaColor,
                               std::optional<TAlphaColor>>;
