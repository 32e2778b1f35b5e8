/*
 * Implements the TMatrix operations declared in the header: building a rotation, the row-vector
 * product, exact equality, and mapping a point, where the third row acts as the translation.
 */
#include "gridTypes.h"

#include <cmath>

TMatrix TMatrix::createRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    TMatrix m;
    m.m11 = c;
    m.m12 = s;
    // With the row-vector map, angle π/2 sends (1,0) to (0,1), which is downward on screen, so the
    // turn is clockwise.
    m.m21 = -s;
    m.m22 = c;
    return m;
}

TMatrix operator*(const TMatrix &a, const TMatrix &b)
{
    TMatrix r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
    r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
    r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
    r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
    r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
    r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
    return r;
}

bool operator==(const TMatrix &a, const TMatrix &b)
{
    // Compares each entry exactly, with no tolerance for rounding.
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m13 == b.m13 && a.m21 == b.m21 && a.m22 == b.m22
        && a.m23 == b.m23 && a.m31 == b.m31 && a.m32 == b.m32 && a.m33 == b.m33;
}

TPointF TMatrix::map(const TPointF &p) const
{
    return {p.X * m11 + p.Y * m21 + m31, p.X * m12 + p.Y * m22 + m32};
}
