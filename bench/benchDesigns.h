#pragma once

#include "dialPresets.h"
#include "gridDrawHelper.h"

#include <QString>

// The designs every measurement is made with: the default dial, the 360-mark protractor and a
// dense dial of 50 marks, 50 dividers and a label at every mark. The redraw is also measured
// for a rich dial: the dense one on a face, on a log law, with bands, an arc line, medium
// marks and dots.
enum class BenchDesign { Default, Grid360, Dense, Rich };

inline constexpr BenchDesign BenchDesigns[] = {BenchDesign::Default, BenchDesign::Grid360,
                                               BenchDesign::Dense};

inline const char *benchDesignName(BenchDesign which)
{
    switch (which) {
    case BenchDesign::Grid360:
        return "Grid 360";
    case BenchDesign::Dense:
        return "dense";
    case BenchDesign::Rich:
        return "rich";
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
    case BenchDesign::Rich: {
        DialDesign d = benchDesign(BenchDesign::Dense);
        auto choice = [](const char *key, const char *value) {
            return dialParameter(key).choiceIndex(QString::fromLatin1(value));
        };
        d.labelStart = 1;
        d.labelEnd = 100000;
        d.mapping = choice("cbMapping", "log");
        d.labelStyle = choice("cbLabelStyle", "si");
        d.dividerShape = choice("cbDividerShape", "dot");
        d.mediumEvery = 5;
        d.bands = QStringLiteral("1,10,#00A000;10,1000,#E0E000;10000,100000,#E00000");
        d.baseline = choice("cbBaseline", "outer");
        d.faceColor = 0xFF202020u;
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
