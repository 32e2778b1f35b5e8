#include "painterCanvas.h"

#include "faceLogo.h"
#include "labelFont.h"
#include "singleStroke.h"
#include "svgClip.h"
#include "textShapes.h"

#include <QFontInfo>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <list>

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

// Above this size in device pixels QPainter stops caching glyph images and rasterises each
// glyph's outline afresh; the outlines are then worth keeping between draws.
constexpr qreal LargeTextPixels = 64;
} // namespace

TPainterCanvas::TPainterCanvas(QPainter &painter)
    : m_painter(painter)
    , m_baseTransform(painter.worldTransform())
    , m_baseOpacity(painter.opacity())
    // SVG, PDF and printers keep labels as text; only pixels gain from cached outlines.
    , m_outlinesLargeText(painter.paintEngine()
                          && painter.paintEngine()->type() == QPaintEngine::Raster)
{
    // Until the renderer sets its own, the pen and font are those of a fresh canvas.
    m_font = painter.font();
}

TPainterCanvas::~TPainterCanvas()
{
    m_painter.setWorldTransform(m_baseTransform);
    m_painter.setOpacity(m_baseOpacity);
}

void TPainterCanvas::matrixChanged()
{
    m_painter.setWorldTransform(toQTransform(matrix()) * m_baseTransform);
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

void TPainterCanvas::drawLine(const TPointF &from, const TPointF &to, float opacity)
{
    applyPen();
    applyOpacity(opacity);
    m_painter.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
}

void TPainterCanvas::fillPolygon(const QList<TPointF> &points, float opacity)
{
    if (points.isEmpty())
        return;
    QPainterPath path(QPointF(points.first().X, points.first().Y));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i).X, points.at(i).Y);
    path.closeSubpath();
    fillShape(path, opacity);
}

void TPainterCanvas::fillEllipse(const TRectF &rect, float opacity)
{
    QPainterPath path;
    path.addEllipse(QRectF(rect.Left, rect.Top, rect.width(), rect.height()));
    fillShape(path, opacity);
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
    QPainterPath path;
    path.arcMoveTo(circleBounds(centre, r1), -a0);
    path.arcTo(circleBounds(centre, r1), -a0, -(a1 - a0));
    path.arcTo(circleBounds(centre, r0), -a1, a1 - a0);
    path.closeSubpath();
    fillShape(path, opacity);
}

void TPainterCanvas::strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity)
{
    applyPen();
    applyOpacity(opacity);
    if (m_painter.pen().style() == Qt::NoPen)
        return;
    QPainterPath path;
    path.arcMoveTo(circleBounds(centre, r), -a0);
    path.arcTo(circleBounds(centre, r), -a0, -(a1 - a0));
    m_painter.strokePath(path, m_painter.pen());
}

namespace {

// A logo drawn on pixels at one size and place within a pixel, kept: an SVG of a few hundred
// shapes takes milliseconds to draw, and the window draws it at every edit.
struct LogoPixels
{
    quint64 serial;
    bool blackInk;
    QRectF within; // the image's place in the pixels kept, to a fraction of a pixel
    QImage pixels;
};

constexpr int KeptLogoPixels = 8;

const QImage &logoPixels(const LogoImage &image, bool blackInk, const QRectF &device,
                         QPainter::RenderHints hints)
{
    thread_local std::list<LogoPixels> kept;
    const QRectF within(device.x() - std::floor(device.x()), device.y() - std::floor(device.y()),
                        device.width(), device.height());
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->serial == image.serial() && it->blackInk == blackInk && it->within == within) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().pixels;
        }
    }
    QImage pixels(int(std::ceil(within.right())), int(std::ceil(within.bottom())),
                  QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    if (!pixels.isNull()) {
        QPainter painter(&pixels);
        painter.setRenderHints(hints);
        image.paint(painter, within, blackInk);
    }
    kept.push_front({image.serial(), blackInk, within, std::move(pixels)});
    if (int(kept.size()) > KeptLogoPixels)
        kept.pop_back();
    return kept.front().pixels;
}

} // namespace

void TPainterCanvas::drawLogo(const TRectF &rect, const LogoImage &image, bool blackInk,
                              float opacity)
{
    applyOpacity(opacity);
    const QRectF target(rect.Left, rect.Top, rect.width(), rect.height());
    const QTransform device = m_painter.deviceTransform();
    // Vector surfaces keep the logo as it is (an SVG as shapes); so does a turned one.
    const bool upright = device.type() <= QTransform::TxScale && device.m11() > 0
        && device.m22() > 0;
    if (!m_outlinesLargeText || !upright) {
        image.paint(m_painter, target, blackInk);
        return;
    }
    const QRectF onDevice = device.mapRect(target);
    const QImage &pixels = logoPixels(image, blackInk, onDevice, m_painter.renderHints());
    // One kept pixel on one pixel of the device, where the logo's own place puts it.
    const QTransform world = m_painter.worldTransform();
    const QTransform rest = world.inverted() * device;
    m_painter.setWorldTransform(
        QTransform::fromTranslate(std::floor(onDevice.x()), std::floor(onDevice.y()))
        * rest.inverted());
    m_painter.drawImage(QPointF(0, 0), pixels);
    m_painter.setWorldTransform(world);
}

