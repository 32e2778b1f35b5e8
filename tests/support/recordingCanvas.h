/*
 * A TCanvas that keeps a log of what the renderer asks for. Every state setter appends its Op and
 * then forwards to TCanvas, so stroke(), font(), fillColor() and matrix() still report the state
 * in force. Every drawing call appends its Op and stores a copy of its arguments, together with
 * that state, in the list for its kind. `ops` gives the order of all calls; the other lists keep
 * the details of each kind in the order drawn. Text metrics are computed from the font size alone,
 * so layout assertions do not depend on installed fonts.
 */
#pragma once

#include "canvas.h"

#include <QList>

// A canvas that draws nothing and remembers every call, for checking what the renderer asks
// of its canvas. Text metrics are synthetic: each character is 0.5 font sizes wide and a line
// is 1.25 font sizes high.
class RecordingCanvas : public TCanvas
{
public:
    // Each overridden call below appends exactly one of these, so a test can check the order of
    // calls, such as state being set before the draw that uses it.
    enum class Op {
        BeginScene,
        EndScene,
        StrokeKind,
        StrokeColor,
        StrokeThickness,
        DrawLine,
        FontSize,
        FontFamily,
        FillColor,
        TextWidth,
        TextHeight,
        FillText,
        MultiplyMatrix,
        SetMatrix,
        FillPolygon,
        FillEllipse,
        FillRingSector,
        StrokeArc,
        DrawLogo,
        StrokePolyline,
        SetClip
    };

    struct Line
    {
        TPointF from, to;
        // Opacity as passed to the draw call; the stroke's own colour and thickness come from
        // `stroke`.
        float opacity;
        // The stroke state at the moment of the call, not at the end of the scene.
        Stroke stroke;
    };

    struct Text
    {
        QString text;
        TRectF rect;
        float opacity;
        TMatrix matrix; // the canvas matrix in force when the text was filled
        Font font;
        TAlphaColor color;
    };

    // A filled polygon or ellipse; an ellipse keeps its rectangle's corners.
    struct Shape
    {
        QList<TPointF> points;
        // True for fillEllipse, whose `points` then hold only its top-left and bottom-right
        // corners.
        bool ellipse;
        float opacity;
        TAlphaColor color;
    };

    // One entry per recorded call, across all kinds, in call order.
    QList<Op> ops;
    QList<Line> lines;
    QList<Text> texts;
    QList<Shape> shapes;
    // Ring sectors and arcs: radii and angles as given, and the colour drawn in.
    struct Arc
    {
        TPointF centre;
        float r0, r1, a0, a1;
        TAlphaColor color;
        float thickness; // 0 for a filled sector
    };
    QList<Arc> arcs;
    struct Logo
    {
        TRectF rect;
        bool blackInk;
        float opacity;
    };
    QList<Logo> logos;
    struct Polyline
    {
        QList<TPointF> points;
        bool closed;
        Stroke stroke;
    };
    QList<Polyline> polylines;
    // One entry per setClip call, each a list of polygons.
    QList<QList<QList<TPointF>>> clips;

    bool beginScene() override
    {
        ops << Op::BeginScene;
        // Returns the base's answer, so a renderer that checks it behaves as it would on a real
        // canvas.
        return TCanvas::beginScene();
    }
    void endScene() override
    {
        ops << Op::EndScene;
        TCanvas::endScene();
    }
    void setStrokeKind(TBrushKind k) override
    {
        ops << Op::StrokeKind;
        TCanvas::setStrokeKind(k);
    }
    void setStrokeColor(TAlphaColor c) override
    {
        ops << Op::StrokeColor;
        TCanvas::setStrokeColor(c);
    }
    void setStrokeThickness(float t) override
    {
        ops << Op::StrokeThickness;
        TCanvas::setStrokeThickness(t);
    }
    void setFontSize(float s) override
    {
        ops << Op::FontSize;
        TCanvas::setFontSize(s);
    }
    void setFontFamily(const QString &f) override
    {
        ops << Op::FontFamily;
        TCanvas::setFontFamily(f);
    }
    void setFillColor(TAlphaColor c) override
    {
        ops << Op::FillColor;
        TCanvas::setFillColor(c);
    }
    void multiplyMatrix(const TMatrix &m) override
    {
        ops << Op::MultiplyMatrix;
        TCanvas::multiplyMatrix(m);
    }
    void setMatrix(const TMatrix &m) override
    {
        ops << Op::SetMatrix;
        TCanvas::setMatrix(m);
    }

    void drawLine(const TPointF &from, const TPointF &to, float opacity) override
    {
        ops << Op::DrawLine;
        lines << Line{from, to, opacity, stroke()};
    }
    void fillPolygon(const QList<TPointF> &points, float opacity) override
    {
        ops << Op::FillPolygon;
        shapes << Shape{points, false, opacity, fillColor()};
    }
    void fillEllipse(const TRectF &rect, float opacity) override
    {
        ops << Op::FillEllipse;
        // An ellipse is kept as its rectangle's two opposite corners, not as sampled points.
        shapes << Shape{
            {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}, true, opacity, fillColor()};
    }
    void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                        float) override
    {
        ops << Op::FillRingSector;
        // The last argument is ignored; the colour is the current fill colour.
        arcs << Arc{centre, r0, r1, a0, a1, fillColor(), 0};
    }
    void strokeArc(const TPointF &centre, float r, float a0, float a1, float) override
    {
        ops << Op::StrokeArc;
        // A stroked arc has one radius, stored as both r0 and r1, and takes its colour and
        // thickness from the current stroke.
        arcs << Arc{centre, r, r, a0, a1, stroke().color, stroke().thickness};
    }
    void strokePolyline(const QList<TPointF> &points, bool closed, float) override
    {
        ops << Op::StrokePolyline;
        polylines << Polyline{points, closed, stroke()};
    }
    void setClip(const QList<QList<TPointF>> &polygons) override
    {
        ops << Op::SetClip;
        clips << polygons;
    }
    void drawLogo(const TRectF &rect, const LogoImage &, bool blackInk, float opacity) override
    {
        ops << Op::DrawLogo;
        logos << Logo{rect, blackInk, opacity};
    }
    float textWidth(const QString &text) override
    {
        ops << Op::TextWidth;
        // For example, "100" at font size 10 measures 0.5 × 10 × 3 = 15.
        return 0.5f * font().size * float(text.size());
    }
    float textHeight(const QString &) override
    {
        ops << Op::TextHeight;
        // Independent of the text: at font size 10 every string is 12.5 high.
        return 1.25f * font().size;
    }
    void fillText(const TRectF &rect, const QString &text, bool, float opacity, TFillTextFlags,
                  TTextAlign, TTextAlign) override
    {
        ops << Op::FillText;
        // The matrix is copied here, so later matrix calls do not change what this text recorded.
        texts << Text{text, rect, opacity, matrix(), font(), fillColor()};
    }

    // The filled strings in the order they were drawn; duplicates are kept.
    QStringList labels() const
    {
        QStringList out;
        for (const Text &t : texts)
            out << t.text;
        return out;
    }
};
