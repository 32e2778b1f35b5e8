#include "textShapes.h"

#include "labelFont.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>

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
    unsigned epoch = fontEpoch();
};

// The calling thread's caches, emptied first when fonts changed since they were filled.
Caches &caches()
{
    thread_local Caches c;
    if (c.epoch != fontEpoch()) {
        c.faces.clear();
        c.advances.clear();
        c.epoch = fontEpoch();
    }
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

namespace {

// A measurement of `text` in the font under `key`, taken once and kept.
template <class T, class Measure>
T kept(QCache<QString, T> &cache, const QString &key, const QString &text, Measure measure)
{
    const QString textKey = key + QChar(0x1F) + text;
    if (const T *value = cache.object(textKey); value && TextShapes::enabled())
        return *value;
    const T value = measure();
    cache.insert(textKey, new T(value));
    return value;
}

} // namespace

qreal TextShapes::advance(const QString &key, const QString &text, const QFont &font,
                          QPaintDevice *device)
{
    return kept(caches().advances, key, text,
                [&] { return QFontMetricsF(font, device).horizontalAdvance(text); });
}

void TextShapes::clear()
{
    Caches &c = caches();
    c.faces.clear();
    c.advances.clear();
}

void TextShapes::setEnabled(bool on)
{
    cachingOn = on;
}

bool TextShapes::enabled()
{
    return cachingOn;
}

const QPainterPath &textOutline(const QString &family, const QString &text, bool bold, bool italic)
{
    constexpr int OutlineCacheEntries = 512;
    thread_local QCache<QString, QPainterPath> cache(OutlineCacheEntries);
    thread_local unsigned epoch = fontEpoch();
    if (epoch != fontEpoch()) {
        cache.clear(); // the family may be drawn by another font now
        epoch = fontEpoch();
    }
    const QString key = family + QChar(0) + QChar(bold ? u'b' : u'r') + QChar(italic ? u'i' : u'u')
        + text;
    if (QPainterPath *path = cache.object(key))
        return *path;
    auto *path = new QPainterPath;
    path->addText(0, 0, outlineFont(family, bold, italic), text);
    cache.insert(key, path);
    return *cache.object(key);
}

QFont outlineFont(const QString &family, bool bold, bool italic)
{
    QFont font(family);
    // Set only when asked: a font whose style was never set is the one labels are drawn in.
    if (bold)
        font.setBold(true);
    if (italic)
        font.setItalic(true);
    font.setPixelSize(OutlinePixelSize);
    return font;
}
