#include "inkReach.h"

#include "canvas.h"
#include "dialGeometry.h"
#include "dialScene.h"
#include "labelFont.h"
#include "painterCanvas.h"
#include "scaleFormat.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Reaches are measured on a dial of this many pixels a side; they are percentages, and text
// is measured at a size an export draws it at.
constexpr float ReferencePixels = 1024;
// Beyond 100 % by less than a pixel of a 2048-pixel image is no ink anyone sees cut.
constexpr double EdgeTolerance = 0.05;

// A canvas that draws nothing and keeps how far from a centre the ink of each kind of
// primitive reaches. Text is measured as a painter measures it, so labels stand where they
// would be drawn, and reaches as far as its glyphs do: a line's box is far taller than digits.
class TReachCanvas final : public TCanvas
{
public:
    enum Kind { Shapes, Texts, Sectors, Arcs, Logos, KindCount };

    explicit TReachCanvas(TPointF centre)
        : m_centre(centre)
        , m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
        , m_painter(&m_device)
        , m_measure(m_painter)
    {
        reset();
    }

    void reset() { std::fill(std::begin(m_reach), std::end(m_reach), -1.0); }
    // How far ink of `kind` reaches, in canvas units; below 0 when none was drawn.
    double reach(Kind kind) const { return m_reach[kind]; }

    void drawLine(const TPointF &from, const TPointF &to, float opacity) override
    {
        const float width = stroke().thickness;
        const double dx = double(to.X) - from.X;
        const double dy = double(to.Y) - from.Y;
        const double length = std::hypot(dx, dy);
        if (!stroked(opacity) || length == 0)
            return;
        // Flat caps: the line's ink is the rectangle along it, half its width to each side.
        const double nx = -dy / length * width / 2;
        const double ny = dx / length * width / 2;
        for (const TPointF &end : {from, to})
            for (const double side : {-1.0, 1.0})
                reachPoint(Shapes, {float(end.X + side * nx), float(end.Y + side * ny)}, 0);
    }
    void fillPolygon(const QList<TPointF> &points, float opacity) override
    {
        if (filled(opacity))
            for (const TPointF &p : points)
                reachPoint(Shapes, p, 0);
    }
    void fillEllipse(const TRectF &rect, float opacity) override
    {
        if (filled(opacity))
            reachPoint(Shapes, rect.center(), std::max(rect.width(), rect.height()) / 2.0);
    }
    void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                        float opacity) override
    {
        if (filled(opacity) && a0 != a1)
            reachPoint(Sectors, centre, std::max(std::abs(r0), std::abs(r1)));
    }
    void strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity) override
    {
        if (stroked(opacity) && a0 != a1)
            reachPoint(Arcs, centre, std::abs(r) + stroke().thickness / 2.0);
    }
    void drawLogo(const TRectF &rect, const LogoImage &, bool, float opacity) override
    {
        if (opacity > 0)
            reachBox(Logos, rect.Left, rect.Top, rect.width(), rect.height());
    }
    float textWidth(const QString &text) override { return m_measure.textWidth(text); }
    float textHeight(const QString &text) override { return m_measure.textHeight(text); }
    void fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                  TFillTextFlags, TTextAlign hAlign, TTextAlign vAlign) override
    {
        if (!filled(opacity) || text.isEmpty())
            return;
        if (wordWrap) {
            reachBox(Texts, rect.Left, rect.Top, rect.width(), rect.height());
            return;
        }
        // The glyphs about the baseline, placed in the rectangle as the painter places them.
        const double w = textWidth(text);
        const double h = textHeight(text);
        const double x = alignedStart(hAlign, rect.Left, rect.width(), w);
        const double baseline = alignedStart(vAlign, rect.Top, rect.height(), h)
            + m_metrics.ascent();
        const QRectF ink = m_metrics.tightBoundingRect(text);
        reachBox(Texts, x + ink.left(), baseline + ink.top(), ink.width(), ink.height());
    }

protected:
    void fontChanged() override
    {
        const Font &f = font();
        m_measure.setFontSize(f.size);
        m_measure.setFontFamily(f.family);
        m_measure.setFontStyle(f.bold, f.italic);
        // As the painter's canvas sets its font: see TPainterCanvas.
        QFont drawn(resolveLabelFont(f.family).family);
        drawn.setBold(f.bold);
        drawn.setItalic(f.italic);
        drawn.setPointSizeF(f.size * 72.0 / m_device.logicalDpiY());
        m_metrics = QFontMetricsF(drawn, &m_device);
    }

