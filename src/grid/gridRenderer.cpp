// The dial renderer: TGridHelper::draw and its turned-label helper.

#include "canvas.h"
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

// Where the main marks stand and what they read.
struct TGridHelper::ScalePlan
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

std::pair<double, double> TGridHelper::scaleRange() const
{
    const QList<double> &listed = FscaleMapping.markValues;
    if (listed.size() >= 2)
        return {listed.first(), listed.last()};
    return {FlabelFormat.start, FlabelFormat.end.value_or(double(FlabelMaxNumber))};
}

TGridHelper::ScalePlan TGridHelper::scalePlan() const
{
    const ScaleMapping &m = FscaleMapping;
    ScalePlan plan;
    plan.exponent = m.exponent;
    const bool listed = m.markValues.size() >= 2;
    std::tie(plan.a, plan.b) = scaleRange();
    plan.values = listed ? m.markValues : QList<double>();
    plan.count = listed ? int(m.markValues.size()) : FgridItems;
    if (FlinkedAxis)
        plan.linked = scaleAxis();
    plan.law = drawnLaw();
    plan.classicAngles = plan.law == ScaleLaw::Linear && !listed && !plan.linked;
    if (plan.classicAngles && FlabelFormat.classicValues())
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

ScaleLaw TGridHelper::drawnLaw() const
{
    // A law that cannot take the range draws the ring linear; scaleWarning() says why. A
    // linked ring's own law plays no part: its values stand where the other ring puts them.
    if (FlinkedAxis)
        return ScaleLaw::Linear;
    const ScaleMapping &m = FscaleMapping;
    const auto [a, b] = scaleRange();
    return scaleProblem(m.law, a, b, m.exponent).isEmpty() ? m.law : ScaleLaw::Linear;
}

ScaleAxis TGridHelper::scaleAxis() const
{
    if (FlinkedAxis)
        return FlinkedAxis->followedBy(Flink.factor, Flink.offset);
    ScaleAxis axis;
    axis.start = FangleStart;
    axis.sweep = FlabelFormat.direction == ScaleDirection::Anticlockwise ? -FangleLength
                                                                         : FangleLength;
    axis.law = drawnLaw();
    std::tie(axis.a, axis.b) = scaleRange();
    axis.exponent = FscaleMapping.exponent;
    return axis;
}

QString TGridHelper::scaleWarning(int ringNumber) const
{
    const ScaleMapping &m = FscaleMapping;
    QString problem;
    if (m.refusedList) {
        problem = QStringLiteral("the main mark values must only rise or only fall");
    } else if (m.law != ScaleLaw::Linear && !FlinkedAxis) {
        const auto [a, b] = scaleRange();
        problem = scaleProblem(m.law, a, b, m.exponent);
    }
    return problem.isEmpty()
        ? QString()
        : QStringLiteral("ring %1: %2; drawn linear").arg(ringNumber).arg(problem);
}

void TGridHelper::layOut()
{
    FpointCenter = {FsizeW / 2 + FoffsetCenterX, FsizeH / 2 + FoffsetCenterY};
    FcircleSizePix = std::min(FsizeW, FsizeH) / 2;
}

void TGridHelper::drawDecor(TCanvas &canvas, const ScalePlan &plan, float sweep)
{
    // Bands follow the law, so a red zone on a log scale sits on its values.
    const double low = std::min(plan.a, plan.b);
    const double high = std::max(plan.a, plan.b);
    auto angleOf = [&](double v) {
        return plan.linked ? plan.linked->angleOf(v) : FangleStart + plan.fractionOf(v) * sweep;
    };
    const double r0 = calcPercentToRadius(Fdecor.bandRadius);
    const double r1 = calcPercentToRadius(double(Fdecor.bandRadius) + Fdecor.bandWidth);
    for (const ScaleBand &band : Fdecor.bands) {
        const double from = std::clamp(band.from, low, high);
        const double to = std::clamp(band.to, low, high);
        const double a0 = angleOf(from);
        const double a1 = angleOf(to);
        if (!drawableAngle(a0) || !drawableAngle(a1) || from == to)
            continue;
        canvas.setFillColor(band.colour);
        canvas.fillRingSector(FpointCenter, float(r0), float(r1), float(a0), float(a1),
                              FdrawOpacity);
    }
    if (Fdecor.arcLine == ArcLine::None)
        return;
    // A linked ring's arc runs from its first value to its last, where the other ring puts them.
    const double from = plan.linked ? angleOf(plan.a) : double(FangleStart);
    const double to = plan.linked ? angleOf(plan.b) : double(FangleStart + sweep);
    if (!drawableAngle(from) || !drawableAngle(to))
        return;
    const double r = Fdecor.arcLine == ArcLine::Inner ? FgridRadius : FgridRadius + FgridLength;
    canvas.setStrokeColor(FcolorGridMain);
    canvas.setStrokeThickness(calcSizePercentToPix(Fdecor.arcLineWidth));
    canvas.strokeArc(FpointCenter, float(calcPercentToRadius(r)), float(from), float(to),
                     FdrawOpacity);
}

// Where a mark of `lengthPercent` of the grid length stands within the main marks' span.
// At full length that is the main marks' own span, the classic geometry.
void TGridHelper::drawMark(TCanvas &canvas, MarkShape shape, TAlphaColor color, float width,
                           float inner, float outer, float angle)
{
    if (shape == MarkShape::Line) {
        canvas.setStrokeColor(color);
        canvas.setStrokeThickness(calcSizePercentToPix(width));
        canvas.drawLine(getPointOnCircle(inner, angle, FpointCenter),
                        getPointOnCircle(outer, angle, FpointCenter), FdrawOpacity);
        return;
    }
    canvas.setFillColor(color);
    const double w = calcSizePercentToPix(width);
    const double theta = double(angle) * Pi / 180;
    const double cx = FpointCenter.X, cy = FpointCenter.Y;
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
        const TPointF c = at((double(inner) + outer) / 2, 0);
        canvas.fillEllipse(
            {float(c.X - w / 2), float(c.Y - w / 2), float(c.X + w / 2), float(c.Y + w / 2)},
            FdrawOpacity);
        break;
    }
    case MarkShape::Line:
        break;
    }
}

