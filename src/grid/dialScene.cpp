/*
 * Composes a whole dial on any TCanvas from a list of rings, a face, face texts and logos, an
 * optional plate and a pointer. draw() first resolves ring links with relink(), then takes one of
 * three paths: the plate layout in drawOnPlate, a lone bare ring handed straight to
 * TGridHelper::draw, or a scene between beginScene and endScene that stacks the face, bands,
 * logos, texts, scales, pointer and cut line. Placement comes from ring 1: helpers call layOut()
 * on it before reading geometry(), and on a plate every ring is first given the plate's fixed
 * circle. plateWarning and scaleWarning relink a copy, so a const scene is never altered.
 */
#include "dialScene.h"

#include "canvas.h"
#include "dialGeometry.h"
#include "faceLogo.h"
#include "ringDivision.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// Starts with exactly one ring, so ring(0), sizeW() and sizeH() are valid from construction on;
// setRingCount never leaves fewer than one.
TDialScene::TDialScene(float sW, float sH)
    : m_rings{TGridHelper(sW, sH)}
{}

TDialScene::TDialScene(const TGridHelper &ring)
    : m_rings{ring}
{}

void TDialScene::setRingCount(int count)
{
    // Out-of-range counts are clamped rather than refused: 0 keeps one ring and a count above
    // MaxRings keeps MaxRings. New rings take ring 1's size, which can be read here because ring 1
    // is never removed.
    count = std::clamp(count, 1, MaxRings);
    const float w = sizeW();
    const float h = sizeH();
    // Rings are dropped from the end, so rings 1 to count keep their settings; each added ring is
    // built from the size alone.
    while (ringCount() > count)
        m_rings.pop_back();
    while (ringCount() < count)
        m_rings.emplace_back(w, h);
}

void TDialScene::updateSize(float sW, float sH)
{
    for (TGridHelper &r : m_rings)
        r.updateSize(sW, sH);
}

void TDialScene::setSize(float sW, float sH)
{
    for (TGridHelper &r : m_rings) {
        r.setSizeW(sW);
        r.setSizeH(sH);
    }
}

void TDialScene::setLabelsFontName(const QString &family)
{
    for (TGridHelper &r : m_rings)
        r.setLabelsFontName(family);
}

// Walks the rings in order. A ring linked to ring n takes ring n's axis, and n is at most k, so
// ring n has already been handled. For example, ring 3 follows ring 2 and ring 2 follows ring 1:
// by the time ring 3 is reached, ring 2 already carries ring 1's axis, so ring 3 sees the whole
// chain.
void TDialScene::relink()
{
    for (int k = 0; k < ringCount(); ++k) {
        TGridHelper &r = ring(k);
        const RingLink &link = r.link();
        std::optional<ScaleAxis> axis;
        // Rings below are linked already, so a chain of links resolves in one pass.
        if (link.ring >= 1 && link.ring <= k && link.factor != 0 && std::isfinite(link.factor)
            && std::isfinite(link.offset))
            axis = ring(link.ring - 1).scaleAxis();
        // Called for every ring, so a ring whose link is invalid or removed gets an empty axis and
        // loses any axis an earlier relink gave it.
        r.setLinkedAxis(axis);
    }
}

void TDialScene::drawFace(TCanvas &canvas, bool outline)
{
    TGridHelper &first = ring(0);
    // layOut() comes before geometry() so the face is placed by ring 1's current layout.
    first.layOut();
    // A copy, so dropping the outline for a cut never changes m_face.
    DialFace face = m_face;
    if (!outline)
        face.outline = 0;
    canvas.setLayer(DialLayer::of(DialLayer::Part::Face));
    first.geometry().drawFace(canvas, face, first.colorGridMain(), first.drawOpacity());
}

void TDialScene::drawCutLine(TCanvas &canvas)
{
    TGridHelper &first = ring(0);
    first.layOut();
    const CircleGeometry g = first.geometry();
    const double diameterMm = canvas.surfaceOptions().diameterMm;
    // Makes the stroke a physical CutLineMm wide. Units per mm are the circle's pixel diameter
    // over the surface's diameter in mm: radiusPix 500 on a 100 mm surface gives 10 units per mm,
    // so the stroke is 0.1 units. With no diameter the width is 0.
    const double unitsPerMm = diameterMm > 0 ? 2 * g.radiusPix / diameterMm : 0.0;
    canvas.setLayer(DialLayer::of(DialLayer::Part::Cut));
    canvas.setStrokeColor(CutLineColour);
    canvas.setStrokeThickness(float(CutLineMm * unitsPerMm));
    // The circle has the face's radius, converted by toPix, not the radius of any ring.
    canvas.strokeArc(g.centre, float(g.toPix(m_face.radius)), 0, 360, 1);
}

