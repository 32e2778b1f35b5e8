#include "fusedRenderer.h"

#include "canvas.h"
#include "dialScene.h"
#include "gridDrawHelper.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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

struct MarkLevel
{
    MarkShape shape;
    TAlphaColor color;
    float width; // percent of the dial's radius
    MarkSpan span;
};

// A linked ring measures its values on another ring's scale, so nothing bounds the angles of
// its bands; far beyond any turn of a dial an angle is a value out of all reason, not a place.
bool drawableAngle(double degrees)
{
    return std::abs(degrees) <= 1e6;
}

bool isClassicLabel(const LabelFormat &f)
{
    return f.style == LabelStyle::Numbers && f.decimals == 0 && !f.plus && !f.decimalComma;
}

// The classic labels keep the classic rounding; everything else is formatted as asked.
QString markLabelText(const LabelFormat &f, double value, int ordinal)
{
    if (isClassicLabel(f))
        return f.prefix + roundedIntegerText(value) + f.suffix;
    return labelText(f, value, ordinal);
}

} // namespace

// One ring drawn as the renderer did before: the division worked out while drawing.
struct FusedRing
{
    TGridHelper &g;

    struct ScalePlan;
    std::pair<double, double> scaleRange() const;
    ScaleLaw drawnLaw() const;
    ScalePlan scalePlan() const;
    void drawDecor(TCanvas &canvas, const ScalePlan &plan, float sweep);
    void drawMark(TCanvas &canvas, MarkShape shape, TAlphaColor color, float width, float inner,
                  float outer, float angle);
    void draw(TCanvas &canvas);
    void drawLabel(TCanvas &canvas, const QString &text, float angle);
    void drawTextRotated(TCanvas &canvas, TPointF center, float angle, const QString &text,
                         TTextAlign hAlign, TTextAlign vAlign);
};

// Where the main marks stand and what they read.
struct FusedRing::ScalePlan
{
    bool classicAngles = true; // linear without a list or link: the classic repeated addition
    ScaleLaw law = ScaleLaw::Linear;
    double a = 0; // the scale's first and last value
    double b = 0;
    double exponent = 0.5;
    int count = 0;
    QList<double> values;            // of the main marks, unless the classic path draws them
    QList<double> fractions;         // of the sweep, for each main mark; none on a linked ring
    std::optional<ScaleAxis> linked; // the axis of the ring this one follows

    double fractionOf(double v) const { return scaleFraction(law, a, b, v, exponent); }
};

std::pair<double, double> FusedRing::scaleRange() const
{
    const QList<double> &listed = g.scaleMapping().markValues;
    if (listed.size() >= 2)
        return {listed.first(), listed.last()};
    return {g.labelFormat().start, g.labelFormat().end.value_or(double(g.labelMaxNumber()))};
}

FusedRing::ScalePlan FusedRing::scalePlan() const
{
    const ScaleMapping &m = g.scaleMapping();
    ScalePlan plan;
    plan.exponent = m.exponent;
    const bool listed = m.markValues.size() >= 2;
    std::tie(plan.a, plan.b) = scaleRange();
    plan.values = listed ? m.markValues : QList<double>();
    plan.count = listed ? int(m.markValues.size()) : g.gridItems();
    if (g.linkedAxis())
        plan.linked = g.scaleAxis();
    plan.law = drawnLaw();
    plan.classicAngles = plan.law == ScaleLaw::Linear && !listed && !plan.linked;
    if (plan.classicAngles && g.labelFormat().classicValues())
        return plan;
    if (!listed)
        plan.values = mainValues(plan.law, plan.a, plan.b, plan.count);
    if (plan.classicAngles || plan.linked)
        return plan;
    for (int i = 0; i < plan.count; ++i) {
        // Geometric values sit at equal steps by construction; no logarithm needed.
        const bool even = plan.law == ScaleLaw::Log && !listed;
        plan.fractions << (even ? (plan.count > 1 ? double(i) / (plan.count - 1) : 0.0)
                                : plan.fractionOf(plan.values.at(i)));
    }
    return plan;
}

ScaleLaw FusedRing::drawnLaw() const
{
    // A law that cannot take the range draws the ring linear; scaleWarning() says why. A
    // linked ring's own law plays no part: its values stand where the other ring puts them.
    if (g.linkedAxis())
        return ScaleLaw::Linear;
    const ScaleMapping &m = g.scaleMapping();
    const auto [a, b] = scaleRange();
    return scaleProblem(m.law, a, b, m.exponent).isEmpty() ? m.law : ScaleLaw::Linear;
}

