#pragma once

#include <QRectF>
#include <QString>

class QFont;
class QPaintDevice;
class QPainterPath;

// Measurements of fonts and label texts, kept per thread between draws: every redraw measures
// the same few texts in the same few fonts again, and each measurement shapes the text.
//
// Only measurements are kept. Drawing from glyphs shaped in advance would save a little more,
// but QPainter places such glyphs a pixel apart from drawText now and then, and labels must
// look exactly as they always have.
class TextShapes
{
public:
    struct Face
    {
        qreal ascent = 0;
        qreal height = 0;
    };

    // The cache of the calling thread.
    static TextShapes &local();

    // A key for `font` on `device`: fonts with the same key measure and shape alike.
    static QString keyOf(const QFont &font, const QPaintDevice *device);

    Face face(const QString &key, const QFont &font, QPaintDevice *device);
    // The text's advance width.
    qreal advance(const QString &key, const QString &text, const QFont &font, QPaintDevice *device);
    // Empties the caches. They also empty themselves once fonts changed (see fontsChanged()).
    void clear();
    // Turns caching off for tests that compare with uncached measuring; on by default.
    static void setEnabled(bool on);
    static bool enabled();

private:
    TextShapes() = default;
};

// Glyph outlines are made once at this pixel size and scaled to the size drawn.
inline constexpr int OutlinePixelSize = 512;
// `family` at OutlinePixelSize, where outlines are made and measured.
QFont outlineFont(const QString &family, bool bold = false, bool italic = false);
// The outline of one line of text in `family` at OutlinePixelSize, baseline at y = 0; kept
// per thread between draws.
const QPainterPath &textOutline(const QString &family, const QString &text, bool bold = false,
                                bool italic = false);