bool TDialScene::drawsPointer() const
{
    // A pointer with a shape appears in exports only when marked inExports, and in the window also
    // whenever the preview flag is on.
    return m_pointer.shape != PointerShape::None && (m_pointer.inExports || m_pointerPreview);
}

ScaleAxis TDialScene::pointerAxis()
{
    relink();
    // An index outside the rings falls back to ring 1, so there is always an axis to read.
    const int index = m_pointer.ring >= 0 && m_pointer.ring < ringCount() ? m_pointer.ring : 0;
    return ring(index).scaleAxis();
}

double TDialScene::pointerAngle()
{
    const ScaleAxis axis = pointerAxis();
    // fractionOf places the value along the axis as 0 at the start and 1 at the end. A NaN, which
    // means the law has no place for the value, is passed on as the angle.
    const double t = axis.fractionOf(m_pointer.value);
    if (std::isnan(t))
        return t;
    // A needle pegs at the stop.
    return axis.start + axis.sweep * std::clamp(t, 0.0, 1.0);
}

void TDialScene::drawPointerAt(TCanvas &canvas, double angle)
{
    TGridHelper &first = ring(0);
    first.layOut();
    drawPointer(canvas, first.geometry(), m_pointer, angle, first.drawOpacity());
}

// For example, with start 135 and sweep 270, a value at t 0.5 stands at 270 and one at t 1.3 is
// held at t 1, which is 405.
void TDialScene::draw(TCanvas &canvas)
{
    // Relinks before either path, so every drawing reads the ring settings as they stand now.
    relink();
    if (m_plate) {
        drawOnPlate(canvas);
        return;
    }
    // The cut line replaces the face's outline and comes last, once everything on the blank is
    // engraved.
    const bool cut = canvas.surfaceOptions().cutOutline;
    // The face is drawn when it has a colour, or an outline that no cut line replaces.
    const bool face = m_face.colour || (m_face.outline > 0 && !cut);
    const bool onTheFace = !m_texts.empty() || !m_logos.empty();
    const bool pointer = drawsPointer();
    // A single ring with nothing else goes straight to the ring's own draw, without a scene
    // bracket or a stroke setting, so it draws exactly what that ring draws alone.
    if (!face && !cut && !onTheFace && !pointer && ringCount() == 1) {
        m_rings.front().draw(canvas);
        return;
    }
    // Order matters: the face and rings first, the pointer over them, and the cut line last.
    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    drawDial(canvas, face, cut);
    if (pointer)
        drawPointerAt(canvas, pointerAngle());
    if (cut)
        drawCutLine(canvas);
    canvas.endScene();
}

void TDialScene::drawDial(TCanvas &canvas, bool face, bool cut)
{
    if (face)
        drawFace(canvas, !cut);
    // Without texts or logos, each ring draws whole and is passed its 1-based number. Otherwise
    // the rings are split so texts and logos fall between them: every ring's bands first, then the
    // logos and texts, then every ring's scale on top.
    if (m_texts.empty() && m_logos.empty()) {
        for (int k = 0; k < ringCount(); ++k)
            ring(k).draw(canvas, k + 1);
        return;
    }
    for (int k = 0; k < ringCount(); ++k)
        ring(k).drawBands(canvas, k + 1);
    TGridHelper &first = ring(0);
    first.layOut();
    const CircleGeometry geometry = first.geometry();
    // The layer is switched only when something will be drawn in it.
    if (!m_logos.empty())
        canvas.setLayer(DialLayer::of(DialLayer::Part::Logos));
    for (const FaceLogo &logo : m_logos)
        drawFaceLogo(canvas, geometry, logo, first.drawOpacity());
    if (!m_texts.empty())
        canvas.setLayer(DialLayer::of(DialLayer::Part::Texts));
    for (const FaceText &text : m_texts)
        drawFaceText(canvas, geometry, text, first.drawOpacity());
    for (int k = 0; k < ringCount(); ++k)
        ring(k).drawScale(canvas, k + 1);
}

