/*
 * Records, in calls, every TCanvas call a renderer makes. The overrides that set state (scene,
 * stroke, font, fill, matrix) log and then forward to TCanvas, so the base keeps that state;
 * textWidth and textHeight read the font size back through font(). Drawing overrides only log.
 * Each entry is the operation name followed by its arguments separated by spaces, with points,
 * boxes and number groups in parentheses, colours as eight hex digits and text in double quotes.
 */
#pragma once

#include "canvas.h"

#include <QStringList>

// A canvas that draws nothing and writes one line of text per call with every argument, so
// that two runs of the renderer can be compared line by line. Floats are written with nine
// significant digits, which reads back as the same float. Text metrics are synthetic and
// independent of fonts, as in RecordingCanvas: each character is 0.5 font sizes wide and a
// line is 1.25 font sizes high.
class CallLogCanvas : public TCanvas
{
public:
    // One entry per call, in call order; e.g. setFillColor with 0xff0000ff logs "setFillColor
    // #ff0000ff".
    QStringList calls;

    bool beginScene() override
    {
        log("beginScene");
        // Forwarding keeps the base canvas's scene handling and returns its result.
        return TCanvas::beginScene();
    }
    void endScene() override
    {
        log("endScene");
        TCanvas::endScene();
    }
    void setStrokeKind(TBrushKind kind) override
    {
        log("setStrokeKind", whole(int(kind)));
        TCanvas::setStrokeKind(kind);
    }
    void setStrokeColor(TAlphaColor color) override
    {
        log("setStrokeColor", hex(color));
        TCanvas::setStrokeColor(color);
    }
    void setStrokeThickness(float thickness) override
    {
        log("setStrokeThickness", number(thickness));
        TCanvas::setStrokeThickness(thickness);
    }
    void setFontSize(float size) override
    {
        log("setFontSize", number(size));
        TCanvas::setFontSize(size);
    }
    void setFontFamily(const QString &family) override
    {
        log("setFontFamily", quoted(family));
        TCanvas::setFontFamily(family);
    }
    void setFillColor(TAlphaColor color) override
    {
        log("setFillColor", hex(color));
        TCanvas::setFillColor(color);
    }
    void multiplyMatrix(const TMatrix &m) override
    {
        log("multiplyMatrix", matrix(m));
        TCanvas::multiplyMatrix(m);
    }
    void setMatrix(const TMatrix &m) override
    {
        log("setMatrix", matrix(m));
        TCanvas::setMatrix(m);
    }

    // Not forwarded to TCanvas, so nothing is painted.
    void drawLine(const TPointF &from, const TPointF &to, float opacity) override
    {
        log("drawLine", point(from), point(to), number(opacity));
    }
    void fillPolygon(const QList<TPointF> &points, float opacity) override
    {
        QStringList corners;
        for (const TPointF &p : points)
            corners << point(p);
        log("fillPolygon", corners.join(u' '), number(opacity));
    }
    void fillEllipse(const TRectF &rect, float opacity) override
    {
        log("fillEllipse", box(rect), number(opacity));
    }
    void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                        float opacity) override
    {
        log("fillRingSector", point(centre), numbers({r0, r1, a0, a1}), number(opacity));
    }
    void strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity) override
    {
        log("strokeArc", point(centre), numbers({r, a0, a1}), number(opacity));
    }
    float textWidth(const QString &text) override
    {
        log("textWidth", quoted(text));
        // font().size is the state setFontSize forwarded to the base; at size 10, "abc" is 15
        // wide. Measurements are logged too, so a change in how often the renderer measures text
        // shows up in the log.
        return 0.5f * font().size * float(text.size());
    }
    float textHeight(const QString &text) override
    {
        log("textHeight", quoted(text));
        // Ignores the text and its line breaks: at size 10 every text is 12.5 high.
        return 1.25f * font().size;
    }
    void fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                  TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign) override
    {
        // wordWrap and flags are written as integers, and the alignments as their enum values.
        log("fillText", box(rect), quoted(text), whole(wordWrap), number(opacity), whole(flags),
            whole(int(hAlign)), whole(int(vAlign)));
    }

    // 'g' format with nine significant digits: 0.1f logs as 0.100000001.
    static QString number(float v) { return QString::number(double(v), 'g', 9); }
    static QString whole(qint64 v) { return QString::number(v); }
    static QString hex(TAlphaColor c)
    {
        // Padded with zeros to eight lowercase hex digits, so 0xff00 logs as #0000ff00.
        return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
    }
    static QString quoted(const QString &text) { return u'"' + text + u'"'; }
    static QString point(const TPointF &p) { return numbers({p.X, p.Y}); }
    static QString box(const TRectF &r) { return numbers({r.Left, r.Top, r.Right, r.Bottom}); }
    // The six affine fields; the renderer leaves the projective column at 0, 0, 1.
    static QString matrix(const TMatrix &m)
    {
        return numbers({m.m11, m.m12, m.m21, m.m22, m.m31, m.m32});
    }

private:
    // Worked: {1, 2.5} gives "(1 2.5)".
    static QString numbers(std::initializer_list<float> values)
    {
        QStringList parts;
        for (const float v : values)
            parts << number(v);
        return u'(' + parts.join(u' ') + u')';
    }

    template <typename... Args> void log(const char *op, const Args &...args)
    {
        // Joins the name and the already formatted arguments with single spaces; e.g. a line from
        // (0,0) to (1,2) at opacity 1 logs "drawLine (0 0) (1 2) 1".
        calls << QStringList{QLatin1String(op), args...}.join(u' ');
    }
};
