#pragma once

#include "dialPresets.h"
#include "dialScene.h"
#include "gridDrawHelper.h"

#include <QString>

#include <string>
#include <vector>

// The designs every measurement is made with: the default dial, the 360-mark protractor and a
// dense dial of 50 marks, 50 dividers and a label at every mark. The redraw is also measured
// for a rich dial of three rings: on a face, an outer ring of 50 marks and 10 dividers on a log
// law with SI labels, three bands, an arc line and medium dots; a ring that follows it with
// 26 labelled marks and 5 dividers; and an inner ring of Roman hours in rectangles with turned
// labels. Files for cutters are measured with the "Clock - Roman" preset too.
enum class BenchDesign { Default, Grid360, Dense, Rich, ClockRoman };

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
    case BenchDesign::ClockRoman:
        return "Clock - Roman";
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
    case BenchDesign::ClockRoman:
        return findDialPreset(QStringLiteral("Clock - Roman"))->design;
    case BenchDesign::Dense: {
        DialDesign d = defaultDialPreset().design;
        RingDesign &r = d.rings.front();
        r.gridCount = 50;
        r.dividersCount = 50;
        r.labels = true;
        return d;
    }
    case BenchDesign::Rich: {
        DialDesign d = benchDesign(BenchDesign::Dense);
        auto choice = [](const char *key, const char *value) {
            return dialParameter(key).choiceIndex(QString::fromLatin1(value));
        };
        RingDesign &outer = d.rings.front();
        outer.dividersCount = 10;
        outer.labelStart = 1;
        outer.labelEnd = 100000;
        outer.mapping = choice("cbMapping", "log");
        outer.labelStyle = choice("cbLabelStyle", "si");
        outer.mediumShape = choice("cbMediumShape", "dot");
        outer.mediumEvery = 5;
        outer.bands = QStringLiteral("1,10,#00A000;10,1000,#E0E000;10000,100000,#E00000");
        outer.baseline = choice("cbBaseline", "outer");
        d.faceColor = 0xFF202020u;
        addRing(d, 0);
        RingDesign &follower = d.rings[1];
        follower.gridCount = 26;
        follower.dividersCount = 5;
        follower.labelStart = 0;
        follower.labelEnd = 50000;
        follower.labelStyle = choice("cbLabelStyle", "numbers");
        follower.linkRing = 1;
        follower.linkFactor = 2;
        addRing(d, 1);
        RingDesign &hours = d.rings[2];
        hours.linkRing = 0;
        hours.angleStart = 270;
        hours.angleLength = 360;
        hours.gridCount = 13;
        hours.labelStart = 0;
        hours.labelEnd = 12;
        hours.labelStyle = choice("cbLabelStyle", "roman");
        hours.mapping = choice("cbMapping", "linear");
        hours.mainShape = choice("cbMainShape", "rectangle");
        hours.labelTurn = choice("cbLabelTurn", "tangent-readable");
        hours.joinEnds = true;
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

// The whole dial, every ring and the face, as the window draws it.
inline TDialScene benchScene(BenchDesign which)
{
    return dialScene(benchDesign(which));
}

inline bool isBenchDesign(const std::string &name)
{
    for (BenchDesign which : BenchDesigns)
        if (name == benchDesignName(which))
            return true;
    return false;
}

// The PNG export is measured for every preset, by its caption, and for the dense dial.
inline std::vector<std::string> pngBenchDesigns()
{
    std::vector<std::string> names;
    for (const DialPreset &preset : dialPresets())
        names.emplace_back(preset.caption);
    names.emplace_back(benchDesignName(BenchDesign::Dense));
    return names;
}

inline TDialScene pngBenchScene(const std::string &name)
{
    if (name == benchDesignName(BenchDesign::Dense))
        return benchScene(BenchDesign::Dense);
    return dialScene(findDialPreset(QString::fromStdString(name))->design);
}
