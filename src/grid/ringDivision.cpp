// A ring's division: the values, levels, angles and label texts of its marks, from its
// parameters alone.

#include "ringDivision.h"
#include "gridDrawHelper.h"
#include "rounding.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// A linked ring measures its values on another ring's scale, so nothing bounds the angles of
// its bands; far beyond any turn of a dial an angle is a value out of all reason, not a place.
bool drawableAngle(double degrees)
{
    return std::abs(degrees) <= 1e6;
}

bool isClassicLabel(const LabelFormat &f)
{
    return f.style == LabelStyle::Numbers && f.decimals == 0 && !f.plus && !f.decimalComma
        && f.sUnitDb == 0;
}

// The classic labels keep the classic rounding; everything else is formatted as asked.
QString markLabelText(const LabelFormat &f, double value, int ordinal)
{
    if (isClassicLabel(f) && std::isfinite(value))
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
    const LawConstants *constants = nullptr;
    int count = 0;
    QList<double> values;            // of the main marks, unless the classic path draws them
    QList<double> fractions;         // of the sweep, for each main mark; none on a linked ring
    std::optional<ScaleAxis> linked; // the axis of the ring this one follows

    double fractionOf(double v) const { return scaleFraction(law, a, b, v, exponent, *constants); }
};

bool TGridHelper::tableRange() const
{
    const ScaleMapping &m = FscaleMapping;
    return m.law == ScaleLaw::Table && !FlinkedAxis && !m.constants.table.isEmpty()
        && m.markValues.size() < 2;
}

std::pair<double, double> TGridHelper::scaleRange() const
{
    const ScaleMapping &m = FscaleMapping;
    // A calibration table spans its own values.
    if (tableRange())
        return {m.constants.table.lowValue(), m.constants.table.highValue()};
    // A further ring's list stands on the ring's own start and end.
    if (m.listOnRange)
        return {FlabelFormat.start, FlabelFormat.end.value_or(double(FlabelMaxNumber))};
    return scaleEnds(m.markValues, FlabelFormat.start, FlabelFormat.end, double(FlabelMaxNumber));
}

TGridHelper::ScalePlan TGridHelper::scalePlan() const
{
    const ScaleMapping &m = FscaleMapping;
    ScalePlan plan;
    plan.exponent = m.exponent;
    plan.constants = &m.constants;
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
    if (!listed && tableRange()) {
        // Nice values over the table, in their order along the sweep.
        plan.values = niceValues(plan.a, plan.b, FgridItems);
        if (plan.values.size() >= 2
            && plan.fractionOf(plan.values.first()) > plan.fractionOf(plan.values.last()))
            std::reverse(plan.values.begin(), plan.values.end());
        plan.count = int(plan.values.size());
    } else if (!listed) {
        plan.values = mainValues(plan.law, plan.a, plan.b, plan.count);
    }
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
    return scaleProblem(m.law, a, b, m.exponent, m.constants).isEmpty() ? m.law : ScaleLaw::Linear;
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
    axis.constants = FscaleMapping.constants;
    return axis;
}

QString TGridHelper::scaleWarning(int ringNumber) const
{
    const ScaleMapping &m = FscaleMapping;
    QStringList problems;
    if (m.refusedList && m.listProblem.isEmpty()) {
        problems << QStringLiteral("the main mark values must only rise or only fall; drawn "
                                   "linear");
    } else {
        if (m.refusedList)
            problems << m.listProblem + QStringLiteral("; drawn without them");
        if (m.law != ScaleLaw::Linear && !FlinkedAxis) {
            const auto [a, b] = scaleRange();
            const QString law = scaleProblem(m.law, a, b, m.exponent, m.constants);
            if (!law.isEmpty())
                problems << law + QStringLiteral("; drawn linear");
        }
    }
    return problems.isEmpty()
        ? QString()
        : QStringLiteral("ring %1: %2").arg(ringNumber).arg(problems.join(QStringLiteral("; ")));
}