void FusedRing::drawDecor(TCanvas &canvas, const ScalePlan &plan, float sweep)
{
    // Bands follow the law, so a red zone on a log scale sits on its values.
    const double low = std::min(plan.a, plan.b);
    const double high = std::max(plan.a, plan.b);
    auto angleOf = [&](double v) {
        return plan.linked ? plan.linked->angleOf(v) : g.angleStart() + plan.fractionOf(v) * sweep;
    };
    const double r0 = g.calcPercentToRadius(g.decor().bandRadius);
    const double r1 = g.calcPercentToRadius(double(g.decor().bandRadius) + g.decor().bandWidth);
    for (const ScaleBand &band : g.decor().bands) {
        const double from = std::clamp(band.from, low, high);
        const double to = std::clamp(band.to, low, high);
        const double a0 = angleOf(from);
        const double a1 = angleOf(to);
        if (!drawableAngle(a0) || !drawableAngle(a1) || from == to)
            continue;
        canvas.setFillColor(band.colour);
        canvas.fillRingSector(g.pointCenter(), float(r0), float(r1), float(a0), float(a1),
                              g.drawOpacity());
    }
    if (g.decor().arcLine == ArcLine::None)
        return;
    // A linked ring's arc runs from its first value to its last, where the other ring puts them.
    const double from = plan.linked ? angleOf(plan.a) : double(g.angleStart());
    const double to = plan.linked ? angleOf(plan.b) : double(g.angleStart() + sweep);
    if (!drawableAngle(from) || !drawableAngle(to))
        return;
    const double r = g.decor().arcLine == ArcLine::Inner ? g.gridRadius()
                                                         : g.gridRadius() + g.gridLength();
    canvas.setStrokeColor(g.colorGridMain());
    canvas.setStrokeThickness(g.calcSizePercentToPix(g.decor().arcLineWidth));
    canvas.strokeArc(g.pointCenter(), float(g.calcPercentToRadius(r)), float(from), float(to),
                     g.drawOpacity());
}

// Where a mark of `lengthPercent` of the grid length stands within the main marks' span.
// At full length that is the main marks' own span, the classic geometry.
void FusedRing::drawMark(TCanvas &canvas, MarkShape shape, TAlphaColor color, float width,
                         float inner, float outer, float angle)
{
    if (shape == MarkShape::Line) {
        canvas.setStrokeColor(color);
        canvas.setStrokeThickness(g.calcSizePercentToPix(width));
        canvas.drawLine(TGridHelper::getPointOnCircle(inner, angle, g.pointCenter()),
                        TGridHelper::getPointOnCircle(outer, angle, g.pointCenter()),
                        g.drawOpacity());
        return;
    }
    canvas.setFillColor(color);
    const double w = g.calcSizePercentToPix(width);
    const double theta = double(angle) * Pi / 180;
    const double cx = g.pointCenter().X, cy = g.pointCenter().Y;
    const double ux = std::cos(theta), uy = std::sin(theta);
    auto at = [&](double r, double side) {
        // `side` runs across the mark, in canvas units.
        return TPointF{float(cx + r * ux - side * uy), float(cy + r * uy + side * ux)};
    };
    switch (shape) {
    case MarkShape::Rectangle:
        canvas.fillPolygon(
            {at(inner, w / 2), at(outer, w / 2), at(outer, -w / 2), at(inner, -w / 2)},
            g.drawOpacity());
        break;
    case MarkShape::Triangle:
        // The point towards the centre, as the classic 12 o'clock marker.
        canvas.fillPolygon({at(inner, 0), at(outer, w / 2), at(outer, -w / 2)}, g.drawOpacity());
        break;
    case MarkShape::Dot: {
        const TPointF c = at((double(inner) + outer) / 2, 0);
        canvas.fillEllipse(
            {float(c.X - w / 2), float(c.Y - w / 2), float(c.X + w / 2), float(c.Y + w / 2)},
            g.drawOpacity());
        break;
    }
    case MarkShape::Line:
        break;
    }
}

