// The dial renderer: TGridHelper::draw puts a ring's division on the canvas through the
// circle geometry, and turns labels with drawTextRotated.

#include "canvas.h"
#include "dialGeometry.h"
#include "gridDrawHelper.h"
#include "ringDivision.h"

#include <cmath>

namespace {
// Room left around a label's text box so that glyphs reaching past their advance
// (italics, accents) are not cut.
constexpr float LabelMargin = 5;

// The inner and outer radius of a mark, in canvas units.
struct MarkSpan
{
    float inner;
    float outer;
};

// Everything drawLevel needs to put one level of marks on the canvas: the layer part, shape,
// colour, width and the radial span.
struct MarkLevel
{
    DialLayer::Part part;
    MarkShape shape;
    TAlphaColor color;
    float width; // percent of the dial's radius
    MarkSpan span;
};

} // namespace

// The circle of the last layOut(), or of updateSize() before any draw.
CircleGeometry TGridHelper::geometry() const
{
    return {FpointCenter, FcircleSizePix};
}

void TGridHelper::layOut()
{
    // A fixed circle, marked by a stored centre, wins over the area; otherwise the circle comes
    // from the size and the centre offsets.
    const CircleGeometry g = FfixedCentre
        ? CircleGeometry{*FfixedCentre, FfixedRadius}
        : CircleGeometry::ofArea(FsizeW, FsizeH, FoffsetCenterX, FoffsetCenterY);
    FpointCenter = g.centre;
    FcircleSizePix = g.radiusPix;
}

void TGridHelper::setFixedGeometry(const std::optional<CircleGeometry> &circle)
{
    // Only the centre's presence marks a fixed circle; clearing it also resets the radius to 0.
    FfixedCentre = circle ? std::optional<TPointF>(circle->centre) : std::nullopt;
    FfixedRadius = circle ? circle->radiusPix : 0;
}

void TGridHelper::drawBands(TCanvas &canvas, const RingDivision &division)
{
    const CircleGeometry g = geometry();
    // The bands layer is selected only when there are bands; with none, the loop draws nothing and
    // the canvas keeps its current layer.
    if (!division.bands.empty())
        canvas.setLayer(DialLayer::of(DialLayer::Part::Bands));
    // Bands fill from bandRadius out to bandRadius + bandWidth percent: 80 and 5 on a radius of
    // 100 pixels fill 80 to 85 pixels.
    const double r0 = g.toPix(Fdecor.bandRadius);
    const double r1 = g.toPix(double(Fdecor.bandRadius) + Fdecor.bandWidth);
    for (const RingDivision::Band &band : division.bands) {
        canvas.setFillColor(band.colour);
        canvas.fillRingSector(g.centre, float(r0), float(r1), float(band.from), float(band.to),
                              FdrawOpacity);
    }
}

void TGridHelper::drawArcLine(TCanvas &canvas, const RingDivision &division, int ringNumber)
{
    const CircleGeometry g = geometry();
    if (!division.arcLine)
        return;
    // Inner puts the arc at the grid radius, where the marks start; any other setting puts it at
    // their outer end, for example 95 + 4 = 99 percent.
    const double r = Fdecor.arcLine == ArcLine::Inner ? FgridRadius : FgridRadius + FgridLength;
    canvas.setLayer(DialLayer::ofRing(ringNumber, DialLayer::Part::Main));
    canvas.setStrokeColor(FcolorGridMain);
    canvas.setStrokeThickness(calcSizePercentToPix(Fdecor.arcLineWidth));
    canvas.strokeArc(g.centre, float(g.toPix(r)), float(division.arcFrom), float(division.arcTo),
                     FdrawOpacity);
}

