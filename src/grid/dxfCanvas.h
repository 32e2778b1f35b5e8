#pragma once

#include "canvas.h"
#include "clipArea.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainterPath;
class QTransform;
struct StrokeText;

// Draws a dial as a DXF drawing, as CAD and CAM programs and laser software read it: R12,
// millimetres, the origin at the dial's centre, y upward. Line marks are lines; dots,
// triangles, rectangles, bands and label outlines closed polylines (arcs as bulges, curves
// flattened to within MaxChordErrorMm); arc lines arcs; outlines circles; single-stroke labels
// open polylines. Each part lies on its own layer with its own colour, so that a cutter can
// give each layer its own operation; the design's colours do not matter there, and what is
// not seen on other surfaces (nothing wide, fully transparent) is left out. Labels are never
// text entities: text and outlines both become the glyphs' outlines.
class TDxfCanvas final : public TCanvas
{
public:
    static constexpr double MaxChordErrorMm = 0.01;

    // For a dial laid out on `layoutUnits` a side that measures `diameterMm` across, with
    // `rings` rings (their layers are listed, drawn on or not).
    TDxfCanvas(double layoutUnits, double diameterMm, int rings);
    // For a drawing laid out at `unitsPerMm` whose origin (a plate's pivot) stands at `origin`
    // in canvas units, and which covers `extentMm` about that origin, y upward.
    TDxfCanvas(const QPointF &origin, double unitsPerMm, const QRectF &extentMm, int rings);

    void setLayer(const DialLayer &layer) override;

    void drawLine(const TPointF &from, const TPointF &to, float opacity) override;
    void fillPolygon(const QList<TPointF> &points, float opacity) override;
    void fillEllipse(const TRectF &rect, float opacity) override;
    void fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                        float opacity) override;
    void strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity) override;
    float textWidth(const QString &text) override;
    float textHeight(const QString &text) override;
    void fillText(const TRectF &rect, const QString &text, bool wordWrap, float opacity,
                  TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign) override;
    // One closed polyline: a plate's edge is one path for a cutter.
    void strokePolyline(const QList<TPointF> &points, bool closed, float opacity) override;
    // Nothing in a drawing can be masked: what is drawn within a clip is cut at its edge.
    void setClip(const QList<QList<TPointF>> &polygons) override;

    // The drawing as a DXF file, written with dxflib; empty when dxflib could not be set up.
    QByteArray dxf() const;

    // The colour number (AutoCAD's colour index) of a layer.
    static int layerColour(const DialLayer &layer);

private:
    struct Vertex
    {
        double x = 0;
        double y = 0;
        double bulge = 0; // of the segment to the next vertex: tan(a quarter of its sweep)
    };
    struct Entity
    {
        enum class Kind { Line, Polyline, Circle, Arc } kind = Kind::Line;
        int layer = 0;
        QList<Vertex> vertices; // a line's two ends, a polyline's corners
        bool closed = false;
        double r = 0, from = 0,
               to = 0; // circles and arcs: about vertices[0], degrees anticlockwise
    };

    // A point in canvas units, through the matrix, in millimetres with y upward.
    Vertex toMm(double x, double y) const;
    // The transform from canvas units to millimetres, the matrix first.
    QTransform toMmTransform() const;
    double mmPerUnit() const; // lengths, the matrix's scale included
    double turn() const;      // the matrix's rotation, in degrees clockwise on the screen
    void add(Entity entity);
    // Within a clip: the entity as it is, its pieces inside, or nothing.
    void addClipped(const Entity &entity);
    void addPath(const QPainterPath &path, const QTransform &toMm);
    void addStrokes(const StrokeText &text, const QTransform &toMm);
    bool strokesLabels() const;
    QString drawnFamily() const;

    // Canvas units become millimetres by scaling with m_diameterMm / m_layoutUnits about
    // m_origin; the drawing covers m_extentMm.
    double m_layoutUnits;
    double m_diameterMm;
    QPointF m_origin;
    QRectF m_extentMm;
    ClipArea m_clip;
    QList<DialLayer> m_layers;
    int m_layer = 0; // index into m_layers
    QList<Entity> m_entities;
};
