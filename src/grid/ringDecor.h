#pragma once

#include "gridTypes.h"
#include "scaleLaw.h"
#include "valueCodecs.h"

#include <QList>

#include <optional>

// What a ring draws besides its marks and labels, and the face under the dial. Default-
// constructed, none of it draws anything.

enum class ArcLine { None, Inner, Outer };

struct RingDecor
{
    QList<ScaleBand> bands;
    float bandRadius = 88; // percent of the dial's radius, where the bands start
    float bandWidth = 4;
    ArcLine arcLine = ArcLine::None;
    float arcLineWidth = 0.5;

    friend bool operator==(const RingDecor &a, const RingDecor &b)
    {
        return a.bands == b.bands && a.bandRadius == b.bandRadius && a.bandWidth == b.bandWidth
            && a.arcLine == b.arcLine && a.arcLineWidth == b.arcLineWidth;
    }
};

struct DialFace
{
    std::optional<TAlphaColor> colour; // none: no disc
    float radius = 100;
    float outline = 0; // width of the circle round it; 0: none

    friend bool operator==(const DialFace &a, const DialFace &b)
    {
        return a.colour == b.colour && a.radius == b.radius && a.outline == b.outline;
    }
};
