#include "textShapes.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <atomic>

namespace {

// A dial has a few dozen different label texts; a few thousand covers any design and size.
constexpr int MaxTexts = 4096;
constexpr int MaxFaces = 64;

std::atomic<bool> cachingOn{true};

struct Caches
{
    QCache<QString, TextShapes::Face> faces{MaxFaces};
    QCache<QString, qreal> advances{MaxTexts};
    QCache<QString, QRectF> inks{MaxTexts};
};

Caches &caches()
{
    thread_local Caches c;
    return c;
}

} // namespace

TextShapes &TextShapes::local()
{
    thread_local TextShapes shapes;
    return shapes;
}

QString TextShapes::keyOf(const QFont &font, const QPaintDevice *device)
{
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    return font.key() + QLatin1Char('@') + QString::number(dpiX) + QLatin1Char('x')
        + QString::number(dpiY);
}

TextShapes::Face TextShapes::face(const QString &key, const QFont &font, QPaintDevice *device)
{
    Caches &c = caches();
    if (const Face *face = c.faces.object(key); face && enabled())
        return *face;
    const QFontMetricsF metrics(font, device);
    const Face face{metrics.ascent(), metrics.height()};
    c.faces.insert(key, new Face(face));
    return face;
}

qreal TextShapes::advance(const QString &key, const QString &text, const QFont &font,
                          QPaintDevice *device)
{
    Caches &c = caches();
    const QString textKey = key + QChar(0x1F) + text;
    if (const qreal *advance = c.advances.object(textKey); advance && enabled())
        return *advance;
    const qreal advance = QFontMetricsF(font, device).horizontalAdvance(text);
    c.advances.insert(textKey, new qreal(advance));
    return advance;
}

QRectF TextShapes::ink(const QString &key, const QString &text, const QFont &font,
                       QPaintDevice *device)
{
    Caches &c = caches();
    const QString textKey = key + QChar(0x1F) + text;
    if (const QRectF *ink = c.inks.object(textKey); ink && enabled())
        return *ink;
    const QRectF ink = QFontMetricsF(font, device).boundingRect(text);
    c.inks.insert(textKey, new QRectF(ink));
    return ink;
}

void TextShapes::clear()
{
    Caches &c = caches();
    c.faces.clear();
    c.advances.clear();
    c.inks.clear();
}

void TextShapes::setEnabled(bool on)
{
    cachingOn = on;
}

bool TextShapes::enabled()
{
    return cachingOn;
}
