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
    RingDesign &r = d.rings.front();
    r.gridCount = 4;
    r.angleLength = 270;
    r.gridRadius = 99;
    r.gridLength = 1;
    r.gridWidth = 1;
    return d;
}
