#pragma once

#include "dialPresets.h"
#include "gridDrawHelper.h"

#include <QString>

// The designs every measurement is made with: the default dial, the 360-mark protractor and a
// dense dial of 50 marks, 50 dividers and a label at every mark.
enum class BenchDesign { Default, Grid360, Dense };

inline constexpr BenchDesign BenchDesigns[] = {BenchDesign::Default, BenchDesign::Grid360,
                                               BenchDesign::Dense};

inline const char *benchDesignName(BenchDesign which)
{
    switch (which) {
    case BenchDesign::Grid360:
        return "Grid 360";
    case BenchDesign::Dense:
        return "dense";
    case BenchDesign::Default:
        break;
    }
    return "Default";
}

inline DialDesign benchDesign(BenchDesign which)
{
    switch (which) {
    case BenchDesign::Grid360:
        return findDialPreset(QStringLiteral("Grid 360"))->design;
    case BenchDesign::Dense: {
        DialDesign d = defaultDialPreset().design;
        d.gridCount = 50;
        d.dividersCount = 50;
        d.labels = true;
        return d;
    }
    case BenchDesign::Default:
        break;
    }
    return defaultDialPreset().design;
}

inline TGridHelper benchGrid(BenchDesign which)
{
    TGridHelper grid = dialModel(benchDesign(which));
    return grid;
}
