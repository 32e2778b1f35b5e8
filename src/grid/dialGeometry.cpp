/*
 * Builds the dial's circle from a canvas area and places points on it by angle and radius.
 * drawFace turns the face's percentage radius and outline width into pixels through toPix before
 * filling and stroking.
 */
#include "dialGeometry.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>

CircleGeometry CircleGeometry::ofArea(float w, float h, float dx, float dy)
{
    // The circle is the largest one that fits, so it is centred and takes half the smaller side: a
    // 400 × 300 area with dx 10 gives centre (210, 150) and radius 150.
    return {{w / 2 + dx, h / 2 + dy}, std::min(w, h) / 2};
}

TPointF CircleGeometry::pointOnCircle(float radius, float angle, TPointF centre)
{
    // Degrees to radians.
    const double theta = angle * Pi / 180;
    return {static_cast<float>(centre.X + radius * std::cos(theta)),
            static_cast<float>(centre.Y + radius * std::sin(theta))};
}

TPointF CircleGeometry::pointAt(float radius, float angle) const
{
    return pointOnCircle(radius, angle, centre);
}

void CircleGeometry::drawFace(TCanvas &canvas, const DialFace &face, TAlphaColor outlineColour,
                              float opacity) const
{
    const double r = toPix(face.radius);
    const TRectF disc{float(centre.X - r), float(centre.Y - r), float(centre.X + r),
                      float(centre.Y + r)};
    if (face.colour) {
        canvas.setFillColor(*face.colour);
        canvas.fillEllipse(disc, opacity);
    }
    if (face.outline > 0) {
        canvas.setStrokeColor(outlineColour);
        canvas.setStrokeThickness(float(toPix(face.outline)));
        canvas.strokeArc(centre, float(r), 0, 360, opacity);
    }
}
