/*
 * Builds a meter plate's outline in millimetres as a closed list of points, with curves flattened
 * to a fixed chord error. From that outline it derives the bounds, the page with room for bleed
 * and crop marks, and a filled area with the holes cut out. PlateLayout fits the page into a
 * canvas area and maps millimetre points onto it. Each call recomputes from the current fields.
 */
#include "dialPlate.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Curves become straight steps no further than this from the curve, in mm: below what any
// cutter or printer resolves.
constexpr double ChordError = 0.002;

// Points along the arc about `centre` of `radius` from angle a0 to a1 (radians,
// anticlockwise with y up), the first included.
void addArc(QList<QPointF> &points, const QPointF &centre, double radius, double a0, double a1)
{
    if (radius <= 0) {
        points << centre;
        return;
    }
    // The step angle keeps the sagitta r(1−cos(step/2)) at ChordError: for r = 1 mm the step is
    // about 0.126 rad, so a full circle takes 50 points; the max keeps acos defined when r <
    // ChordError/2.
    const double step = 2 * std::acos(std::max(-1.0, 1 - ChordError / radius));
    // At least one point, so a zero-length arc still adds its start.
    const int n = std::clamp(int(std::ceil(std::abs(a1 - a0) / step)), 1, 100000);
    // The end angle is left out; the next corner's arc supplies it, and a full circle doesn't
    // repeat its first point.
    for (int i = 0; i < n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        points << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
}

} // namespace

QList<QPointF> DialPlate::edge() const
{
    const double w = std::max(width, 0.0);
    const double h = std::max(height, 0.0);
    QList<QPointF> points;
    switch (shape) {
    case PlateShape::None:
    case PlateShape::Rectangle:
        points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        break;
    case PlateShape::Rounded: {
        // At half the shorter side, neighbouring corner arcs meet with no straight edge between
        // them.
        const double r = std::clamp(corner, 0.0, std::min(w, h) / 2);
        const double q = M_PI / 2;
        addArc(points, {r, r}, r, 2 * q, 3 * q);
        addArc(points, {w - r, r}, r, 3 * q, 4 * q);
        addArc(points, {w - r, h - r}, r, 0, q);
        addArc(points, {r, h - r}, r, q, 2 * q);
        break;
    }
    case PlateShape::Circle:
        // Only the width sets the circle; the height is ignored.
        addArc(points, {w / 2, w / 2}, w / 2, 0, 2 * M_PI);
        break;
    case PlateShape::ArchedTop: {
        // The top edge is the arc about the pivot through the top edge's middle; where it
        // would miss a side, the side stops at the plate's height.
        const double r = std::hypot(w / 2 - pivot.x(), h - pivot.y());
        auto sideTop = [&](double x) {
            const double dx = x - pivot.x();
            return r > std::abs(dx) ? pivot.y() + std::sqrt(r * r - dx * dx) : h;
        };
        points << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, sideTop(w));
        const double aRight = std::atan2(sideTop(w) - pivot.y(), w - pivot.x());
        const double aLeft = std::atan2(sideTop(0) - pivot.y(), 0 - pivot.x());
        // The arc is drawn only when the circle reaches both sides and runs leftward; otherwise
        // the top is one straight line between the side tops.
        if (r > std::abs(w - pivot.x()) && r > std::abs(pivot.x()) && aLeft > aRight) {
            QList<QPointF> arc;
            addArc(arc, pivot, r, aRight, aLeft);
            // The arc's first point is the right side's top, already added.
            points << arc.mid(1);
        }
        points << QPointF(0, sideTop(0));
        break;
    }
    }
    return points;
}

QRectF DialPlate::bounds() const
{
    return QPolygonF(edge()).boundingRect();
}

QRectF DialPlate::page() const
{
    // Bleed and crop-mark room overlap: the margin is the larger of the two, not their sum.
    const double margin = std::max(std::max(bleed, 0.0),
                                   cropMarks ? CropMarkGap + CropMarkLength : 0.0);
    return bounds().adjusted(-margin, -margin, margin, margin);
}

QPainterPath DialPlate::area() const
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(edge()));
    path.closeSubpath();
    for (const PlateHole &hole : holes) {
        const double r = std::max(hole.diameter, 0.0) / 2;
        // Hole positions are offsets from the pivot, not from the plate corner.
        const QPointF c = pivot + QPointF(hole.x, hole.y);
        QList<QPointF> circle;
        addArc(circle, c, r, 0, 2 * M_PI);
        path.addPolygon(QPolygonF(circle));
        path.closeSubpath();
    }
    return path;
}

bool DialPlate::contains(const QPointF &mm) const
{
    return area().contains(mm);
}

PlateLayout PlateLayout::of(const DialPlate &plate, double w, double h)
{
    PlateLayout layout;
    layout.page = plate.page();
    // The floor keeps an empty page from dividing by zero.
    const double pw = std::max(layout.page.width(), 1e-9);
    const double ph = std::max(layout.page.height(), 1e-9);
    layout.scale = std::min(w / pw, h / ph);
    // For a 100×50 mm page in 400×400 units, scale is 4 and origin (0, 100), centring the spare
    // height.
    layout.origin = QPointF((w - pw * layout.scale) / 2, (h - ph * layout.scale) / 2);
    return layout;
}

TPointF PlateLayout::map(const QPointF &mm) const
{
    // page.bottom() is the largest mm y, so the plate's top maps to the canvas's top.
    return {float(origin.x() + (mm.x() - page.left()) * scale),
            float(origin.y() + (page.bottom() - mm.y()) * scale)};
}