private:
    // Ink that cannot be seen reaches nowhere.
    bool stroked(float opacity) const
    {
        return opacity > 0 && stroke().kind != TBrushKind::None && stroke().thickness > 0
            && (stroke().color >> 24) != 0;
    }
    bool filled(float opacity) const { return opacity > 0 && (fillColor() >> 24) != 0; }

    void reachPoint(Kind kind, const TPointF &p, double radius)
    {
        const TPointF at = matrix().map(p);
        const double d = std::hypot(double(at.X) - m_centre.X, double(at.Y) - m_centre.Y);
        m_reach[kind] = std::max(m_reach[kind], d + radius);
    }
    void reachBox(Kind kind, double left, double top, double w, double h)
    {
        for (const double x : {left, left + w})
            for (const double y : {top, top + h})
                reachPoint(kind, {float(x), float(y)}, 0);
    }

    TPointF m_centre;
    QImage m_device;
    QPainter m_painter;
    TPainterCanvas m_measure;
    QFontMetricsF m_metrics{QFont(), &m_device};
    double m_reach[KindCount];
};

QString percentText(double percent)
{
    // Rounded up, so that what lies beyond 100 % never reads as 100 %.
    return decimalText(std::ceil(percent * 10 - 1e-9) / 10, 1) + QStringLiteral(" %");
}

} // namespace

std::vector<InkReach> inkReaches(const TDialScene &scene)
{
    TDialScene sized = scene;
    sized.setSize(ReferencePixels, ReferencePixels);
    sized.relink();
    TGridHelper &first = sized.ring(0);
    first.layOut();
    const CircleGeometry g = first.geometry();
    TReachCanvas canvas(g.centre);
    std::vector<InkReach> reaches;
    auto add = [&](const QString &part, double pixels) {
        if (pixels >= 0)
            reaches.push_back({part, pixels / g.radiusPix * 100});
    };

    const DialFace &face = sized.face();
    g.drawFace(canvas, face, first.colorGridMain(), first.drawOpacity());
    add(QStringLiteral("the face"),
        std::max(canvas.reach(TReachCanvas::Shapes), canvas.reach(TReachCanvas::Arcs)));
    for (int k = 0; k < sized.ringCount(); ++k) {
        canvas.reset();
        sized.ring(k).draw(canvas);
        const QString ring = QStringLiteral("ring %1's ").arg(k + 1);
        add(ring + QStringLiteral("bands"), canvas.reach(TReachCanvas::Sectors));
        add(ring + QStringLiteral("arc line"), canvas.reach(TReachCanvas::Arcs));
        add(ring + QStringLiteral("marks"), canvas.reach(TReachCanvas::Shapes));
        add(ring + QStringLiteral("labels"), canvas.reach(TReachCanvas::Texts));
    }
    canvas.reset();
    for (const FaceLogo &logo : sized.logos())
        drawFaceLogo(canvas, g, logo, first.drawOpacity());
    add(QStringLiteral("the logos"),
        std::max(canvas.reach(TReachCanvas::Logos), canvas.reach(TReachCanvas::Shapes)));
    canvas.reset();
    for (const FaceText &text : sized.texts())
        drawFaceText(canvas, g, text, first.drawOpacity());
    add(QStringLiteral("the texts"), canvas.reach(TReachCanvas::Texts));
    return reaches;
}

std::vector<InkReach> inkBeyondEdge(const TDialScene &scene)
{
    std::vector<InkReach> beyond;
    // Its pages and images are the plate's, which says itself what runs over its edge.
    if (scene.plate())
        return beyond;
    for (const InkReach &reach : inkReaches(scene))
        if (reach.percent > 100 + EdgeTolerance)
            beyond.push_back(reach);
    return beyond;
}

QString inkBeyondEdgeText(const std::vector<InkReach> &beyond)
{
    if (beyond.empty())
        return {};
    QStringList parts;
    for (const InkReach &reach : beyond)
        parts << reach.part + QStringLiteral(" to ") + percentText(reach.percent);
    return QStringLiteral("ink reaches beyond the dial's edge: %1 of its radius; images and "
                          "pages end at 100 %")
        .arg(parts.join(QStringLiteral(", ")));
}
