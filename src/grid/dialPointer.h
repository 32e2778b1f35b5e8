#pragma once

#include "gridTypes.h"

class TCanvas;
struct CircleGeometry;

// The pointer of a dial: its shape and size, and the value it shows on the scale of one ring.
// Default-constructed it has no shape and draws nothing.

enum class PointerShape { None, Line, Lance, Spade, Arrow, Bar };

struct DialPointer
{
    PointerShape shape = PointerShape::None;
    float length = 85; // percent of the dial's radius, from the pivot to the tip
    float tail = 15;   // percent of the dial's radius, behind the pivot
    float width = 2;   // percent of the dial's radius
    TAlphaColor colour = 0xFFE02020u;
    float hub = 8;    // diameter of the disc over the pivot, percent of the dial's radius
    int ring = 0;     // whose law it reads, from 0 for ring 1
    double value = 0; // the value it shows
    bool inExports = false;

    friend bool operator==(const DialPointer &, const DialPointer &) = default;
};

// Draws the pointer with its pivot at the geometry's centre, pointing at `angle` degrees
// (0 at 3 o'clock, clockwise): its outline filled in its colour, then the hub.
void drawPointer(TCanvas &canvas, const CircleGeometry &geometry, const DialPointer &pointer,
                 double angle, float opacity);
