#pragma once

#include "dialPlate.h"

#include <QPointF>
#include <QTransform>

#include <optional>

struct DialDesign;

// The window's millimetres, y up: on a plate from its bottom-left corner, without one from the
// dial's centre. Placed in an area of w × h units as the dial is drawn there.
struct DialViewFrame
{
    QPointF origin;   // where 0, 0 mm stands, in the area's units
    double scale = 1; // units per mm

    // `diameterMm` is the dial's 100 % circle; a plate lays itself out.
    static DialViewFrame of(const std::optional<DialPlate> &plate, double diameterMm, double w,
                            double h);
    QPointF toArea(const QPointF &mm) const;
    QPointF toMm(const QPointF &area) const;
};

// Where a scan of an old plate lies under the design: its top-left corner in the window's
// millimetres, and how large its pixels are there.
struct UnderlayPlacement
{
    QPointF corner;
    double mmPerPixel = 25.4 / 300;

    static UnderlayPlacement of(const DialDesign &design);
    QPointF toMm(const QPointF &scanPixel) const;
    QPointF toScan(const QPointF &mm) const;
};

// Scan pixels to the area's units.
QTransform underlayTransform(const UnderlayPlacement &placement, const DialViewFrame &frame);

// The dots per inch that make two points `pixels` apart on a scan lie `mm` apart on the plate;
// none for no distance.
std::optional<double> dpiFromDistance(double pixels, double mm);
