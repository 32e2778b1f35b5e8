#pragma once

#include "gridTypes.h"
#include "ringDecor.h"

class TCanvas;

// Where a dial's values land on the surface: a ring's division gives angles, and the geometry
// turns an angle and a radius into a point. On the circle, radii are percentages of the dial's
// radius in pixels (the largest circle centred in the area) about its centre.
struct CircleGeometry
{
    TPointF centre;
    float radiusPix = 0; // 100 %

    // The circle of an area of w × h canvas units, its centre shifted by (dx, dy).
    static CircleGeometry ofArea(float w, float h, float dx = 0, float dy = 0);

    double toPix(double percent) const { return percent * radiusPix / 100; }
    // The point `radius` canvas units from the centre at `angle` degrees (0 at 3 o'clock,
    // clockwise), each coordinate rounded to 32 bits.
    TPointF pointAt(float radius, float angle) const;
    static TPointF pointOnCircle(float radius, float angle, TPointF centre);

    // The dial's face: a disc of its colour and an outline in `outlineColour`.
    void drawFace(TCanvas &canvas, const DialFace &face, TAlphaColor outlineColour,
                  float opacity) const;
};
