#pragma once

#include "gridTypes.h"

#include <QString>

#include <vector>

// What one ring puts on its scale, before any geometry: where its marks stand (angles, in
// degrees, clockwise from 3 o'clock, or not a number for a value its law cannot place), of
// which level each is, what its labels read, and the angles of its bands and arc line. A
// geometry turns these angles into points.
struct RingDivision
{
    enum class Level { Main, Medium, Divider };

    struct Mark
    {
        float angle = 0;
        Level level = Level::Divider;
    };

    struct MainMark
    {
        float angle = 0;
        bool drawn = true;  // a mark the law cannot place, or joined over the first, is not
        QString label;      // "" for none
        double value = 0;   // the mark's value; the label writes it rounded
        int dividers = 0;   // into `dividers`: where those up to the next main mark begin
        int dividerEnd = 0; // and end
    };

    struct Band
    {
        double from = 0; // degrees
        double to = 0;
        TAlphaColor colour = 0;
    };

    std::vector<MainMark> mains;
    std::vector<Mark> dividers; // medium and divider marks, in order along the scale
    std::vector<Band> bands;
    bool arcLine = false;
    double arcFrom = 0; // degrees
    double arcTo = 0;
};