void TGridHelper::draw(TCanvas &canvas)
{
    // Geometry first, from the size alone: export only writes sizeW and sizeH.
    layOut();
    endRadiusGridMain = FstartRadiusGridMain + FgridLength;
    endRadiusGridDivider = endRadiusGridMain;

    const LabelFormat &format = FlabelFormat;
    const MarkLevels &levels = FmarkLevels;

    // Every division happens here, before the canvas is touched. One main mark needs no
    // angle or label step and a count of zero dividers needs no divider step: their loops
    // never advance, so those steps stay zero instead of dividing by zero.
    const float sweep = format.direction == ScaleDirection::Anticlockwise ? -FangleLength
                                                                          : FangleLength;
    float angle = FangleStart;
    const float angleStep = FgridItems > 1 ? sweep / float(FgridItems - 1) : 0.0f;
    const float mainInner = float(calcPercentToRadius(FstartRadiusGridMain));
    const float mainOuter = float(calcPercentToRadius(endRadiusGridMain));
    const float dividerStep = FgridDividers > 1 ? angleStep / float(FgridDividers) : 0.0f;
    const MarkSpan fullDivider{float(calcPercentToRadius(FstartRadiusGridDivider)),
                               float(calcPercentToRadius(endRadiusGridDivider))};
    // Shorter marks stand at the inner edge, in the middle or hang from the outer edge of the
    // main marks' length.
    auto spanOf = [&](int lengthPercent) {
        if (lengthPercent == 100)
            return fullDivider;
        const double length = double(FgridLength) * lengthPercent / 100;
        const double room = double(FgridLength) - length;
        const double shift = levels.align == MarkAlign::Outer ? room
            : levels.align == MarkAlign::Centre               ? room / 2
                                                              : 0.0;
        const double from = double(FstartRadiusGridDivider) + shift;
        return MarkSpan{float(calcPercentToRadius(from)),
                        float(calcPercentToRadius(from + length))};
    };
    const MarkLevel main{levels.mainShape, FcolorGridMain, FwidthGridMain, {mainInner, mainOuter}};
    const MarkLevel divider{levels.dividerShape, FcolorGridDividers, FwidthGridDividers,
                            spanOf(levels.dividerLength)};
    const MarkLevel medium{levels.mediumShape, FcolorGridDividers, levels.mediumWidth,
                           spanOf(levels.mediumLength)};

    // The classic labels count up by repeated float addition; any other range is computed
    // from the mark's index, so the last mark is exactly the end value.
    const ScalePlan plan = scalePlan();
    const int count = plan.count;
    const bool classicValues = plan.classicAngles && format.classicValues();
    float labelValue = FlabelMinNumber;
    const float labelStep = count > 1 ? (FlabelMaxNumber - FlabelMinNumber) / float(count - 1)
                                      : 0.0f;
    // Along any other law an angle comes from the value's place on the scale, never from
    // accumulated steps; on a linked ring, from where the other ring puts the value.
    auto angleAt = [&](double fraction) {
        return float(double(FangleStart) + fraction * double(sweep));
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
        seam = std::abs(FangleLength) == 360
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
            for (int d = 1; d < FgridDividers; ++d) {
                const bool isMedium = levels.mediumEvery > 0 && d % levels.mediumEvery == 0;
                const MarkLevel &level = isMedium ? medium : divider;
                drawMark(canvas, level.shape, level.color, level.width, level.span.inner,
                         level.span.outer, dividerAngle);
                dividerAngle += dividerStep;
            }
        } else if (!last) {
            const QList<double> between = dividerValues(plan.values.at(i), plan.values.at(i + 1),
                                                        FgridDividers);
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
        const bool hidden = (FHideFirstItem && i == 0) || (FHideLastItem && last)
            || (joined && last && !FHideFirstItem) || i % every != 0;
        if (FuseLabels && !hidden && visible) {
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

void TGridHelper::drawLabel(TCanvas &canvas, const QString &text, float angle)
{
    const LabelFormat &format = FlabelFormat;
    canvas.setFontSize(calcSizePercentToPix(FlabelSize));
    canvas.setFontFamily(FlabelsFontName);
    canvas.setFillColor(FcolorLabels);
    TPointF point;
    if (format.place == LabelPlace::Classic) {
        // The label's centre lies half a label size beyond the label radius.
        point = getPointOnCircle2(double(FlabelRadius) + FlabelSize / 2.0, angle, FpointCenter);
    }
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
    const double rotation = FAutoRotateLabels ? labelRotation(format.turn, angle) : 0.0;
    if (format.place != LabelPlace::Classic) {
        // Outside and inside: the text's box touches the label circle along the mark's
        // direction, whatever the angle and the turn.
        const double reach = radialExtent(w, h, angle, rotation) / 2;
        const double r = calcPercentToRadius(FlabelRadius)
            + (format.place == LabelPlace::Outside      ? reach
                   : format.place == LabelPlace::Inside ? -reach
                                                        : 0.0);
        point = getPointOnCircle(float(r), angle, FpointCenter);
    }
    const TRectF rect{point.X - w / 2 - LabelMargin, point.Y - h / 2 - LabelMargin,
                      point.X + w / 2 + LabelMargin, point.Y + h / 2 + LabelMargin};
    if (FAutoRotateLabels) {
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
