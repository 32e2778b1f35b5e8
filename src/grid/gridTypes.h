#pragma once

#include <cstdint>

// Value types the dial model and its canvas exchange. All coordinates are canvas units
// (origin top-left, y downward) held in 32-bit floats, as the renderer computes in them.

// A 32-bit colour: alpha in the top byte, then red, green and blue.
using TAlphaColor = std::uint32_t;

inline constexpr double Pi = 3.14159265358979323846;

namespace TAlphaColors {
constexpr TAlphaColor White = 0xFFFFFFFFu;
}

struct TPointF
{
    float X = 0;
    float Y = 0;

    friend bool operator==(const TPointF &a, const TPointF &b) { return a.X == b.X && a.Y == b.Y; }
    friend bool operator!=(const TPointF &a, const TPointF &b) { return !(a == b); }
};

struct TRectF
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    float width() const { return Right - Left; }
    float height() const { return Bottom - Top; }
    TPointF center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
};

// A 3 x 3 matrix acting on row vectors: x' = x*m11 + y*m21 + m31, y' = x*m12 + y*m22 + m32.
struct TMatrix
{
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;

    static TMatrix identity() { return {}; }
    // Turns by `angle` radians; with y downward a positive angle turns clockwise on screen.
    static TMatrix createRotation(float angle);

    // Row-vector product: (a * b) applies a first, then b.
    friend TMatrix operator*(const TMatrix &a, const TMatrix &b);
    friend bool operator==(const TMatrix &a, const TMatrix &b);

    TPointF map(const TPointF &p) const;
};

enum class TTextAlign { Center = 0, Leading = 1, Trailing = 2 };

// Where an extent aligned in a room from `start` begins.
inline double alignedStart(TTextAlign align, double start, double room, double extent)
{
    switch (align) {
    case TTextAlign::Leading:
        return start;
    case TTextAlign::Trailing:
        return start + room - extent;
    case TTextAlign::Center:
        break;
    }
    return start + (room - extent) / 2;
}

enum class TBrushKind { None, Solid, Gradient, Bitmap, Resource };

// The single flag of the text-fill options; the renderer always passes none.
enum TFillTextFlag : unsigned { RightToLeft = 1u };
using TFillTextFlags = unsigned;