namespace {

// Widths and lengths in plate millimetres, scaled by the layout when drawn: a drawn plate outline,
// the guide marks, and each arm of the centre cross measured from the pivot.
constexpr double DrawnLineMm = 0.25;
constexpr double MarkLineMm = 0.1;
constexpr double CrossArmMm = 3;
constexpr TAlphaColor Registration = 0xFF000000u;

// Maps plate millimetres to drawing coordinates, keeping the points in order.
QList<TPointF> mapped(const PlateLayout &layout, const QList<QPointF> &mm)
{
    QList<TPointF> points;
    points.reserve(mm.size());
    for (const QPointF &p : mm)
        points << layout.map(p);
    return points;
}

// Builds the hole's outline from a circular plate shape of the hole's diameter. The shift by half
// the diameter places that edge around the hole's centre, which lies at the pivot plus the hole's
// offset.
QList<QPointF> holeEdge(const DialPlate &plate, const PlateHole &hole)
{
    DialPlate circle;
    circle.shape = PlateShape::Circle;
    circle.width = hole.diameter;
    QList<QPointF> edge = circle.edge();
    const QPointF at = plate.pivot + QPointF(hole.x, hole.y)
        - QPointF(hole.diameter, hole.diameter) / 2;
    for (QPointF &p : edge)
        p += at;
    return edge;
}

} // namespace

CircleGeometry TDialScene::dialCircle()
{
    if (m_plate) {
        const PlateLayout layout = PlateLayout::of(*m_plate, sizeW(), sizeH());
        // The circle is centred on the mapped pivot, with a radius of half the diameter times the
        // layout scale: 80 mm at 5 units per mm gives a radius of 200.
        return {layout.map(m_plate->pivot), float(m_plate->diameterMm / 2 * layout.scale)};
    }
    TGridHelper &first = ring(0);
    first.layOut();
    return first.geometry();
}

void TDialScene::drawOnPlate(TCanvas &canvas)
{
    using Part = DialLayer::Part;
    const DialPlate &plate = *m_plate;
    const PlateLayout layout = PlateLayout::of(plate, sizeW(), sizeH());
    // Every ring gets the plate's circle as fixed geometry, so the face, rings and pointer, which
    // all read ring 1's geometry, stand at the pivot at their true size.
    const CircleGeometry circle = dialCircle();
    for (TGridHelper &r : m_rings)
        r.setFixedGeometry(circle);
    auto line = [&](double mm) { return float(mm * layout.scale); };
    const QList<TPointF> edge = mapped(layout, plate.edge());
    QList<QList<TPointF>> area{edge};
    for (const PlateHole &hole : plate.holes)
        area << mapped(layout, holeEdge(plate, hole));
    // A cut line asked of the surface is the plate's edge here, not the face's.
    const bool cutSurface = canvas.surfaceOptions().cutOutline;
    // The plate's edge goes on the cut layer in the cut colour when either the surface asks for a
    // cut outline or the plate is set to be cut.
    const bool cutEdge = cutSurface || plate.outline == PlateOutline::Cut;

    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    // The plate in its colour, or the face's; nothing drawn on it leaves it or fills a hole.
    if (const std::optional<TAlphaColor> colour = plate.colour ? plate.colour : m_face.colour) {
        canvas.setLayer(DialLayer::of(Part::Plate));
        canvas.setClip(area);
        canvas.setFillColor(*colour);
        canvas.fillPolygon(edge, 1);
    }
    canvas.setClip(area);
    // The face's outline follows the surface's cut flag, as in draw(). Passing that flag to
    // drawDial only drops the face outline, because the cut line here is the plate's edge.
    drawDial(canvas, m_face.colour || (m_face.outline > 0 && !cutSurface), cutSurface);
    // Clipping is cleared so the pointer and everything after it can reach past the plate's edge.
    canvas.setClip({});
    // The needle stands above the plate, over its edge too.
    if (drawsPointer())
        drawPointerAt(canvas, pointerAngle());

    // The edge is stroked unless the plate has no outline and the surface asks for no cut.
    if (plate.outline != PlateOutline::None || cutSurface) {
        canvas.setLayer(DialLayer::of(cutEdge ? Part::Cut : Part::Plate));
        canvas.setStrokeColor(cutEdge ? CutLineColour : plate.outlineColour);
        canvas.setStrokeThickness(line(cutEdge ? CutLineMm : DrawnLineMm));
        canvas.strokePolyline(edge, true, 1);
    }
    // Holes are always cut, as circles: a drawing for a drill or a CAD program wants them so.
    if (!plate.holes.empty()) {
        canvas.setLayer(DialLayer::of(Part::Holes));
        canvas.setStrokeColor(CutLineColour);
        canvas.setStrokeThickness(line(CutLineMm));
        // A negative diameter draws as radius 0.
        for (const PlateHole &hole : plate.holes)
            canvas.strokeArc(layout.map(plate.pivot + QPointF(hole.x, hole.y)),
                             line(std::max(hole.diameter, 0.0) / 2), 0, 360, 1);
    }
    // The guide layer and pen are set once for both the cross and the crop marks.
    if (plate.centreCross || plate.cropMarks) {
        canvas.setLayer(DialLayer::of(Part::Guides));
        canvas.setStrokeColor(Registration);
        canvas.setStrokeThickness(line(MarkLineMm));
    }
    if (plate.centreCross) {
        const QPointF p = plate.pivot;
        canvas.drawLine(layout.map(p - QPointF(CrossArmMm, 0)),
                        layout.map(p + QPointF(CrossArmMm, 0)), 1);
        canvas.drawLine(layout.map(p - QPointF(0, CrossArmMm)),
                        layout.map(p + QPointF(0, CrossArmMm)), 1);
    }
    if (plate.cropMarks) {
        const QRectF b = plate.bounds();
        for (const QPointF &corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
            // Beyond the corner along both edges, pointing away from the plate.
            const double sx = corner.x() <= b.center().x() ? -1 : 1;
            const double sy = corner.y() <= b.center().y() ? -1 : 1;
            const QPointF gapX(sx * CropMarkGap, 0), lenX(sx * (CropMarkGap + CropMarkLength), 0);
            const QPointF gapY(0, sy * CropMarkGap), lenY(0, sy * (CropMarkGap + CropMarkLength));
            canvas.drawLine(layout.map(corner + gapX), layout.map(corner + lenX), 1);
            canvas.drawLine(layout.map(corner + gapY), layout.map(corner + lenY), 1);
        }
    }
    canvas.endScene();
}