void FusedRing::draw(TCanvas &canvas)
{
    // Geometry first, from the size alone: export only writes sizeW and sizeH.
    g.layOut();
    g.endRadiusGridMain = g.startRadiusGridMain() + g.gridLength();
    g.endRadiusGridDivider = g.endRadiusGridMain;

    const LabelFormat &format = g.labelFormat();
    const MarkLevels &levels = g.markLevels();

    // Every division happens here, before the canvas is touched. One main mark needs no
    // angle or label step and a count of zero dividers needs no divider step: their loops
    // never advance, so those steps stay zero instead of dividing by zero.
    const float sweep = format.direction == ScaleDirection::Anticlockwise ? -g.angleLength()
                                                                          : g.angleLength();
    float angle = g.angleStart();
    const float angleStep = g.gridItems() > 1 ? sweep / float(g.gridItems() - 1) : 0.0f;
    const float mainInner = float(g.calcPercentToRadius(g.startRadiusGridMain()));
    const float mainOuter = float(g.calcPercentToRadius(g.endRadiusGridMain));
    const float dividerStep = g.gridDividers() > 1 ? angleStep / float(g.gridDividers()) : 0.0f;
    const MarkSpan fullDivider{float(g.calcPercentToRadius(g.startRadiusGridDivider())),
                               float(g.calcPercentToRadius(g.endRadiusGridDivider))};
    // Shorter marks stand at the inner edge, in the middle or hang from the outer edge of the
    // main marks' length.
    auto spanOf = [&](int lengthPercent) {
        if (lengthPercent == 100)
            return fullDivider;
        const double length = double(g.gridLength()) * lengthPercent / 100;
        const double room = double(g.gridLength()) - length;
        const double shift = levels.align == MarkAlign::Outer ? room
            : levels.align == MarkAlign::Centre               ? room / 2
                                                              : 0.0;
        const double from = double(g.startRadiusGridDivider()) + shift;
        return MarkSpan{float(g.calcPercentToRadius(from)),
                        float(g.calcPercentToRadius(from + length))};
    };
    const MarkLevel main{
        levels.mainShape, g.colorGridMain(), g.widthGridMain(), {mainInner, mainOuter}};
    const MarkLevel divider{levels.dividerShape, g.colorGridDividers(), g.widthGridDividers(),
                            spanOf(levels.dividerLength)};
    const MarkLevel medium{levels.mediumShape, g.colorGridDividers(), levels.mediumWidth,
                           spanOf(levels.mediumLength)};

    // The classic labels count up by repeated float addition; any other range is computed
    // from the mark's index, so the last mark is exactly the end value.
    const ScalePlan plan = scalePlan();
    const int count = plan.count;
    const bool classicValues = plan.classicAngles && format.classicValues();
    float labelValue = g.labelMinNumber();
    const float labelStep = count > 1 ? (g.labelMaxNumber() - g.labelMinNumber()) / float(count - 1)
                                      : 0.0f;
    // Along any other law an angle comes from the value's place on the scale, never from
    // accumulated steps; on a linked ring, from where the other ring puts the value.
    auto angleAt = [&](double fraction) {
        return float(double(g.angleStart()) + fraction * double(sweep));
    };
    auto valueAngle = [&](double v) {
        return plan.linked ? float(plan.linked->angleOf(v)) : angleAt(plan.fractionOf(v));
    };
    auto mainAngle = [&](int i) {
        return plan.linked ? float(plan.linked->angleOf(plan.values.at(i)))
                           : angleAt(plan.fractions.at(i));
    };
    // On a full circle the last mark falls on the first: joined, it is drawn once.
    // On the dB laws the first mark stands past Angle start, so nothing falls on it.
    bool seam = false;
    if (count >= 2 && plan.linked)
        seam = std::abs(std::abs(double(mainAngle(count - 1)) - mainAngle(0)) - 360) < 1e-4;
    else if (count >= 2)
        seam = std::abs(g.angleLength()) == 360
            && (plan.classicAngles || (plan.fractions.front() == 0 && plan.fractions.back() == 1));
    const bool joined = format.joinEnds && seam;
    const int every = std::max(1, format.every);

    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    drawDecor(canvas, plan, sweep);

    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        if (!plan.classicAngles)
            angle = mainAngle(i);
        const bool visible = std::isfinite(angle);
        if (visible && !(joined && last))
            drawMark(canvas, main.shape, main.color, main.width, main.span.inner, main.span.outer,
                     angle);

        if (!last && plan.classicAngles) {
            float dividerAngle = angle + dividerStep;
            for (int d = 1; d < g.gridDividers(); ++d) {
                const bool isMedium = levels.mediumEvery > 0 && d % levels.mediumEvery == 0;
                const MarkLevel &level = isMedium ? medium : divider;
                drawMark(canvas, level.shape, level.color, level.width, level.span.inner,
                         level.span.outer, dividerAngle);
                dividerAngle += dividerStep;
            }
        } else if (!last) {
            const QList<double> between = dividerValues(plan.values.at(i), plan.values.at(i + 1),
                                                        g.gridDividers());
            for (int d = 1; d <= int(between.size()); ++d) {
                const float dividerAngle = valueAngle(between.at(d - 1));
                if (!std::isfinite(dividerAngle))
                    continue;
                const bool isMedium = levels.mediumEvery > 0 && d % levels.mediumEvery == 0;
                const MarkLevel &level = isMedium ? medium : divider;
                drawMark(canvas, level.shape, level.color, level.width, level.span.inner,
                         level.span.outer, dividerAngle);
            }
        }

        // A joined last label shows only in place of a hidden first one.
        const bool hidden = (g.HideFirstItem() && i == 0) || (g.HideLastItem() && last)
            || (joined && last && !g.HideFirstItem()) || i % every != 0;
        if (g.useLabels() && !hidden && visible) {
            const double value = classicValues ? double(labelValue) : plan.values.at(i);
            const QString text = markLabelText(format, value, i / every);
            if (!text.isEmpty())
                drawLabel(canvas, text, angle);
        }

        labelValue += labelStep;
        angle += angleStep;
    }

    canvas.endScene();
}

