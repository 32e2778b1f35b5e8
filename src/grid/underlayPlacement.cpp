/*
 * Converts between three coordinate systems: scan pixels with y down, the window's millimetres
 * with y up, and a drawing area's units with y down. DialViewFrame maps millimetres to the area
 * and UnderlayPlacement maps scan pixels to millimetres. underlayTransform chains the two into one
 * QTransform, so a scan can be drawn straight into the area.
 */
#include "underlayPlacement.h"

#include "dialDesign.h"

#include <algorithm>

namespace {
constexpr double MmPerInch = 25.4;
}

DialViewFrame DialViewFrame::of(const std::optional<DialPlate> &plate, double diameterMm, double w,
                                double h)
{
    DialViewFrame frame;
    // A plate decides for itself where 0, 0 mm lands and how many units a millimetre takes, so the
    // frame matches the plate's own layout.
    if (plate) {
        const PlateLayout layout = PlateLayout::of(*plate, w, h);
        const TPointF origin = layout.map({0, 0});
        frame.origin = QPointF(origin.X, origin.Y);
        frame.scale = layout.scale;
        return frame;
    }
    // The dial's 100 % circle fills the shorter side, centred, as the dial is drawn.
    frame.origin = QPointF(w / 2, h / 2);
    // The floor on the diameter keeps a zero diameter from dividing by zero. Example: a 200 × 100
    // area with a 50 mm dial gives 2 units per mm, with the origin at 100, 50.
    frame.scale = std::min(w, h) / std::max(diameterMm, 1e-9);
    return frame;
}

QPointF DialViewFrame::toArea(const QPointF &mm) const
{
    // Millimetre y is negated because it runs up while the area's y runs down.
    return origin + QPointF(mm.x() * scale, -mm.y() * scale);
}

QPointF DialViewFrame::toMm(const QPointF &area) const
{
    return QPointF((area.x() - origin.x()) / scale, (origin.y() - area.y()) / scale);
}

UnderlayPlacement UnderlayPlacement::of(const DialDesign &design)
{
    // The floor on the dpi keeps a zero dpi from dividing by zero. Example: 300 dpi gives 25.4 /
    // 300 ≈ 0.0847 mm per pixel.
    return {QPointF(design.underlayX, design.underlayY),
            MmPerInch / std::max(design.underlayDpi, 1e-9)};
}

QPointF UnderlayPlacement::toMm(const QPointF &scanPixel) const
{
    return corner + QPointF(scanPixel.x() * mmPerPixel, -scanPixel.y() * mmPerPixel);
}

QPointF UnderlayPlacement::toScan(const QPointF &mm) const
{
    return QPointF((mm.x() - corner.x()) / mmPerPixel, (corner.y() - mm.y()) / mmPerPixel);
}

QTransform underlayTransform(const UnderlayPlacement &placement, const DialViewFrame &frame)
{
    // Both run y down from the scan's top to the area's: one scale and a shift.
    const double s = placement.mmPerPixel * frame.scale;
    const QPointF corner = frame.toArea(placement.corner);
    return QTransform(s, 0, 0, s, corner.x(), corner.y());
}

std::optional<double> dpiFromDistance(double pixels, double mm)
{
    // The negated comparisons also refuse NaN, which fails every comparison. Example: 600 pixels
    // over 50.8 mm give 600 / 2 = 300 dpi.
    if (!(pixels > 0) || !(mm > 0))
        return std::nullopt;
    return pixels / (mm / MmPerInch);
}
