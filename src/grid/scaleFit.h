#pragma once

#include "scanFit.h"

#include <QPointF>
#include <QString>

#include <optional>

struct DialDesign;
struct RingDesign;

// What an old scale found on the design's underlay sets in the design, as its fields take it.
struct ScaleFit
{
    QPointF pivotMm;       // the old scale's centre, in the window's millimetres
    double diameterMm = 0; // the 100 % circle that lays ring 1's arc on the old one
    double angleStart = 0; // whole degrees, as the fields take them
    double angleLength = 0;
    bool anticlockwise = false;
};

// Where ring 1 draws the arc the user traced, in percent of the dial's radius: its arc line's
// radius, the grid radius unless the arc line stands at the marks' outer end.
double tracedArcPercent(const RingDesign &ring);

// The fit of `scale`, found in the pixels of the design's underlay; none, with the reason in
// *why, when the design cannot take it.
std::optional<ScaleFit> scaleFitOf(const DialDesign &design, const ScaleOnScan &scale,
                                   QString *why);

// The design with the fit applied: on a plate the pivot moves onto the old centre, without one
// the scan moves so that its centre lies on the dial's; then the dial's diameter and ring 1's
// angles and direction.
DialDesign withScaleFit(const DialDesign &design, const ScaleFit &fit);
