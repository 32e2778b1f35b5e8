#include "scanFit.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Paper is light; ink is what lies well below it. Scanner noise of a few tens of grey levels
// on the paper weighs nothing.
constexpr double PaperGrey = 170;

// How much ink a point of the scan holds: 0 for paper, up to 1 for black; between pixels, as
// the pixels around it share it.
double ink(const QImage &scan, double x, double y)
{
    // A pixel's value belongs to its middle, half a pixel in from its corner.
    x -= 0.5;
    y -= 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double sum = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int px = x0 + dx, py = y0 + dy;
            if (px < 0 || py < 0 || px >= scan.width() || py >= scan.height())
                continue;
            const double grey = qGray(scan.pixel(px, py));
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            sum += weight * std::max(0.0, (PaperGrey - grey) / PaperGrey);
        }
    return sum;
}

QPointF onCircle(const ScanCircle &c, double degrees, double radius)
{
    const double a = degrees * Pi / 180;
    return c.centre + QPointF(radius * std::cos(a), radius * std::sin(a));
}

// Degrees from a to b clockwise, in [0, 360).
double clockwiseFrom(double a, double b)
{
    const double d = std::fmod(b - a, 360.0);
    return d < 0 ? d + 360 : d;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Where the arc's line runs: at each step along the arc between the outer clicks, the middle
// of the ink across it. Where a mark crosses the line, the ink is wider than the line alone,
// and that step is passed over.
QList<QPointF> linePoints(const QImage &scan, const ScanCircle &circle, double from, double span,
                          double band)
{
    struct Across
    {
        double angle;
        double middle;
        double width;
    };
    QList<Across> steps;
    const double step = 180 / (Pi * circle.radius); // about a pixel along the arc
    const double across = 0.25;
    for (double t = 0; t <= std::abs(span); t += step) {
        const double angle = from + (span < 0 ? -t : t);
        double weight = 0, moment = 0;
        for (double r = circle.radius - band; r <= circle.radius + band; r += across) {
            const QPointF p = onCircle(circle, angle, r);
            const double w = ink(scan, p.x(), p.y());
            weight += w;
            moment += w * r;
        }
        if (weight > 0.5)
            steps << Across{angle, moment / weight, weight * across};
    }
    QList<double> widths;
    for (const Across &s : steps)
        widths << s.width;
    const double usual = median(widths);
    QList<QPointF> points;
    for (const Across &s : steps)
        if (s.width < 1.5 * usual)
            points << onCircle(circle, s.angle, s.middle);
    return points;
}

// The middle of the mark near `click`: the ink along the circle through the click, on either
// side of it, clear of the arc line.
double markAngle(const QImage &scan, const ScanCircle &circle, const QPointF &click,
                 double lineHalfWidth)
{
    double radius = std::hypot(click.x() - circle.centre.x(), click.y() - circle.centre.y());
    const double clear = lineHalfWidth + 3;
    if (std::abs(radius - circle.radius) < clear)
        radius = circle.radius + (radius >= circle.radius ? clear : -clear);
    const double around = angleFrom(circle.centre, click);
    const double window = 15.0 / radius * 180 / Pi; // about 15 pixels each way
    const double step = 0.2 / radius * 180 / Pi;
    // The ink along the circle at a few radii about the click, and its run nearest the click.
    QList<double> angles, weights;
    for (double a = around - window; a <= around + window; a += step) {
        double w = 0;
        for (double dr = -2; dr <= 2; dr += 1) {
            const QPointF p = onCircle(circle, a, radius + dr);
            w += ink(scan, p.x(), p.y());
        }
        angles << a;
        weights << w;
    }
    qsizetype best = -1;
    for (qsizetype i = 0; i < weights.size(); ++i)
        if (weights.at(i) > 1.0
            && (best < 0 || std::abs(angles.at(i) - around) < std::abs(angles.at(best) - around)))
            best = i;
    if (best < 0)
        return around;
    qsizetype first = best, last = best;
    while (first > 0 && weights.at(first - 1) > 0.05)
        --first;
    while (last + 1 < weights.size() && weights.at(last + 1) > 0.05)
        ++last;
    double weight = 0, moment = 0;
    for (qsizetype i = first; i <= last; ++i) {
        weight += weights.at(i);
        moment += weights.at(i) * angles.at(i);
    }
    return moment / weight;
}

} // namespace

