#pragma once

#include <QList>
#include <QPolygonF>

// An area bounded by closed polygons, one inside another being a hole in it (even-odd), that
// cuts lines and shapes at its edge: for drawings that hold geometry only, where nothing
// can be masked.
class ClipArea
{
public:
    ClipArea() = default;
    explicit ClipArea(QList<QPolygonF> polygons);

    bool isEmpty() const { return m_edges.isEmpty(); }

    // Whether the line through `points` (back to the first one when `closed`) crosses the
    // edge; one that does not lies wholly inside or wholly outside.
    bool crosses(const QPolygonF &points, bool closed) const;
    // For a line that does not cross the edge: whether it lies inside. A line along the edge
    // counts as inside.
    bool holds(const QPolygonF &points) const;
    // The pieces of the line through `points` that lie inside, in order.
    QList<QPolygonF> clipLine(const QPolygonF &points, bool closed) const;
    // The outlines of what the filled shape `outline` covers inside.
    QList<QPolygonF> clipShape(const QPolygonF &outline) const;

private:
    struct Edge
    {
        QPointF a, b;
        double minX, minY, maxX, maxY;
    };
    bool inside(const QPointF &p) const;
    double distanceToEdge(const QPointF &p) const;
    // Where the segment from p to q meets the edge, as fractions of its length in (0, 1).
    QList<double> cuts(const QPointF &p, const QPointF &q) const;

    QList<QPolygonF> m_polygons;
    QList<Edge> m_edges;
};