std::optional<double> TDialScene::diameterMm() const
{
    // A plate's diameter takes the place of the design's own.
    return m_plate ? std::optional<double>(m_plate->diameterMm) : m_diameterMm;
}

QString TDialScene::plateWarning() const
{
    if (!m_plate)
        return {};
    TDialScene scene = *this;
    scene.relink();
    const DialPlate &plate = *m_plate;
    // Ring sizes are percentages of the dial's radius, so one percent is the diameter over 200. On
    // a 100 mm dial that is 0.5 mm, and a mark at 90 % with a length of 10 % ends 50 mm from the
    // pivot.
    const double mmPerPercent = plate.diameterMm / 200;
    for (TGridHelper &r : scene.m_rings) {
        const RingDivision division = r.division();
        // The marks' outer ends and the labels' places, in mm from the pivot, y up.
        const double outer = (double(r.gridRadius()) + r.gridLength()) * mmPerPercent;
        // A label counts as out when its centre radius plus half its size lies outside the plate.
        const double label = (double(r.labelRadius()) + r.labelSize() / 2.0) * mmPerPercent;
        auto outside = [&](double angle, double radius) {
            const double a = angle * Pi / 180;
            const QPointF at = plate.pivot + QPointF(radius * std::cos(a), -radius * std::sin(a));
            return !plate.contains(at);
        };
        // The first point found outside ends the search. It can be a drawn main mark's outer end,
        // a labelled main mark's label, or any divider's outer end.
        for (const RingDivision::MainMark &mark : division.mains) {
            if ((mark.drawn && outside(mark.angle, outer))
                || (!mark.label.isEmpty() && outside(mark.angle, label)))
                return QStringLiteral("marks beyond the plate's edge are cut off there");
        }
        for (const RingDivision::Mark &mark : division.dividers)
            if (outside(mark.angle, outer))
                return QStringLiteral("marks beyond the plate's edge are cut off there");
    }
    return {};
}

QString TDialScene::logoWarning() const
{
    QStringList warnings;
    // Logos without an image are skipped. Numbering counts every logo from 1, including the
    // skipped ones, so it matches the list.
    for (size_t i = 0; i < m_logos.size(); ++i) {
        const FaceLogo &logo = m_logos[i];
        if (!logo.image)
            continue;
        if (!logo.image->valid())
            warnings << QStringLiteral("logo %1: %2; a grey box stands in its place")
                            .arg(i + 1)
                            .arg(logo.image->problem());
        else if (!logo.image->warning().isEmpty())
            warnings << QStringLiteral("logo %1: %2").arg(i + 1).arg(logo.image->warning());
    }
    return warnings.join(QStringLiteral("; "));
}

QString TDialScene::scaleWarning() const
{
    // A copy, so that links are resolved as drawing resolves them.
    TDialScene linked = *this;
    linked.relink();
    QStringList warnings;
    for (int k = 0; k < ringCount(); ++k) {
        // Ring numbers passed to the ring are 1-based; rings without a warning add nothing.
        const QString w = linked.ring(k).scaleWarning(k + 1);
        if (!w.isEmpty())
            warnings << w;
    }
    return warnings.join(QStringLiteral("; "));
}
