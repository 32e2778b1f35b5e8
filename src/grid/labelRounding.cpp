#include "labelRounding.h"

#include "dialDesign.h"
#include "gridDrawHelper.h"
#include "ringDivision.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MostDecimals = 3;

// A value written at `decimals` places loses nothing. Values come from a few multiplications
// and divisions, so what lies within a hair of a whole number of steps is on it.
bool writtenExactly(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::nearbyint(scaled)) <= std::max(1e-6, 1e-12 * std::abs(scaled));
}

struct Labels
{
    std::optional<double> alikeFirst;
    std::optional<double> alikeSecond;
    QString alikeText;
    std::optional<double> rounded;
    QString roundedText;

    bool exact() const { return !alikeFirst && !rounded; }
};

// The labels `ring` draws at `decimals` places and `count` main marks.
Labels labelsOf(TGridHelper ring, int decimals, int count)
{
    LabelFormat format = ring.labelFormat();
    format.decimals = decimals;
    ring.setLabelFormat(format);
    ring.setGridItems(count);
    Labels labels;
    const RingDivision division = ring.division();
    const RingDivision::MainMark *previous = nullptr;
    for (const RingDivision::MainMark &mark : division.mains) {
        if (mark.label.isEmpty())
            continue;
        // Equal values reading alike are no fault of the rounding.
        if (!labels.alikeFirst && previous && previous->label == mark.label
            && previous->value != mark.value) {
            labels.alikeFirst = previous->value;
            labels.alikeSecond = mark.value;
            labels.alikeText = mark.label;
        }
        if (!labels.rounded && !writtenExactly(mark.value, decimals)) {
            labels.rounded = mark.value;
            labels.roundedText = mark.label;
        }
        previous = &mark;
    }
    return labels;
}

QString valueText(double value)
{
    return decimalText(value, MaxNumberDecimals);
}

QString decimalsText(int decimals)
{
    return decimals == 1 ? QStringLiteral("1 decimal")
                         : QStringLiteral("%1 decimals").arg(decimals);
}

// "2 decimals write", "1 decimal writes".
QString decimalsDo(int decimals, const char *verb)
{
    return decimalsText(decimals) + u' ' + QLatin1String(verb)
        + (decimals == 1 ? QStringLiteral("s") : QString());
}

} // namespace

LabelRounding checkLabelRounding(const TGridHelper &ring)
{
    LabelRounding result;
    const LabelFormat &format = ring.labelFormat();
    result.decimals = std::clamp(format.decimals, 0, MostDecimals);
    if (!ring.useLabels() || format.style != LabelStyle::Numbers)
        return result;
    const int count = ring.gridItems();
    const Labels now = labelsOf(ring, result.decimals, count);
    result.alikeFirst = now.alikeFirst;
    result.alikeSecond = now.alikeSecond;
    result.alikeText = now.alikeText;
    result.rounded = now.rounded;
    result.roundedText = now.roundedText;
    if (result.fine())
        return result;

    for (int d = result.decimals + 1; d <= MostDecimals; ++d) {
        const Labels more = labelsOf(ring, d, count);
        if (result.apartDecimals < 0 && !more.alikeFirst)
            result.apartDecimals = d;
        if (more.exact()) {
            result.exactDecimals = d;
            break;
        }
    }

    // On a full circle the last mark falls on the first, so a clock of 12 hours needs 13
    // marks: the count a mark away is the likely one meant. A list of values has no count.
    const bool fullCircle = std::abs(ring.angleLength()) == 360;
    const bool listed = ring.scaleMapping().markValues.size() >= 2;
    const int most = int(dialParameter("edGridCount").maximum);
    if (fullCircle && !listed && !ring.linkedAxis()) {
        for (const int other : {count + 1, count - 1}) {
            if (other >= 2 && other <= most && labelsOf(ring, result.decimals, other).exact()) {
                result.evenCount = other;
                break;
            }
        }
    }
    return result;
}

QString labelRoundingText(const LabelRounding &r)
{
    if (r.fine())
        return {};
    QString text = r.alikeFirst
        ? QStringLiteral("labels %1 and %2 both read \"%3\"")
              .arg(valueText(*r.alikeFirst), valueText(*r.alikeSecond), r.alikeText)
        : QStringLiteral("%1 is written \"%2\"").arg(valueText(*r.rounded), r.roundedText);
    text += QStringLiteral(" at ") + decimalsText(r.decimals);
    QStringList fixes;
    if (r.exactDecimals >= 0)
        fixes << decimalsDo(r.exactDecimals, "write") + QStringLiteral(" every label as it is");
    else if (r.alikeFirst && r.apartDecimals >= 0)
        fixes << decimalsDo(r.apartDecimals, "tell") + QStringLiteral(" them apart");
    if (r.evenCount > 0)
        fixes << QStringLiteral("Grid count %1 steps them evenly").arg(r.evenCount);
    if (fixes.isEmpty())
        fixes << (r.alikeFirst ? QStringLiteral("even 3 decimals do not tell them apart")
                               : QStringLiteral("no decimals up to 3 write them as they are"));
    return text + QStringLiteral("; ") + fixes.join(QStringLiteral(", or "));
}
