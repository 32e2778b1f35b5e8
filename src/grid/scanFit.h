#pragma once

#include <QList>
#include <QPointF>

#include <optional>

class QImage;

// Finding an old scale on a scan of its plate: the circle of its arc and the angles of its
// first and last main marks, from a few clicks near them. Everything is in the scan's pixels
// (y down) and the dial's angles (degrees, 0 at 3 o'clock, clockwise on the scan).

struct ScanCircle
{
    QPointF centre;
    double radius = 0;
};

// The circle through three points; none when they lie on one line.
std::optional<ScanCircle> circleThrough(const QPointF &a, const QPointF &b, const QPointF &c);

// The least-squares circle through points (the algebraic fit); none for fewer than three or
// points on one line.
std::optional<ScanCircle> fittedCircle(const QList<QPointF> &points);

// The dial angle of `point` seen from `centre`, in [0, 360).
double angleFrom(const QPointF &centre, const QPointF &point);

struct ScaleOnScan
{
    ScanCircle circle;
    double start = 0; // the first main mark's angle
    double sweep = 0; // to the last, signed: negative runs anticlockwise
};

// The scale near these clicks: three on its arc line, then one on its first and one on its
// last main mark. The arc is followed along the ink between the clicks (a line crossed by
// marks is read where it is a line alone), the marks' middles found across them. None when
// the clicks do not outline an arc of ink.
std::optional<ScaleOnScan> fitScale(const QImage &scan, const QList<QPointF> &arcClicks,
                                    const QPointF &firstMark, const QPointF &lastMark);