std::optional<ScanCircle> circleThrough(const QPointF &a, const QPointF &b, const QPointF &c)
{
    const double d = 2
        * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) < 1e-9)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    const QPointF centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                         (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    return ScanCircle{centre, std::hypot(a.x() - centre.x(), a.y() - centre.y())};
}

std::optional<ScanCircle> fittedCircle(const QList<QPointF> &points)
{
    if (points.size() < 3)
        return std::nullopt;
    // Centred on the points' mean, so that the sums stay well conditioned.
    QPointF mean;
    for (const QPointF &p : points)
        mean += p;
    mean /= double(points.size());
    // Solve for u, v (the centre from the mean) in the normal equations of Kasa's fit.
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (const QPointF &p : points) {
        const double u = p.x() - mean.x(), v = p.y() - mean.y();
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    const double det = suu * svv - suv * suv;
    if (std::abs(det) < 1e-12)
        return std::nullopt;
    const double bu = (suuu + suvv) / 2, bv = (svvv + svuu) / 2;
    const double uc = (bu * svv - bv * suv) / det;
    const double vc = (bv * suu - bu * suv) / det;
    const double r2 = uc * uc + vc * vc + (suu + svv) / double(points.size());
    return ScanCircle{mean + QPointF(uc, vc), std::sqrt(r2)};
}

double angleFrom(const QPointF &centre, const QPointF &point)
{
    const double a = std::atan2(point.y() - centre.y(), point.x() - centre.x()) * 180 / Pi;
    return a < 0 ? a + 360 : a;
}

std::optional<ScaleOnScan> fitScale(const QImage &scan, const QList<QPointF> &arcClicks,
                                    const QPointF &firstMark, const QPointF &lastMark)
{
    if (arcClicks.size() != 3 || scan.isNull())
        return std::nullopt;
    std::optional<ScanCircle> circle = circleThrough(arcClicks.at(0), arcClicks.at(1),
                                                     arcClicks.at(2));
    if (!circle || circle->radius < 10)
        return std::nullopt;
    // The arc runs from the first click to the last through the middle one.
    const double a0 = angleFrom(circle->centre, arcClicks.at(0));
    const double a1 = angleFrom(circle->centre, arcClicks.at(1));
    const double a2 = angleFrom(circle->centre, arcClicks.at(2));
    const bool clockwise = clockwiseFrom(a0, a1) < clockwiseFrom(a0, a2);
    const double span = clockwise ? clockwiseFrom(a0, a2) : -clockwiseFrom(a2, a0);
    // Clicks land a few pixels off the line: first read widely, then closely about the line.
    double band = std::max(8.0, circle->radius * 0.02);
    double lineHalfWidth = 2;
    for (int pass = 0; pass < 3; ++pass) {
        const QList<QPointF> points = linePoints(scan, *circle, a0, span, band);
        const std::optional<ScanCircle> fitted = fittedCircle(points);
        if (!fitted || points.size() < 10)
            return std::nullopt;
        circle = fitted;
        band = std::max(4.0, band / 2);
    }
    ScaleOnScan scale;
    scale.circle = *circle;
    scale.start = markAngle(scan, *circle, firstMark, lineHalfWidth);
    const double end = markAngle(scan, *circle, lastMark, lineHalfWidth);
    const double middle = angleFrom(circle->centre, arcClicks.at(1));
    const double forward = clockwiseFrom(scale.start, end);
    scale.sweep = clockwiseFrom(scale.start, middle) < forward ? forward : forward - 360;
    scale.start = std::fmod(scale.start + 360, 360.0);
    return scale;
}
