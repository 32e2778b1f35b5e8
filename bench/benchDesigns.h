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
// labels.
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
        d.dividersCount = 10;
        d.labelStart = 1;
        d.labelEnd = 100000;
        d.mapping = choice("cbMapping", "log");
        d.labelStyle = choice("cbLabelStyle", "si");
        d.mediumShape = choice("cbMediumShape", "dot");
        d.mediumEvery = 5;
        d.bands = QStringLiteral("1,10,#00A000;10,1000,#E0E000;10000,100000,#E00000");
        d.baseline = choice("cbBaseline", "outer");
        d.faceColor = 0xFF202020u;
        addRing(d, 0);
        DialDesign follower = ringDesign(d, 1);
        follower.gridCount = 26;
        follower.dividersCount = 5;
        follower.labelStart = 0;
        follower.labelEnd = 50000;
        follower.labelStyle = choice("cbLabelStyle", "numbers");
        follower.linkRing = 1;
        follower.linkFactor = 2;
        setRingDesign(d, 1, follower);
        addRing(d, 1);
        DialDesign hours = ringDesign(d, 2);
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
        setRingDesign(d, 2, hours);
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