void TGridHelper::drawMark(TCanvas &canvas, MarkShape shape, TAlphaColor color, float width,
                           float inner, float outer, float angle)
{
    const CircleGeometry g = geometry();
    // Lines are stroked; every other shape is a filled outline built across the mark's direction.
    if (shape == MarkShape::Line) {
        canvas.setStrokeColor(color);
        canvas.setStrokeThickness(calcSizePercentToPix(width));
        canvas.drawLine(g.pointAt(inner, angle), g.pointAt(outer, angle), FdrawOpacity);
        return;
    }
    canvas.setFillColor(color);
    const double w = calcSizePercentToPix(width);
    const double theta = double(angle) * Pi / 180;
    const double cx = g.centre.X, cy = g.centre.Y;
    // (ux, uy) runs along the mark and (−uy, ux) across it, so at(r, side) steps r out from the
    // centre and side units sideways.
    const double ux = std::cos(theta), uy = std::sin(theta);
    auto at = [&](double r, double side) {
        // `side` runs across the mark, in canvas units.
        return TPointF{float(cx + r * ux - side * uy), float(cy + r * uy + side * ux)};
    };
    switch (shape) {
    case MarkShape::Rectangle:
        canvas.fillPolygon(
            {at(inner, w / 2), at(outer, w / 2), at(outer, -w / 2), at(inner, -w / 2)},
            FdrawOpacity);
        break;
    case MarkShape::Triangle:
        // The point towards the centre, as the classic 12 o'clock marker.
        canvas.fillPolygon({at(inner, 0), at(outer, w / 2), at(outer, -w / 2)}, FdrawOpacity);
        break;
    case MarkShape::Dot: {
        // The dot sits midway between inner and outer, with the mark's width as its diameter:
        // spans of 95 and 99 pixels centre it at 97.
        const TPointF c = at((double(inner) + outer) / 2, 0);
        canvas.fillEllipse(
            {float(c.X - w / 2), float(c.Y - w / 2), float(c.X + w / 2), float(c.Y + w / 2)},
            FdrawOpacity);
        break;
    }
    // Line has already returned above; this case only keeps the switch covering every shape.
    case MarkShape::Line:
        break;
    }
}

void TGridHelper::draw(TCanvas &canvas, int ringNumber)
{
    drawParts(canvas, ringNumber, true, true);
}

void TGridHelper::drawBands(TCanvas &canvas, int ringNumber)
{
    drawParts(canvas, ringNumber, true, false);
}

void TGridHelper::drawScale(TCanvas &canvas, int ringNumber)
{
    drawParts(canvas, ringNumber, false, true);
}

void TGridHelper::drawParts(TCanvas &canvas, int ringNumber, bool bands, bool scale)
{
    // Geometry first, from the size alone: export only writes sizeW and sizeH.
    layOut();
    // Both end radii are recomputed on every draw from the main start radius, so dividers end
    // where the main marks end.
    endRadiusGridMain = FstartRadiusGridMain + FgridLength;
    endRadiusGridDivider = endRadiusGridMain;

    // Every division happens here, before the canvas is touched.
    const RingDivision division = this->division();
    const MarkLevels &levels = FmarkLevels;
    const CircleGeometry g = geometry();
    const MarkSpan fullDivider{float(g.toPix(FstartRadiusGridDivider)),
                               float(g.toPix(endRadiusGridDivider))};
    // Shorter marks stand at the inner edge, in the middle or hang from the outer edge of the
    // main marks' length.
    auto spanOf = [&](int lengthPercent) {
        // At 100 percent a divider keeps its own start radius and reaches the main marks' end.
        if (lengthPercent == 100)
            return fullDivider;
        // With a length of 4 and 50 percent, the mark is 2 long with 2 to spare. Outer shifts it
        // by 2, so it runs from start + 2 to start + 4. Centre shifts it by 1, and any other
        // alignment leaves it at the start.
        const double length = double(FgridLength) * lengthPercent / 100;
        const double room = double(FgridLength) - length;
        const double shift = levels.align == MarkAlign::Outer ? room
            : levels.align == MarkAlign::Centre               ? room / 2
                                                              : 0.0;
        const double from = double(FstartRadiusGridDivider) + shift;
        return MarkSpan{float(g.toPix(from)), float(g.toPix(from + length))};
    };
    using Part = DialLayer::Part;
    // Main marks span their own start radius to the end radius. Medium marks take the dividers'
    // colour but their own width.
    const MarkLevel main{Part::Main,
                         levels.mainShape,
                         FcolorGridMain,
                         FwidthGridMain,
                         {float(g.toPix(FstartRadiusGridMain)), float(g.toPix(endRadiusGridMain))}};
    const MarkLevel divider{Part::Dividers, levels.dividerShape, FcolorGridDividers,
                            FwidthGridDividers, spanOf(levels.dividerLength)};
    const MarkLevel medium{Part::Medium, levels.mediumShape, FcolorGridDividers, levels.mediumWidth,
                           spanOf(levels.mediumLength)};
    auto drawLevel = [&](const MarkLevel &level, float angle) {
        // The layer is set per mark, so each ring's main marks, dividers and medium marks stay on
        // separate layers.
        canvas.setLayer(DialLayer::ofRing(ringNumber, level.part));
        drawMark(canvas, level.shape, level.color, level.width, level.span.inner, level.span.outer,
                 angle);
    };

    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    if (bands)
        drawBands(canvas, division);
    // A bands-only call still closes the scene it opened before returning.
    if (!scale) {
        canvas.endScene();
        return;
    }
    drawArcLine(canvas, division, ringNumber);
    // Each main mark draws itself if it is drawn, then its dividers, the index range [dividers,
    // dividerEnd) in division.dividers, then its label when the text is not empty.
    for (const RingDivision::MainMark &mark : division.mains) {
        if (mark.drawn)
            drawLevel(main, mark.angle);
        for (int d = mark.dividers; d < mark.dividerEnd; ++d) {
            const RingDivision::Mark &between = division.dividers[size_t(d)];
            drawLevel(between.level == RingDivision::Level::Medium ? medium : divider,
                      between.angle);
        }
        if (!mark.label.isEmpty())
            drawLabel(canvas, mark.label, mark.angle, ringNumber);
    }
    canvas.endScene();
}

