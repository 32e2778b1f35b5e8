#pragma once

#include "dialLayer.h"
#include "gridTypes.h"

#include <QList>
#include <QString>

class LogoImage;
// How labels reach a surface: as text in their font, as the filled outlines of that font's
// glyphs (nothing needs the font to show them), or drawn with the lines of a single-stroke
// font, as engravers and pen plotters draw.
enum class LabelMode { Text, Outlines, Stroke };

// What a surface makes of a dial beyond its design: set by whoever makes the canvas, read by
// the renderer. Default-constructed, a dial is drawn as it always was.
struct SurfaceOptions
{
    LabelMode labels = LabelMode::Text;
    // The face's outline as a cut line: a hairline in the red cutters take for "cut", drawn
    // after and apart from everything engraved.
    bool cutOutline = false;
    // What the dial's diameter measures, for widths given in millimetres.
    double diameterMm = 100;

    friend bool operator==(const SurfaceOptions &, const SurfaceOptions &) = default;
};

// The drawing surface the dial renderer works on. It keeps the state the renderer sets
// (stroke, font, fill colour, matrix, scene depth) and applies the surface's own limits to
// it; subclasses do the drawing and measuring. Setters that store the value already held
// change nothing, so a subclass can rebuild its pens and fonts only when something moved.
class TCanvas
{
public:
    static constexpr float MinFontSize = 1;
    static constexpr float MaxFontSize = 512;

    struct Stroke
    {
        TBrushKind kind = TBrushKind::Solid;
        TAlphaColor color = 0xFF000000u;
        float thickness = 1;
    };

    struct Font
    {
        QString family;
        float size = 12;
        bool bold = false;
        bool italic = false;
    };

    TCanvas() = default;
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;
    virtual ~TCanvas() = default;

    // Scenes nest: only the outermost begin and end open and close the drawing pass.
    virtual bool beginScene();
    virtual void endScene();
    int sceneDepth() const { return m_sceneDepth; }

    virtual void setStrokeKind(TBrushKind kind);
    virtual void setStrokeColor(TAlphaColor color);
    // A thickness at or below zero (or not a number) is stored as zero.
    virtual void setStrokeThickness(float thickness);
    const Stroke &stroke() const { return m_stroke; }

    // The size is kept within MinFontSize..MaxFontSize.
    virtual void setFontSize(float size);
    virtual void setFontFamily(const QString &family);
    // Labels never set it and are drawn in the font's regular style.
    virtual void setFontStyle(bool bold, bool italic);
    const Font &font() const { return m_font; }

    virtual void setFillColor(TAlphaColor color);
    TAlphaColor fillColor() const { return m_fillColor; }

    void setSurfaceOptions(const SurfaceOptions &options) { m_surface = options; }
    const SurfaceOptions &surfaceOptions() const { return m_surface; }

    // The single-stroke face (a StrokeFace) labels are drawn in on a surface that takes them
    // as strokes, and the width of its lines in canvas units; textWidth() and textHeight()
    // then measure in it.
    struct StrokeFont
    {
        int face = 0;
        float width = 0;
    };
    void setStrokeFont(const StrokeFont &font) { m_strokeFont = font; }
    const StrokeFont &strokeFont() const { return m_strokeFont; }

    // Which part of the dial the calls that follow draw. Only surfaces that keep parts apart
    // take note; drawing is the same either way.
    virtual void setLayer(const DialLayer &) {}

    // Matrix maps canvas units to the surface; multiplyMatrix(M) lets M act on points first.
    TMatrix matrix() const { return m_matrix; }
    virtual void multiplyMatrix(const TMatrix &m);
    virtual void setMatrix(const TMatrix &m);

    virtual void drawLine(const TPointF &from, const TPointF &to, float opacity) = 0;
    // Closed shapes filled with the fill colour, mapped through the matrix, without outline.
    virtual void fillPolygon(const QList<TPointF> &points, float opacity) = 0;
    virtual void fillEllipse(const TRectF &rect, float opacity) = 0;
    // The part of the ring between radii r0 and r1 from angle a0 to a1 (degrees, clockwise
    // from 3 o'clock), filled with the fill colour.
    virtual void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                                float opacity)
        = 0;
    // An arc of radius r from a0 to a1 drawn with the stroke.
    virtual void strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity) = 0;
    virtual float textWidth(const QString &text) = 0;
    virtual float textHeight(const QString &text) = 0;
    // One line of text placed in rect as aligned, filled with the fill colour, mapped
    // through the matrix.
    virtual void fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                          TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign)
        = 0;
    // A line through the points, closed back to the first where asked, drawn with the
    // stroke: a plate's edge a cutter follows in one go.
    virtual void strokePolyline(const QList<TPointF> &points, bool closed, float opacity);
    // Keeps what follows within these closed polygons, one inside another being a hole in it;
    // none lifts the limit.
    virtual void setClip(const QList<QList<TPointF>> &polygons);
    // A logo's image filling rect, mapped through the matrix; a surface that cannot show
    // images leaves it out.
    virtual void drawLogo(const TRectF &rect, const LogoImage &image, bool blackInk, float opacity);

protected:
    // Hooks for subclasses that cache derived objects (pens, fonts, transforms).
    virtual void strokeChanged() {}
    virtual void fontChanged() {}
    virtual void matrixChanged() {}
    virtual void sceneOpened() {}
    virtual void sceneClosed() {}

private:
    Stroke m_stroke;
    Font m_font;
    TAlphaColor m_fillColor = 0xFF000000u;
    SurfaceOptions m_surface;
    StrokeFont m_strokeFont;
    TMatrix m_matrix;
    int m_sceneDepth = 0;
};
