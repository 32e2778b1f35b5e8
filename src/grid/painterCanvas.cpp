#include "painterCanvas.h"

#include "labelFont.h"
#include "rasterMemo.h"
#include "textShapes.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace {

QColor toQColor(TAlphaColor c)
{
    return QColor::fromRgba(c); // same layout: alpha, red, green, blue from the top byte down
}

QTransform toQTransform(const TMatrix &m)
{
    // Both act on row vectors, so the elements map one to one.
    return QTransform(m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

qreal alignedStart(TTextAlign align, qreal start, qreal room, qreal extent)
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

// Above this size in device pixels QPainter stops caching glyph images and rasterises each
// glyph's outline afresh; the outlines are then worth keeping between draws.
constexpr qreal LargeTextPixels = 64;
// Outlines are made once at this pixel size and scaled to the size drawn.
constexpr int OutlinePixelSize = 512;
constexpr int OutlineCacheEntries = 512;

// The outline of one line of text at OutlinePixelSize, baseline at y = 0.
const QPainterPath &textOutline(const QString &family, const QString &text)
{
    thread_local QCache<QString, QPainterPath> cache(OutlineCacheEntries);
    const QString key = family + QChar(0) + text;
    if (QPainterPath *path = cache.object(key))
        return *path;
    QFont font(family);
    font.setPixelSize(OutlinePixelSize);
    auto *path = new QPainterPath;
    path->addText(0, 0, font, text);
    cache.insert(key, path);
    return *cache.object(key);
}

} // namespace

TPainterCanvas::TPainterCanvas(QPainter &painter, TRasterMemo *memo)
    : m_painter(painter)
    , m_baseTransform(painter.worldTransform())
    , m_baseOpacity(painter.opacity())
    // SVG, PDF and printers keep labels as text; only pixels gain from cached outlines.
    , m_outlinesLargeText(painter.paintEngine()
                          && painter.paintEngine()->type() == QPaintEngine::Raster)
{
    // Until the renderer sets its own, the pen and font are those of a fresh canvas.
    m_font = painter.font();
    // The memo reads and writes the pixels itself: a plain 32-bit image, no clip.
    QPaintDevice *device = painter.device();
    if (memo && m_outlinesLargeText && device && device->devType() == QInternal::Image
        && static_cast<QImage *>(device)->depth() == 32 && !painter.hasClipping()) {
        m_memo = memo;
        m_memoImage = static_cast<QImage *>(device);
        m_toDevice = painter.combinedTransform();
        m_key.resize(256);
        updateKeyState();
        m_memo->beginFrame();
    }
}

TPainterCanvas::~TPainterCanvas()
{
    m_painter.setWorldTransform(m_baseTransform);
    m_painter.setOpacity(m_baseOpacity);
    if (m_memoImage)
        m_memo->endFrame();
}

void TPainterCanvas::matrixChanged()
{
    m_painter.setWorldTransform(toQTransform(matrix()) * m_baseTransform);
    if (m_memoImage) {
        m_toDevice = m_painter.combinedTransform();
        updateKeyState();
    }
}

void TPainterCanvas::updateKeyState()
{
    // What every drawing depends on and changes only with the matrix: kept to start each key.
    const QTransform &t = m_toDevice;
    m_keySize = 0;
    for (const qreal element :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        addToKey(element);
    addToKey(int(m_painter.renderHints()));
    addToKey(int(m_painter.layoutDirection()));
    addToKey(int(m_memoImage->format()));
    m_keyStateSize = m_keySize;
}

void TPainterCanvas::beginKey(char kind, float opacity)
{
    m_keySize = m_keyStateSize;
    addToKey(kind);
    addToKey(m_baseOpacity * qBound(0.0f, opacity, 1.0f));
}

template <class T> void TPainterCanvas::addToKey(const T &value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    addBytesToKey(&value, sizeof value);
}

void TPainterCanvas::addBytesToKey(const void *bytes, std::size_t count)
{
    if (m_keySize + count > m_key.size())
        m_key.resize(std::max(m_key.size() * 2, m_keySize + count));
    std::memcpy(m_key.data() + m_keySize, bytes, count);
    m_keySize += count;
}

void TPainterCanvas::addToKey(const QString &text)
{
    addToKey(text.size());
    addBytesToKey(text.utf16(), std::size_t(text.size()) * 2);
}

template <class Bounds, class Draw>
void TPainterCanvas::memoized(Bounds &&boundsOf, qreal margin, Draw &&draw)
{
    auto areaOf = [&] {
        // Antialiasing and hinting reach a pixel or so past the shape's own bounds.
        constexpr int DeviceMargin = 3;
        const QRectF covered = m_toDevice.mapRect(
            QRectF(boundsOf()).adjusted(-margin, -margin, margin, margin));
        // Large drawings, those off the image and those of no sensible size are simply drawn.
        if (!(covered.width() * covered.height() <= TRasterMemo::MaxArea)
            || !covered.intersects(QRectF(m_memoImage->rect())))
            return QRect();
        return covered.toAlignedRect().adjusted(-DeviceMargin, -DeviceMargin, DeviceMargin,
                                                DeviceMargin);
    };
    m_memo->paint(*m_memoImage, std::string_view(m_key.data(), m_keySize), areaOf,
                  std::forward<Draw>(draw));
}

void TPainterCanvas::applyOpacity(float opacity)
{
    const qreal wanted = m_baseOpacity * qBound(0.0f, opacity, 1.0f);
    if (m_painter.opacity() != wanted)
        m_painter.setOpacity(wanted);
}

void TPainterCanvas::applyPen()
{
    if (!m_penDirty && !m_penIsForText)
        return;
    const Stroke &s = stroke();
    if (s.kind == TBrushKind::None) {
        m_painter.setPen(Qt::NoPen);
    } else {
        // A fresh canvas strokes with flat caps and miter joins: a mark ends exactly at its
        // outer radius.
        QPen pen(toQColor(s.color), s.thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // Thickness zero must draw nothing rather than Qt's one-pixel cosmetic line.
        if (s.thickness <= 0)
            pen = QPen(Qt::NoPen);
        m_painter.setPen(pen);
    }
    m_penDirty = false;
    m_penIsForText = false;
}

void TPainterCanvas::addStrokeToKey()
{
    const Stroke &s = stroke();
    addToKey(s.kind);
    addToKey(s.color);
    addToKey(s.thickness);
}

void TPainterCanvas::drawLine(const TPointF &from, const TPointF &to, float opacity)
{
    auto draw = [&] {
        applyPen();
        applyOpacity(opacity);
        m_painter.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
    };
    if (!m_memoImage)
        return draw();
    beginKey('l', opacity);
    addStrokeToKey();
    addToKey(from);
    addToKey(to);
    memoized([&] { return QRectF(QPointF(from.X, from.Y), QPointF(to.X, to.Y)).normalized(); },
             stroke().thickness / 2, draw);
}

void TPainterCanvas::fillPolygon(const QList<TPointF> &points, float opacity)
{
    if (points.isEmpty())
        return;
    auto draw = [&] {
        QPainterPath path(QPointF(points.first().X, points.first().Y));
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points.at(i).X, points.at(i).Y);
        path.closeSubpath();
        fillShape(path, opacity);
    };
    if (!m_memoImage)
        return draw();
    beginKey('p', opacity);
    addToKey(fillColor());
    float left = points.first().X, right = left, top = points.first().Y, bottom = top;
    for (const TPointF &p : points) {
        addToKey(p);
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    memoized([&] { return QRectF(QPointF(left, top), QPointF(right, bottom)); }, 0, draw);
}

void TPainterCanvas::fillEllipse(const TRectF &rect, float opacity)
{
    const QRectF bounds(rect.Left, rect.Top, rect.width(), rect.height());
    auto draw = [&] {
        QPainterPath path;
        path.addEllipse(bounds);
        fillShape(path, opacity);
    };
    if (!m_memoImage)
        return draw();
    beginKey('e', opacity);
    addToKey(fillColor());
    addToKey(rect);
    memoized([&] { return bounds.normalized(); }, 0, draw);
}

namespace {
QRectF circleBounds(const TPointF &centre, qreal r)
{
    return {centre.X - r, centre.Y - r, 2 * r, 2 * r};
}
} // namespace

// Qt counts arc angles anticlockwise as seen on the screen; the dial counts them clockwise.
void TPainterCanvas::fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                                    float opacity)
{
    auto draw = [&] {
        QPainterPath path;
        path.arcMoveTo(circleBounds(centre, r1), -a0);
        path.arcTo(circleBounds(centre, r1), -a0, -(a1 - a0));
        path.arcTo(circleBounds(centre, r0), -a1, a1 - a0);
        path.closeSubpath();
        fillShape(path, opacity);
    };
    if (!m_memoImage)
        return draw();
    beginKey('s', opacity);
    addToKey(fillColor());
    addToKey(centre);
    for (const float value : {r0, r1, a0, a1})
        addToKey(value);
    memoized([&] { return circleBounds(centre, std::max(std::abs(r0), std::abs(r1))); }, 0, draw);
}

void TPainterCanvas::strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity)
{
    auto draw = [&] {
        applyPen();
        applyOpacity(opacity);
        if (m_painter.pen().style() == Qt::NoPen)
            return;
        QPainterPath path;
        path.arcMoveTo(circleBounds(centre, r), -a0);
        path.arcTo(circleBounds(centre, r), -a0, -(a1 - a0));
        m_painter.strokePath(path, m_painter.pen());
    };
    if (!m_memoImage)
        return draw();
    beginKey('a', opacity);
    addStrokeToKey();
    addToKey(centre);
    for (const float value : {r, a0, a1})
        addToKey(value);
    memoized([&] { return circleBounds(centre, std::abs(r)); }, stroke().thickness / 2, draw);
}

void TPainterCanvas::fillShape(const QPainterPath &path, float opacity)
{
    applyOpacity(opacity);
    // A path, not a stroke: vector files get a closed outline a cutter follows at its width.
    m_painter.fillPath(path, toQColor(fillColor()));
}

void TPainterCanvas::applyFont()
{
    if (!m_fontDirty)
        return;
    const Font &f = font();
    // Missing families are drawn the same way on every surface: see labelFont.h.
    if (!m_resolved || m_resolvedFor != f.family) {
        m_resolved = true;
        m_resolvedFor = f.family;
        m_drawnFamily = resolveLabelFont(f.family).family;
    }
    m_font.setFamily(m_drawnFamily);
    // Canvas units are the painter's pixels; point sizes are converted with the device's own
    // resolution so that the text is f.size units high on any device.
    const int dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 96;
    m_font.setPointSizeF(f.size * 72.0 / (dpi > 0 ? dpi : 96));
    m_painter.setFont(m_font);
    m_shapeKey = TextShapes::keyOf(m_font, m_painter.device());
    m_fontDirty = false;
}

TextShapes::Face TPainterCanvas::face()
{
    applyFont();
    return TextShapes::local().face(m_shapeKey, m_font, m_painter.device());
}

qreal TPainterCanvas::advance(const QString &text)
{
    applyFont();
    return TextShapes::local().advance(m_shapeKey, text, m_font, m_painter.device());
}

float TPainterCanvas::textWidth(const QString &text)
{
    return float(advance(text));
}

float TPainterCanvas::textHeight(const QString &)
{
    return float(face().height);
}

void TPainterCanvas::applyTextPen(float opacity)
{
    applyOpacity(opacity);
    // Text is filled with the fill colour; QPainter fills glyphs with the pen.
    m_painter.setPen(toQColor(fillColor()));
    m_penIsForText = true;
}

void TPainterCanvas::fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                              TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign)
{
    if (wordWrap) {
        applyFont();
        applyTextPen(opacity);
        int qtFlags = Qt::TextWordWrap;
        qtFlags |= hAlign == TTextAlign::Center ? Qt::AlignHCenter
            : hAlign == TTextAlign::Leading     ? Qt::AlignLeft
                                                : Qt::AlignRight;
        qtFlags |= vAlign == TTextAlign::Center ? Qt::AlignVCenter
            : vAlign == TTextAlign::Leading     ? Qt::AlignTop
                                                : Qt::AlignBottom;
        m_painter.drawText(QRectF(rect.Left, rect.Top, rect.width(), rect.height()), qtFlags, text);
        return;
    }

    // One line: place the baseline ourselves, which is much cheaper than a text layout.
    const TextShapes::Face fm = face();
    const bool rtl = flags & RightToLeft;
    TTextAlign h = hAlign;
    if (rtl && h != TTextAlign::Center)
        h = h == TTextAlign::Leading ? TTextAlign::Trailing : TTextAlign::Leading;
    const QTransform world = m_painter.worldTransform();
    const qreal devicePixels = font().size * std::sqrt(std::abs(world.determinant()))
        * (m_painter.device() ? m_painter.device()->devicePixelRatioF() : 1.0);
    const qreal w = advance(text);
    const qreal x = alignedStart(h, rect.Left, rect.width(), w);
    const qreal top = alignedStart(vAlign, rect.Top, rect.height(), fm.height);
    const QPointF baseline(x, top + fm.ascent);
    const bool outlined = m_outlinesLargeText && devicePixels > LargeTextPixels;

    auto draw = [&] {
        applyTextPen(opacity);
        if (!outlined) {
            m_painter.drawText(baseline, text);
            return;
        }
        const qreal scale = font().size / OutlinePixelSize;
        m_painter.setWorldTransform(QTransform(scale, 0, 0, scale, baseline.x(), baseline.y())
                                    * world);
        m_painter.fillPath(textOutline(m_drawnFamily, text), toQColor(fillColor()));
        m_painter.setWorldTransform(world);
    };
    // Large text is left to the outline cache.
    if (!m_memoImage || outlined)
        return draw();
    beginKey('t', opacity);
    addToKey(fillColor());
    addToKey(font().size);
    addToKey(m_shapeKey);
    addToKey(text);
    addToKey(baseline);
    // The glyphs' box is measured only for a label drawn before.
    auto inkOf = [&] {
        return TextShapes::local()
            .ink(m_shapeKey, text, m_font, m_painter.device())
            .translated(baseline);
    };
    memoized(inkOf, 0, draw);
}
