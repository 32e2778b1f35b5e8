#pragma once

#include "canvas.h"
#include "singleStroke.h"
#include "textShapes.h"

#include <QFont>
#include <QPen>
#include <QTransform>

class QPainter;
class QPainterPath;

// Draws through a QPainter, so the dial reaches the screen, a QImage, a printer, an SVG or
// PDF generator alike. The painter must be active for the adapter's whole life; the adapter
// leaves the painter's world transform as it found it.
class TPainterCanvas final : public TCanvas
{
public:
    explicit TPainterCanvas(QPainter &painter);
    ~TPainterCanvas() override;

    void drawLine(const TPointF &from, const TPointF &to, float opacity) override;
    void fillPolygon(const QList<TPointF> &points, float opacity) override;
    void fillEllipse(const TRectF &rect, float opacity) override;
    void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                        float opacity) override;
    void strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity) override;
    void drawLogo(const TRectF &rect, const LogoImage &image, bool blackInk,
                  float opacity) override;
    void strokePolyline(const QList<TPointF> &points, bool closed, float opacity) override;
    void setClip(const QList<QList<TPointF>> &polygons) override;
    float textWidth(const QString &text) override;
    float textHeight(const QString &text) override;
    void fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                  TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign) override;

protected:
    void strokeChanged() override { m_penDirty = true; }
    void fontChanged() override { m_fontDirty = true; }
    void matrixChanged() override;

private:
    TextShapes::Face face();
    qreal advance(const QString &text);
    // The size, in canvas units, of the text an outline stands for.
    qreal outlineSize();
    void applyPen();
    void applyFont();
    void applyOpacity(float opacity);
    void applyTextPen(float opacity);
    void fillShape(const QPainterPath &path, float opacity);
    // Labels in a single-stroke font, when the surface takes them so.
    bool strokesLabels() const;
    StrokeText strokes(const QString &text) const;
    void drawStrokes(const TRectF &rect, const QString &text, float opacity, TTextAlign hAlign,
                     TTextAlign vAlign);
    QPainter &m_painter;
    QTransform m_baseTransform;
    qreal m_baseOpacity;
    bool m_outlinesLargeText;
    QFont m_font;
    bool m_resolved = false;
    QString m_resolvedFor; // the family the canvas was last asked for
    QString m_drawnFamily; // and the one it draws
    QString m_shapeKey;    // the font and device the text caches are kept under
    bool m_penDirty = true;
    bool m_fontDirty = true;
    bool m_penIsForText = false;
};
