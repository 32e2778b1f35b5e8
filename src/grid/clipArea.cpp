/*
 * Cuts lines and filled shapes at the edge of an area bounded by closed polygons, which are read
 * even-odd. The constructor turns every polygon into edges, each with its bounding box. A polygon
 * is closed from its last point back to its first. For lines, cuts() finds where one segment meets
 * those edges. clipLine() splits each segment there and keeps the parts whose midpoint inside()
 * places within the area, while crosses() and holds() answer the cheaper question of whether a
 * line needs cutting at all. clipShape() leaves the work to QPainterPath's intersection.
 */
#include "clipArea.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lengths below this, in the area's units, are taken as touching; meeting the edge at a
// segment's very end is no crossing.
constexpr double Touching = 1e-6;
// A crossing must lie strictly inside the segment by this fraction, so a line that only ends on
// the edge is not cut there; along the edge the same slack is allowed beyond both ends, so a line
// through an edge's corner is still caught.
constexpr double EndFraction = 1e-9;

double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Projects p onto the line through a and b and clamps to the segment; a zero-length segment
// measures to a. Example: a=(0,0), b=(2,0), p=(3,1) gives t=6/4 clamped to 1, nearest (2,0),
// distance √2.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0)
                                 : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Drops a closing repeat of the first point, so clipShape's size test counts corners, not the
// repeat.
QPolygonF withoutClosingPoint(QPolygonF polygon)
{
    if (polygon.size() > 1 && polygon.first() == polygon.last())
        polygon.removeLast();
    return polygon;
}

} // namespace

// The modulo joins each polygon's last point to its first; a polygon that already repeats its
// first point gains one zero-length edge, which cuts() skips as parallel.
ClipArea::ClipArea(QList<QPolygonF> polygons)
    : m_polygons(std::move(polygons))
{
    for (const QPolygonF &polygon : std::as_const(m_polygons))
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon.at(i);
            const QPointF b = polygon.at((i + 1) % polygon.size());
            m_edges << Edge{a,
                            b,
                            std::min(a.x(), b.x()),
                            std::min(a.y(), b.y()),
                            std::max(a.x(), b.x()),
                            std::max(a.y(), b.y())};
        }
}

// Even-odd by count of polygons: a point in a hole lies in two polygons, so the count is even and
// it is outside.
bool ClipArea::inside(const QPointF &p) const
{
    int around = 0;
    for (const QPolygonF &polygon : m_polygons)
        around += polygon.containsPoint(p, Qt::OddEvenFill) ? 1 : 0;
    return around % 2 == 1;
}

double ClipArea::distanceToEdge(const QPointF &p) const
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const Edge &e : m_edges)
        nearest = std::min(nearest, distanceToSegment(p, e.a, e.b));
    return nearest;
}

// Solves p + t·d = a + u·f by cross products, with t along the segment and u along the edge.
// Example: p=(0,0), q=(4,0) and the edge (1,-1)–(1,1) give denominator 8, t=0.25 and u=0.5: a cut
// a quarter of the way along. Edges whose boxes miss the segment's box, padded by Touching, are
// skipped first.
QList<double> ClipArea::cuts(const QPointF &p, const QPointF &q) const
{
    QList<double> found;
    const double minX = std::min(p.x(), q.x()) - Touching;
    const double maxX = std::max(p.x(), q.x()) + Touching;
    const double minY = std::min(p.y(), q.y()) - Touching;
    const double maxY = std::max(p.y(), q.y()) + Touching;
    const QPointF d = q - p;
    for (const Edge &e : m_edges) {
        if (e.maxX < minX || e.minX > maxX || e.maxY < minY || e.minY > maxY)
            continue;
        const QPointF f = e.b - e.a;
        const double denominator = cross(d, f);
        if (std::abs(denominator) < 1e-18)
            continue; // parallel: running along the edge is no crossing
        const QPointF ap = e.a - p;
        const double t = cross(ap, f) / denominator;
        const double u = cross(ap, d) / denominator;
        if (t > EndFraction && t < 1 - EndFraction && u >= -EndFraction && u <= 1 + EndFraction)
            found << t;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// When closed, the bound grows by one so the last pass runs from the last point back to the first
// through the modulo. With fewer than two points there is nothing to cross.
bool ClipArea::crosses(const QPolygonF &points, bool closed) const
{
    const qsizetype n = points.size();
    for (qsizetype i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
        if (!cuts(points.at(i), points.at((i + 1) % n)).isEmpty())
            return true;
    return false;
}

// Vertices and segment midpoints are tried in turn; the first one clear of the edge decides for
// the whole line, which is sound only for a line that does not cross. A line lying wholly on the
// edge falls through to true.
bool ClipArea::holds(const QPolygonF &points) const
{
    QList<QPointF> candidates(points.begin(), points.end());
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        candidates << (points.at(i) + points.at(i + 1)) / 2;
    for (const QPointF &p : candidates)
        if (distanceToEdge(p) > Touching)
            return inside(p);
    return true;
}

// Each segment is split at its cuts, with 0 and 1 added at the ends. A part whose midpoint is
// inside extends the current piece, and a part outside closes it. Inside parts on consecutive
// segments therefore chain into one piece across their shared vertex.
QList<QPolygonF> ClipArea::clipLine(const QPolygonF &points, bool closed) const
{
    QPolygonF path = points;
    if (closed && !path.isEmpty())
        path << path.first();
    QList<QPolygonF> pieces;
    QPolygonF current;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        const QPointF p = path.at(i);
        const QPointF q = path.at(i + 1);
        QList<double> at = cuts(p, q);
        at.prepend(0);
        at << 1;
        for (qsizetype k = 0; k + 1 < at.size(); ++k) {
            const QPointF from = p + at.at(k) * (q - p);
            const QPointF to = p + at.at(k + 1) * (q - p);
            if (inside((from + to) / 2)) {
                if (current.isEmpty())
                    current << from;
                current << to;
            } else if (!current.isEmpty()) {
                pieces << current;
                current.clear();
            }
        }
    }
    if (!current.isEmpty())
        pieces << current;
    // A loop that starts inside is one piece across its start.
    if (closed && pieces.size() > 1 && pieces.first().first() == path.first()
        && pieces.last().last() == path.first()) {
        QPolygonF joined = pieces.takeLast();
        joined << pieces.first().mid(1);
        pieces.first() = joined;
    }
    return pieces;
}

// The area's polygons are added as closed subpaths under the even-odd rule, so holes stay holes in
// the intersection; results with fewer than three distinct points have no area and are dropped.
QList<QPolygonF> ClipArea::clipShape(const QPolygonF &outline) const
{
    QPainterPath shape;
    shape.addPolygon(outline);
    shape.closeSubpath();
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &polygon : m_polygons) {
        area.addPolygon(polygon);
        area.closeSubpath();
    }
    QList<QPolygonF> kept;
    for (const QPolygonF &polygon : shape.intersected(area).toSubpathPolygons()) {
        const QPolygonF open = withoutClosingPoint(polygon);
        if (open.size() > 2)
            kept << open;
    }
    return kept;
}
