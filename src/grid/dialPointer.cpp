#include "dialPointer.h"

#include "canvas.h"
#include "dialGeometry.h"

#include <QList>

#include <cmath>

namespace {

// A point across (y) and along (x) the pointer, in canvas units from the pivot.
struct Local
{
    double x;
    double y;
};

// The outline of each shape, symmetric about the pointer's axis: the points on one side from
// the tail to the tip; the other side mirrors them.
QList<Local> halfOutline(PointerShape shape, double length, double tail, double width)
{
    const double w = width / 2;
    switch (shape) {
    case PointerShape::Line:
        return {{-tail, w}, {length, w}};
    case PointerShape::Lance:
        // Widest at the pivot, tapering to a point.
        return {{-tail, w / 2}, {0, w}, {length, 0}};
    case PointerShape::Spade:
        return {{-tail, w / 2},
                {0.7 * length, w / 2},
                {0.78 * length, 1.5 * w},
                {0.86 * length, 1.1 * w},
                {length, 0}};
    case PointerShape::Arrow:
        return {{-tail, w / 2}, {0.82 * length, w / 2}, {0.82 * length, 1.5 * w}, {length, 0}};
    case PointerShape::Bar:
        // A counterweight over the tail's outer half.
        return {{-tail, 3 * w}, {-tail / 2, 3 * w}, {-tail / 2, w}, {length, w}};
    case PointerShape::None:
        break;
    }
    return {};
}

} // namespace

void drawPointer(TCanvas &canvas, const CircleGeometry &g, const DialPointer &pointer, double angle,
                 float opacity)
{
    if (pointer.shape == PointerShape::None || !std::isfinite(angle))
        return;
    const QList<Local> half = halfOutline(pointer.shape, g.toPix(pointer.length),
                                          g.toPix(pointer.tail), g.toPix(pointer.width));
    const double theta = angle * Pi / 180;
    const double ux = std::cos(theta);
    const double uy = std::sin(theta);
    auto at = [&](const Local &p) {
        return TPointF{float(g.centre.X + p.x * ux - p.y * uy),
                       float(g.centre.Y + p.x * uy + p.y * ux)};
    };
    QList<TPointF> outline;
    for (const Local &p : half)
        outline.append(at(p));
    for (qsizetype i = half.size() - 1; i >= 0; --i)
        if (half.at(i).y != 0)
            outline.append(at({half.at(i).x, -half.at(i).y}));
    canvas.setFillColor(pointer.colour);
    canvas.fillPolygon(outline, opacity);
    const float r = float(g.toPix(pointer.hub) / 2);
    if (r > 0)
        canvas.fillEllipse({g.centre.X - r, g.centre.Y - r, g.centre.X + r, g.centre.Y + r},
                           opacity);
}
