#pragma once

#include "gridTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainterPath;

// The plate a meter's scale is printed on, in millimetres with x to the right and y up from
// its bottom-left corner: its shape and size, where the needle's pivot stands (which may lie
// outside the plate, as on panel meters whose pivot sits below the scale), its holes and its
// marks for cutting. A dial with a plate is drawn at the plate's true size.
enum class PlateShape { None, Rectangle, Rounded, Circle, ArchedTop };
enum class PlateOutline { None, Drawn, Cut };

struct PlateHole
{
    double x = 0; // mm from the pivot, y up
    double y = 0;
    double diameter = 3;
};

struct DialPlate
{
    PlateShape shape = PlateShape::Rectangle;
    double width = 100;
    double height = 100;
    double corner = 3; // the rounded rectangle's corner radius
    QPointF pivot{50, 50};
    double diameterMm = 100; // the dial's 100 % circle
    double bleed = 0;        // printed beyond the plate's edge, for a clean cut
    std::optional<TAlphaColor> colour;
    PlateOutline outline = PlateOutline::None;
    TAlphaColor outlineColour = 0xFFFFFFFFu;
    bool centreCross = false;
    bool cropMarks = false;
    std::vector<PlateHole> holes;

    // The plate's edge, closed, curves flattened finely enough for any cutter.
    QList<QPointF> edge() const;
    QRectF bounds() const;
    // The page: the plate's bounds, the bleed round it and room for the crop marks.
    QRectF page() const;
    // The plate as a filled area, its holes left out.
    QPainterPath area() const;
    bool contains(const QPointF &mm) const;
};

// Where a plate's millimetres land on a canvas: the page fitted into an area of w × h units,
// centred, and flipped so that y grows downward.
struct PlateLayout
{
    QRectF page;      // mm
    double scale = 1; // units per mm
    QPointF origin;   // the page's top-left corner, in units

    static PlateLayout of(const DialPlate &plate, double w, double h);
    TPointF map(const QPointF &mm) const;
};

// The length of the crop marks and their gap from the plate's corner, in mm.
inline constexpr double CropMarkLength = 5;
inline constexpr double CropMarkGap = 1;