void FusedRing::drawLabel(TCanvas &canvas, const QString &text, float angle)
{
    const LabelFormat &format = g.labelFormat();
    canvas.setFontSize(g.calcSizePercentToPix(g.labelSize()));
    canvas.setFontFamily(g.labelsFontName());
    canvas.setFillColor(g.colorLabels());
    TPointF point;
    if (format.place == LabelPlace::Classic) {
        // The label's centre lies half a label size beyond the label radius.
        point = g.getPointOnCircle2(double(g.labelRadius()) + g.labelSize() / 2.0, angle,
                                    g.pointCenter());
    }
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
    const double rotation = g.AutoRotateLabels() ? labelRotation(format.turn, angle) : 0.0;
    if (format.place != LabelPlace::Classic) {
        // Outside and inside: the text's box touches the label circle along the mark's
        // direction, whatever the angle and the turn.
        const double reach = radialExtent(w, h, angle, rotation) / 2;
        const double r = g.calcPercentToRadius(g.labelRadius())
            + (format.place == LabelPlace::Outside      ? reach
                   : format.place == LabelPlace::Inside ? -reach
                                                        : 0.0);
        point = TGridHelper::getPointOnCircle(float(r), angle, g.pointCenter());
    }
    const TRectF rect{point.X - w / 2 - LabelMargin, point.Y - h / 2 - LabelMargin,
                      point.X + w / 2 + LabelMargin, point.Y + h / 2 + LabelMargin};
    if (g.AutoRotateLabels()) {
        drawTextRotated(canvas, rect.center(), float(rotation * Pi / 180), text, TTextAlign::Center,
                        TTextAlign::Center);
    } else {
        canvas.fillText(rect, text, false, g.drawOpacity(), 0, TTextAlign::Center,
                        TTextAlign::Center);
    }
}

void FusedRing::drawTextRotated(TCanvas &canvas, TPointF center, float angle, const QString &text,
                                TTextAlign hAlign, TTextAlign vAlign)
{
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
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

    const TMatrix saved = canvas.matrix();
    TMatrix m = TMatrix::createRotation(angle);
    m.m31 = center.X;
    m.m32 = center.Y;
    canvas.multiplyMatrix(m);
    canvas.fillText(rect, text, false, 1, 0, hAlign, vAlign);
    canvas.setMatrix(saved);
}

void drawFused(TDialScene &scene, TCanvas &canvas)
{
    scene.relink();
    const DialFace &face = scene.face();
    const bool drawsFace = face.colour || face.outline > 0;
    if (!drawsFace && scene.ringCount() == 1) {
        FusedRing{scene.ring(0)}.draw(canvas);
        return;
    }
    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    if (drawsFace) {
        TGridHelper &first = scene.ring(0);
        first.layOut();
        const TPointF centre = first.pointCenter();
        const double r = first.calcPercentToRadius(face.radius);
        const TRectF disc{float(centre.X - r), float(centre.Y - r), float(centre.X + r),
                          float(centre.Y + r)};
        if (face.colour) {
            canvas.setFillColor(*face.colour);
            canvas.fillEllipse(disc, first.drawOpacity());
        }
        if (face.outline > 0) {
            canvas.setStrokeColor(first.colorGridMain());
            canvas.setStrokeThickness(first.calcSizePercentToPix(face.outline));
            canvas.strokeArc(centre, float(r), 0, 360, first.drawOpacity());
        }
    }
    for (int i = 0; i < scene.ringCount(); ++i)
        FusedRing{scene.ring(i)}.draw(canvas);
    canvas.endScene();
}
