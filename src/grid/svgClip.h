#pragma once

#include <QByteArray>

class QPainter;
class QPainterPath;

// QSvgGenerator leaves clipping out. A clip on an SVG painter is marked in the drawing instead,
// as a path of its own in a colour nothing else is drawn in, and once the file is written the
// marks become clip paths around what was drawn while they held.

// Marks `clip` (in the painter's coordinates) as the clip from here on; an empty path lifts it.
void markSvgClip(QPainter &painter, const QPainterPath &clip);

// The SVG with every marked clip made a group clipped by its path.
QByteArray withSvgClips(const QByteArray &svg);
