#pragma once

#include "dialDesign.h"
#include "gridDrawHelper.h"

// Four marks at 3, 6, 9 and 12 o'clock whose outer ends touch the largest circle: what is
// drawn is exactly the dial's square.
inline TGridHelper crossDial()
{
    TGridHelper g(200, 200);
    g.setAngles(0, 270);
    g.setCounters(4, 0);
    g.setGridRadius(99);
    g.setGridLength(1);
    g.setWidthGridMain(1);
    return g;
}

// The same dial as the window's controls hold it.
inline DialDesign crossDesign()
{
    DialDesign d;
    d.gridCount = 4;
    d.angleLength = 270;
    d.gridRadius = 99;
    d.gridLength = 1;
    d.gridWidth = 1;
    return d;
}