void TGridHelper::divideDecor(RingDivision &division, const ScalePlan &plan, float sweep) const
{
    // Bands follow the law, so a red zone on a log scale sits on its values.
    const double low = std::min(plan.a, plan.b);
    const double high = std::max(plan.a, plan.b);
    auto angleOf = [&](double v) {
        return plan.linked ? plan.linked->angleOf(v) : FangleStart + plan.fractionOf(v) * sweep;
    };
    for (const ScaleBand &band : Fdecor.bands) {
        const double from = std::clamp(band.from, low, high);
        const double to = std::clamp(band.to, low, high);
        const double a0 = angleOf(from);
        const double a1 = angleOf(to);
        if (!drawableAngle(a0) || !drawableAngle(a1) || from == to)
            continue;
        division.bands.push_back({a0, a1, band.colour});
    }
    if (Fdecor.arcLine == ArcLine::None)
        return;
    // A linked ring's arc runs from its first value to its last, where the other ring puts them.
    const double from = plan.linked ? angleOf(plan.a) : double(FangleStart);
    const double to = plan.linked ? angleOf(plan.b) : double(FangleStart + sweep);
    if (!drawableAngle(from) || !drawableAngle(to))
        return;
    division.arcLine = true;
    division.arcFrom = from;
    division.arcTo = to;
}

RingDivision TGridHelper::division() const
{
    RingDivision division;
    const LabelFormat &format = FlabelFormat;
    const MarkLevels &levels = FmarkLevels;

    // One main mark needs no angle or label step and a count of zero dividers needs no
    // divider step: their loops never advance, so those steps stay zero instead of dividing
    // by zero.
    const float sweep = format.direction == ScaleDirection::Anticlockwise ? -FangleLength
                                                                          : FangleLength;
    float angle = FangleStart;
    const ScalePlan plan = scalePlan();
    const int count = plan.count;
    const float angleStep = FgridItems > 1 ? sweep / float(FgridItems - 1) : 0.0f;
    const float dividerStep = FgridDividers > 1 ? angleStep / float(FgridDividers) : 0.0f;

    // The classic labels count up by repeated float addition; any other range is computed
    // from the mark's index, so the last mark is exactly the end value.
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
    auto levelOf = [&](int d) {
        return levels.mediumEvery > 0 && d % levels.mediumEvery == 0 ? RingDivision::Level::Medium
                                                                     : RingDivision::Level::Divider;
    };

    divideDecor(division, plan, sweep);
    division.mains.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        if (!plan.classicAngles)
            angle = mainAngle(i);
        const bool visible = std::isfinite(angle);
        RingDivision::MainMark main;
        main.angle = angle;
        main.drawn = visible && !(joined && last);
        // The value itself; the classic labels round a float sum near it.
        if (!classicValues)
            main.value = plan.values.at(i);
        else if (count > 1)
            main.value = FlabelMinNumber
                + (double(FlabelMaxNumber) - FlabelMinNumber) * i / (count - 1);
        else
            main.value = FlabelMinNumber;
        main.dividers = int(division.dividers.size());

        if (!last && plan.classicAngles) {
            float dividerAngle = angle + dividerStep;
            for (int d = 1; d < FgridDividers; ++d) {
                division.dividers.push_back({dividerAngle, levelOf(d)});
                dividerAngle += dividerStep;
            }
        } else if (!last) {
            const QList<double> between = dividerValues(plan.values.at(i), plan.values.at(i + 1),
                                                        FgridDividers);
            for (int d = 1; d <= int(between.size()); ++d) {
                const float dividerAngle = valueAngle(between.at(d - 1));
                if (std::isfinite(dividerAngle))
                    division.dividers.push_back({dividerAngle, levelOf(d)});
            }
        }
        main.dividerEnd = int(division.dividers.size());

        // A joined last label shows only in place of a hidden first one.
        const bool hidden = (FHideFirstItem && i == 0) || (FHideLastItem && last)
            || (joined && last && !FHideFirstItem) || i % every != 0;
        if (FuseLabels && !hidden && visible) {
            const double value = classicValues ? double(labelValue) : plan.values.at(i);
            main.label = markLabelText(format, value, i / every);
        }
        division.mains.push_back(std::move(main));

        labelValue += labelStep;
        angle += angleStep;
    }
    return division;
}

QString TGridHelper::lawProblem() const
{
    const ScaleMapping &m = FscaleMapping;
    if (m.law == ScaleLaw::Linear || FlinkedAxis)
        return {};
    const auto [a, b] = scaleRange();
    return scaleProblem(m.law, a, b, m.exponent);
}

QString TGridHelper::rangeProblem() const
{
    // A list of values rises or falls; without labels equal values show nowhere.
    const bool listed = FscaleMapping.markValues.size() >= 2;
    if (!FuseLabels || listed || FgridItems < 2 || !lawProblem().isEmpty())
        return {};
    const auto [a, b] = scaleRange();
    if (a != b)
        return {};
    return QStringLiteral("the scale starts and ends at %1, so every label reads the same")
        .arg(decimalText(a, MaxNumberDecimals));
}