void TGridHelper::drawLabel(TCanvas &canvas, const QString &text, float angle, int ringNumber)
{
    const LabelFormat &format = FlabelFormat;
    const CircleGeometry g = geometry();
    canvas.setLayer(DialLayer::ofRing(ringNumber, DialLayer::Part::Labels));
    // The font size is a percentage of the radius, like every other size here.
    canvas.setFontSize(calcSizePercentToPix(FlabelSize));
    canvas.setFontFamily(FlabelsFontName);
    canvas.setFillColor(FcolorLabels);
    const SurfaceOptions &surface = canvas.surfaceOptions();
    if (surface.labels == LabelMode::Stroke) {
        // The width is given in millimetres of the output; the dial's diameter is 2 radii.
        const double unitsPerMm = surface.diameterMm > 0 ? 2 * g.radiusPix / surface.diameterMm
                                                         : 0.0;
        canvas.setStrokeFont({FlabelStroke.face, float(FlabelStroke.widthMm * unitsPerMm)});
    }
    TPointF point;
    if (format.place == LabelPlace::Classic) {
        // The label's centre lies half a label size beyond the label radius.
        point = getPointOnCircle2(double(FlabelRadius) + FlabelSize / 2.0, angle, g.centre);
    }
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
    // Without auto-rotation the text stays upright, and its radial reach is measured for a
    // rotation of 0.
    const double rotation = FAutoRotateLabels ? labelRotation(format.turn, angle) : 0.0;
    if (format.place != LabelPlace::Classic) {
        // Outside and inside: the text's box touches the label circle along the mark's
        // direction, whatever the angle and the turn.
        const double reach = radialExtent(w, h, angle, rotation) / 2;
        const double r = g.toPix(FlabelRadius)
            + (format.place == LabelPlace::Outside      ? reach
                   : format.place == LabelPlace::Inside ? -reach
                                                        : 0.0);
        point = g.pointAt(float(r), angle);
    }
    // The margin grows the box equally on every side, so its centre stays at the placed point that
    // the rotated path draws around.
    const TRectF rect{point.X - w / 2 - LabelMargin, point.Y - h / 2 - LabelMargin,
                      point.X + w / 2 + LabelMargin, point.Y + h / 2 + LabelMargin};
    if (FAutoRotateLabels) {
        // labelRotation works in degrees; drawTextRotated takes radians.
        drawTextRotated(canvas, rect.center(), float(rotation * Pi / 180), text, TTextAlign::Center,
                        TTextAlign::Center);
    } else {
        canvas.fillText(rect, text, false, FdrawOpacity, 0, TTextAlign::Center, TTextAlign::Center);
    }
}

void TGridHelper::drawTextRotated(TCanvas &canvas, TPointF center, float angle, const QString &text,
                                  TTextAlign hAlign, TTextAlign vAlign)
{
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
    // The box's near edge relative to the anchor: Leading gives 0 and Trailing gives −extent.
    // Center gives −extent/2, so text 40 wide runs from −20 to 20.
    auto start = [](TTextAlign align, float extent) {
        switch (align) {
        case TTextAlign::Leading:
            return 0.0f;
        case TTextAlign::Trailing:
            return -extent;
        case TTextAlign::Center:
            break;
        }
        return -extent / 2;
    };
    TRectF rect;
    rect.Left = start(hAlign, w);
    rect.Right = rect.Left + w;
    rect.Top = start(vAlign, h);
    rect.Bottom = rect.Top + h;

    // The matrix is restored afterwards so that later drawing is not rotated.
    const TMatrix saved = canvas.matrix();
    // The rotation turns the box about the origin, and the translation in m31 and m32 then moves
    // it to the centre. The whole transform is multiplied onto whatever matrix the canvas already
    // holds.
    TMatrix m = TMatrix::createRotation(angle);
    m.m31 = center.X;
    m.m32 = center.Y;
    canvas.multiplyMatrix(m);
    canvas.fillText(rect, text, false, 1, 0, hAlign, vAlign);
    canvas.setMatrix(saved);
}