void TPainterCanvas::strokePolyline(const QList<TPointF> &points, bool closed, float opacity)
{
    applyPen();
    applyOpacity(opacity);
    if (points.isEmpty() || m_painter.pen().style() == Qt::NoPen)
        return;
    QPainterPath path(QPointF(points.first().X, points.first().Y));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i).X, points.at(i).Y);
    if (closed)
        path.closeSubpath();
    m_painter.strokePath(path, m_painter.pen());
}

void TPainterCanvas::setClip(const QList<QList<TPointF>> &polygons)
{
    const bool svg = m_painter.paintEngine()
        && m_painter.paintEngine()->type() == QPaintEngine::SVG;
    if (polygons.isEmpty()) {
        m_painter.setClipping(false);
        if (svg)
            markSvgClip(m_painter, QPainterPath());
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QList<TPointF> &polygon : polygons) {
        if (polygon.isEmpty())
            continue;
        path.moveTo(polygon.first().X, polygon.first().Y);
        for (qsizetype i = 1; i < polygon.size(); ++i)
            path.lineTo(polygon.at(i).X, polygon.at(i).Y);
        path.closeSubpath();
    }
    m_painter.setClipPath(path);
    // The SVG generator ignores clips.
    if (svg)
        markSvgClip(m_painter, path);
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
    // Set only when it changes: a font whose style was never set is written to SVG as before.
    if (m_font.bold() != f.bold)
        m_font.setBold(f.bold);
    if (m_font.italic() != f.italic)
        m_font.setItalic(f.italic);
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

// Without its single-stroke font a label is drawn as it would be otherwise; files refuse such
// output before drawing.
bool TPainterCanvas::strokesLabels() const
{
    return surfaceOptions().labels == LabelMode::Stroke && strokeFaceReadable(strokeFont().face);
}

StrokeText TPainterCanvas::strokes(const QString &text) const
{
    return strokeText(strokeFont().face, text, font().size, strokeFont().width);
}

qreal TPainterCanvas::outlineSize()
{
    // PDF writers draw text at their font's whole pixel size; outlines standing in for that
    // text take it too.
    const QPaintEngine *engine = m_painter.paintEngine();
    if (surfaceOptions().labels == LabelMode::Outlines && engine
        && engine->type() == QPaintEngine::Pdf) {
        applyFont();
        const int drawn = QFontInfo(QFont(m_font, m_painter.device())).pixelSize();
        if (drawn > 0)
            return drawn;
    }
    return font().size;
}

float TPainterCanvas::textWidth(const QString &text)
{
    if (strokesLabels())
        return float(strokes(text).size.width());
    return float(advance(text));
}

float TPainterCanvas::textHeight(const QString &text)
{
    if (strokesLabels())
        return float(strokes(text).size.height());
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

    const bool rtl = flags & RightToLeft;
    TTextAlign h = hAlign;
    if (rtl && h != TTextAlign::Center)
        h = h == TTextAlign::Leading ? TTextAlign::Trailing : TTextAlign::Leading;
    if (strokesLabels()) {
        drawStrokes(rect, text, opacity, h, vAlign);
        return;
    }

    // One line: place the baseline ourselves, which is much cheaper than a text layout.
    const TextShapes::Face fm = face();
    const QTransform world = m_painter.worldTransform();
    const qreal devicePixels = font().size * std::sqrt(std::abs(world.determinant()))
        * (m_painter.device() ? m_painter.device()->devicePixelRatioF() : 1.0);
    const qreal w = advance(text);
    const qreal x = alignedStart(h, rect.Left, rect.width(), w);
    const qreal top = alignedStart(vAlign, rect.Top, rect.height(), fm.height);
    const QPointF baseline(x, top + fm.ascent);
    // Outlined labels are the glyphs' outlines at the place and size of the text.
    const bool outlined = surfaceOptions().labels == LabelMode::Outlines
        || (m_outlinesLargeText && devicePixels > LargeTextPixels);

    applyTextPen(opacity);
    if (!outlined) {
        m_painter.drawText(baseline, text);
        return;
    }
    const qreal scale = outlineSize() / OutlinePixelSize;
    m_painter.setWorldTransform(QTransform(scale, 0, 0, scale, baseline.x(), baseline.y()) * world);
    m_painter.fillPath(textOutline(m_drawnFamily, text, font().bold, font().italic),
                       toQColor(fillColor()));
    m_painter.setWorldTransform(world);
}

void TPainterCanvas::drawStrokes(const TRectF &rect, const QString &text, float opacity,
                                 TTextAlign hAlign, TTextAlign vAlign)
{
    const StrokeText lines = strokes(text);
    const float width = strokeFont().width;
    if (!(width > 0) || lines.strokes.isEmpty())
        return;
    const QPointF origin(alignedStart(hAlign, rect.Left, rect.width(), lines.size.width()),
                         alignedStart(vAlign, rect.Top, rect.height(), lines.size.height()));
    applyOpacity(opacity);
    // Round ends and joins: the line a pen or an engraving bit leaves.
    m_painter.setPen(
        QPen(toQColor(fillColor()), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_penIsForText = true;
    for (const QPolygonF &stroke : lines.strokes)
        m_painter.drawPolyline(stroke.translated(origin));
}
