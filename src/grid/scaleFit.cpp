/*
 * Turns a scale found on a scanned underlay into dial settings and writes them into a design.
 * scaleFitOf converts the traced circle from underlay pixels to millimetres through
 * UnderlayPlacement. It scales the radius up to the dial's 100 % circle by the percent at which
 * ring 1 draws its arc, and rounds the angles to whole degrees. withScaleFit then copies the
 * design and sets the pivot or underlay offset, the diameter and ring 1's angles and direction.
 */
#include "scaleFit.h"

#include "dialDesign.h"
#include "rounding.h"
#include "underlayPlacement.h"

#include <cmath>

namespace {

// The cbBaseline choice index at which tracedArcPercent adds the grid length to the radius.
constexpr int Outer = 2; // cbBaseline: the arc line at the marks' outer end

// True when the value lies within the parameter's minimum and maximum, both ends included.
bool fits(const char *name, double value)
{
    const DialParameter &p = dialParameter(name);
    return value >= p.minimum && value <= p.maximum;
}

double asField(const char *name, double value)
{
    return clampParameterValue(dialParameter(name), value);
}

} // namespace

// With grid radius 80 and length 10, an Outer baseline traces at 90 % and any other baseline at 80
// %.
double tracedArcPercent(const RingDesign &ring)
{
    return ring.baseline == Outer ? ring.gridRadius + ring.gridLength : ring.gridRadius;
}

std::optional<ScaleFit> scaleFitOf(const DialDesign &design, const ScaleOnScan &scale, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const double percent = tracedArcPercent(design.rings.front());
    if (percent <= 0)
        return fail(QStringLiteral("ring 1's grid radius is 0 %: there is no circle to lay the "
                                   "arc on"));
    const UnderlayPlacement placement = UnderlayPlacement::of(design);
    ScaleFit fit;
    fit.pivotMm = placement.toMm(scale.circle.centre);
    const double radiusMm = scale.circle.radius * placement.mmPerPixel;
    // The traced radius is that percent of half the diameter: a 45 mm radius traced at 90 % gives
    // 2 × 45 × 100 / 90 = 100 mm.
    const double diameter = 2 * radiusMm * 100 / percent;
    // An out-of-range diameter is refused, while the pivot below is only clamped into its fields.
    if (!fits("edDialDiameterMm", diameter))
        return fail(QStringLiteral("the dial would be %1 mm across; check the scan's resolution")
                        .arg(diameter, 0, 'f', 1));
    fit.diameterMm = asField("edDialDiameterMm", diameter);
    fit.pivotMm = QPointF(asField("edPivotX", fit.pivotMm.x()),
                          asField("edPivotY", fit.pivotMm.y()));
    // fmod keeps the sign, so a start of 370 becomes 10 and one of -30 stays -30.
    fit.angleStart = std::fmod(roundHalfEven(scale.start), 360.0);
    fit.angleLength = roundHalfEven(std::abs(scale.sweep));
    // A sweep under half a degree rounds to 0 and is refused.
    if (fit.angleLength < 1)
        return fail(QStringLiteral("the first and last main marks stand at the same angle"));
    fit.anticlockwise = scale.sweep < 0;
    return fit;
}

DialDesign withScaleFit(const DialDesign &design, const ScaleFit &fit)
{
    DialDesign d = design;
    if (d.plateShape != 0) {
        d.pivotX = fit.pivotMm.x();
        d.pivotY = fit.pivotMm.y();
    } else {
        d.underlayX = asField("edUnderlayX", d.underlayX - fit.pivotMm.x());
        d.underlayY = asField("edUnderlayY", d.underlayY - fit.pivotMm.y());
    }
    d.diameterMm = fit.diameterMm;
    RingDesign &ring = d.rings.front();
    ring.angleStart = fit.angleStart;
    ring.angleLength = fit.angleLength;
    // The direction is stored as the cbDirection choice index that matches the name.
    ring.direction = dialParameter("cbDirection")
                         .choiceIndex(QString::fromLatin1(fit.anticlockwise ? "anticlockwise"
                                                                            : "clockwise"));
    return d;
}
