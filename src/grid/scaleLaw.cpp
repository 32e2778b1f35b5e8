/*
 * Maps values to fractions of a ring's sweep and back for each ScaleLaw, and says in words why a
 * law's settings cannot be drawn. scaleFraction and scaleValue are inverses for each law and
 * return NaN wherever the law cannot place a value. ScaleAxis applies a linear factor and offset
 * before the law and turns fractions into angles. mainValues, dividerValues and niceValues produce
 * mark values. parseValueList, formatValueList and valueListProblem read, write and diagnose typed
 * value lists. siText and sUnitText write label numbers with SI prefixes or as S units.
 */
#include "scaleLaw.h"

#include "valueCodecs.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr char16_t InfinitySign = u'\u221E';
// The S-meter's reach over S9.
constexpr double SMeterTopDb = 60;

// A list item: a C-locale number, or "∞" and "-∞" for infinity.
std::optional<double> readListItem(QStringView item)
{
    // Blanks around the item are allowed, so " ∞ " reads as infinity.
    const QStringView trimmed = item.trimmed();
    if (trimmed == QStringView(&InfinitySign, 1))
        return Infinity;
    if (trimmed.size() == 2 && trimmed.at(0) == u'-' && trimmed.at(1) == InfinitySign)
        return -Infinity;
    return readNumber(trimmed);
}

// Where the S-meter's S1 stands below S9, in dB: eight units.
double sOneDb(double unitDb)
{
    // With 6 dB units, S1 stands at -48 dB.
    return -8 * unitDb;
}

} // namespace

bool lawUsesRange(ScaleLaw law)
{
    // The five laws that place values between a and b return true. Table, ohm, VSWR and S-meter
    // scales ignore a and b in scaleFraction and take their placement from LawConstants.
    switch (law) {
    case ScaleLaw::Linear:
    case ScaleLaw::Log:
    case ScaleLaw::Power:
    case ScaleLaw::DbAmplitude:
    case ScaleLaw::DbPower:
        return true;
    case ScaleLaw::Table:
    case ScaleLaw::OhmSeries:
    case ScaleLaw::OhmShunt:
    case ScaleLaw::Vswr:
    case ScaleLaw::SMeter:
        break;
    }
    return false;
}

double scaleFraction(ScaleLaw law, double a, double b, double v, double exponent,
                     const LawConstants &constants)
{
    switch (law) {
    case ScaleLaw::Linear:
        // With a = 0 and b = 10, v = 2.5 gives 0.25. Equal ends give NaN rather than a division by
        // zero.
        return a == b ? NaN : (v - a) / (b - a);
    case ScaleLaw::Log: {
        // The negated test also rejects NaN. With a = 1 and b = 100, v = 10 gives log 10 / log 100
        // = 0.5.
        if (!(a > 0 && b > 0 && v > 0) || a == b)
            return NaN;
        // The ratios keep precision on narrow ranges; the differences of logarithms take over
        // where a ratio would overflow or vanish.
        const double num = v / a;
        const double den = b / a;
        // isnormal fails when a ratio overflowed to infinity or fell to zero or a subnormal.
        if (std::isnormal(num) && std::isnormal(den))
            return std::log(num) / std::log(den);
        return (std::log(v) - std::log(a)) / (std::log(b) - std::log(a));
    }
    case ScaleLaw::Power: {
        // With exponent 2, a = 0 and b = 10, v = 5 gives 25 / 100 = 0.25.
        if (!(a >= 0 && b >= 0 && v >= 0 && exponent > 0) || a == b)
            return NaN;
        const double ap = std::pow(a, exponent);
        return (std::pow(v, exponent) - ap) / (std::pow(b, exponent) - ap);
    }
    // Decibels are absolute: b is the full-scale 0 dB point and a plays no part, so a == b
    // is no reason to give up.
    case ScaleLaw::DbAmplitude:
        // With b = 0, v = -20 dB gives 10^-1 = 0.1. Values above b give fractions above 1.
        return std::pow(10.0, (v - b) / 20);
    case ScaleLaw::DbPower:
        // Power decibels take ten per decade, so v = -10 dB gives 0.1.
        return std::pow(10.0, (v - b) / 10);
    case ScaleLaw::Table:
        return constants.table.fractionOf(v);
    case ScaleLaw::OhmSeries:
    case ScaleLaw::OhmShunt: {
        const double rc = constants.ohmCentre;
        if (!(v >= 0) || !(rc > 0))
            return NaN;
        // The series fraction is 1 at 0 Ω, 0.5 at the centre resistance and 0 at infinity. With a
        // 50 Ω centre, 150 Ω gives 50 / 200 = 0.25. The shunt scale is the mirror image, 1 -
        // series.
        const double series = v == Infinity ? 0 : rc / (v + rc);
        return law == ScaleLaw::OhmSeries ? series : 1 - series;
    }
    case ScaleLaw::Vswr: {
        // Values below 1 and NaN give NaN. VSWR 3 gives rho 0.5, or 0.25 when the scale shows
        // power.
        if (!(v >= 1))
            return NaN;
        const double rho = v == Infinity ? 1 : (v - 1) / (v + 1);
        return constants.vswrPower ? rho * rho : rho;
    }
    case ScaleLaw::SMeter: {
        const double unit = constants.sUnitDb;
        const double s9 = constants.s9Fraction;
        const double s1 = sOneDb(unit);
        // Only S1 through S9 + 60 dB is placed. With 6 dB units and S9 at fraction 0.5, -24 dB
        // gives 0.5 × 24 / 48 = 0.25, and +30 dB gives 0.5 + 0.5 × 0.5 = 0.75.
        if (!(v >= s1 && v <= SMeterTopDb))
            return NaN;
        return v <= 0 ? s9 * (v - s1) / -s1 : s9 + (1 - s9) * v / SMeterTopDb;
    }
    }
    return NaN;
}

double scaleValue(ScaleLaw law, double a, double b, double t, double exponent,
                  const LawConstants &constants)
{
    // A non-finite fraction is refused for every law before the switch.
    if (!std::isfinite(t))
        return NaN;
    switch (law) {
    case ScaleLaw::Linear:
        return a + t * (b - a);
    case ScaleLaw::Log:
        // The inverse of the log fraction: a = 1, b = 100, t = 0.5 gives 100^0.5 = 10.
        return a > 0 && b > 0 ? a * std::pow(b / a, t) : NaN;
    case ScaleLaw::Power: {
        if (!(exponent > 0))
            return NaN;
        const double ap = std::pow(a, exponent);
        const double vp = ap + t * (std::pow(b, exponent) - ap);
        // A negative power sum has no real root, so it gives NaN.
        return vp >= 0 ? std::pow(vp, 1 / exponent) : NaN;
    }
    case ScaleLaw::DbAmplitude:
    case ScaleLaw::DbPower: {
        // Fraction 0 maps to minus infinity. With b = 0, t = 0.1 gives -20 dB on amplitude and -10
        // dB on power.
        if (t < 0)
            return NaN;
        const double perDecade = law == ScaleLaw::DbAmplitude ? 20 : 10;
        return t == 0 ? -Infinity : b + perDecade * std::log10(t);
    }
    case ScaleLaw::Table:
        return constants.table.valueAt(t);
    case ScaleLaw::OhmSeries:
    case ScaleLaw::OhmShunt: {
        if (!(t >= 0 && t <= 1))
            return NaN;
        // R = Rc · (1 − f) / f with f the series fraction.
        const double f = law == ScaleLaw::OhmSeries ? t : 1 - t;
        // f = 0 is the infinite end. A 50 Ω centre on a series scale at t = 0.25 gives 50 × 0.75 /
        // 0.25 = 150 Ω, the inverse of scaleFraction.
        return f == 0 ? Infinity : constants.ohmCentre * (1 - f) / f;
    }
    case ScaleLaw::Vswr: {
        if (!(t >= 0 && t <= 1))
            return NaN;
        const double rho = constants.vswrPower ? std::sqrt(t) : t;
        // On a power scale, t = 0.25 gives rho 0.5 and VSWR 3; rho 1 is infinite.
        return rho == 1 ? Infinity : (1 + rho) / (1 - rho);
    }
    case ScaleLaw::SMeter: {
        if (!(t >= 0 && t <= 1))
            return NaN;
        const double s9 = constants.s9Fraction;
        const double s1 = sOneDb(constants.sUnitDb);
        // The inverse of scaleFraction: with 6 dB units and S9 at 0.5, t = 0.25 gives -48 + 48 ×
        // 0.5 = -24 dB.
        return t <= s9 ? s1 - s1 * t / s9 : SMeterTopDb * (t - s9) / (1 - s9);
    }
    }
    return NaN;
}

// Returns "" when the law can draw with these settings, otherwise a lower-case phrase meant to sit
// inside a longer sentence.
QString scaleProblem(ScaleLaw law, double a, double b, double exponent,
                     const LawConstants &constants)
{
    switch (law) {
    case ScaleLaw::Table: {
        QString why = constants.tableProblem;
        // A problem already given with the constants comes first. An empty table without one gets
        // the generic message.
        if (why.isEmpty() && constants.table.isEmpty())
            why = QStringLiteral("At least two points are needed.");
        if (why.isEmpty())
            return {};
        // Said within a sentence: "ring 1: the calibration table is refused: at least ...".
        if (why.endsWith(u'.'))
            why.chop(1);
        // A reason naming a row keeps its capital "Row"; any other reason starts in lower case to
        // read mid-sentence.
        if (!why.startsWith(QLatin1String("Row ")))
            why[0] = why.at(0).toLower();
        return QStringLiteral("the calibration table is refused: ") + why;
    }
    case ScaleLaw::OhmSeries:
    case ScaleLaw::OhmShunt:
        return constants.ohmCentre > 0 && std::isfinite(constants.ohmCentre)
            ? QString()
            : QStringLiteral("an ohm scale needs a centre resistance above 0");
    case ScaleLaw::Vswr:
        return {};
    case ScaleLaw::SMeter:
        return constants.sUnitDb > 0 && constants.s9Fraction > 0 && constants.s9Fraction < 1
            ? QString()
            : QStringLiteral("an S-meter needs S units above 0 dB and S9 within the sweep");
    default:
        break;
    }
    // Only the five range laws reach here, since every other law returned in the switch above.
    if (!std::isfinite(a) || !std::isfinite(b))
        return QStringLiteral("a scale needs a finite start and end");
    switch (law) {
    case ScaleLaw::Linear:
        if (a == b)
            return QStringLiteral("a linear scale needs different start and end");
        break;
    case ScaleLaw::Log:
        if (!(a > 0 && b > 0))
            return QStringLiteral("a log scale needs start and end above 0");
        if (a == b)
            return QStringLiteral("a log scale needs different start and end");
        break;
    case ScaleLaw::Power:
        if (!(a >= 0 && b >= 0))
            return QStringLiteral("a power scale needs values of 0 and above");
        if (a == b)
            return QStringLiteral("a power scale needs different start and end");
        if (!(exponent > 0) || !std::isfinite(exponent))
            return QStringLiteral("a power scale needs an exponent above 0");
        break;
    case ScaleLaw::DbAmplitude:
    case ScaleLaw::DbPower:
        // The end is full scale, 0 dB; a scale that falls towards it would wrap past the sweep.
        if (!(b > a))
            return QStringLiteral("a dB scale needs an end above its start");
        // Decibels count up to a reference of 0 dB from below it; a scale from 0 or above is a
        // range meant for another law, and its marks would crowd into the end of the sweep.
        if (!(a < 0))
            return QStringLiteral("a dB scale needs a start below 0 dB");
        break;
    default:
        break;
    }
    return {};
}

// Evenly spaced values in value, or in ratio for a log scale. n = 1 gives only a, and the last
// value is b itself, so the end mark does not drift by rounding.
QList<double> mainValues(ScaleLaw law, double a, double b, int n)
{
    QList<double> values;
    if (n <= 0)
        return values;
    values.reserve(n);
    if (n == 1) {
        values.append(a);
        return values;
    }
    // Where no geometric series exists the marks stay evenly spaced rather than NaN.
    const bool geometric = law == ScaleLaw::Log && a > 0 && b > 0;
    const double ratio = b / a;
    // When b / a overflows or vanishes, the values are interpolated in logarithms instead.
    const bool ratioUsable = std::isnormal(ratio);
    for (int i = 0; i < n - 1; ++i) {
        if (geometric) {
            const double t = double(i) / (n - 1);
            values.append(ratioUsable ? a * std::pow(ratio, t)
                                      : std::exp(std::log(a) + t * (std::log(b) - std::log(a))));
        } else {
            // Multiplying before dividing keeps values such as 0.1 exactly as typed.
            values.append(a + (b - a) * i / (n - 1));
        }
    }
    values.append(b);
    return values;
}

// Only the inner points: from 0 to 1 in 4 steps gives 0.25, 0.5 and 0.75, and 1 step or fewer
// gives none.
QList<double> dividerValues(double from, double to, int steps)
{
    QList<double> values;
    if (steps <= 1)
        return values;
    values.reserve(steps - 1);
    for (int k = 1; k < steps; ++k)
        values.append(from + (to - from) * k / steps);
    return values;
}

QList<double> parseValueList(const QString &text, bool *ok)
{
    // A blank text is a valid empty list, so ok stays true.
    if (ok)
        *ok = true;
    if (text.trimmed().isEmpty())
        return {};
    const QList<QStringView> items = splitAt(text, u',', MaxValueItems);
    QList<double> values;
    values.reserve(items.size());
    for (QStringView item : items) {
        const std::optional<double> value = readListItem(item);
        if (!value) {
            // An unreadable item empties the list, so the check below fails and ok is false.
            values.clear();
            break;
        }
        values.append(*value);
    }
    // The list must hold at least two values that rise strictly or fall strictly. "1,2,2" and a
    // single value are both refused.
    bool increasing = values.size() >= 2;
    bool decreasing = increasing;
    for (qsizetype i = 1; i < values.size(); ++i) {
        increasing = increasing && values.at(i) > values.at(i - 1);
        decreasing = decreasing && values.at(i) < values.at(i - 1);
    }
    if (!increasing && !decreasing) {
        if (ok)
            *ok = false;
        return {};
    }
    return values;
}

QString formatValueList(const QList<double> &values)
{
    QStringList items;
    items.reserve(values.size());
    for (double value : values)
        items.append(plainNumberText(value));
    return items.join(u',');
}

// Runs the same parse, then names the first problem it finds. A ";" is checked before the items,
// because "1;2" would otherwise be reported as one item that is not a number.
QString valueListProblem(const QString &text)
{
    bool ok = false;
    parseValueList(text, &ok);
    if (ok)
        return {};
    if (text.contains(u';'))
        return QStringLiteral("The values are separated by commas, not \";\".");
    const QList<QStringView> items = splitAt(text, u',', MaxValueItems);
    for (QStringView item : items) {
        if (item.trimmed().isEmpty())
            return QStringLiteral("An item is empty.");
        if (!readListItem(item))
            return QStringLiteral("\"%1\" is not a number.").arg(item.trimmed());
    }
    if (items.size() < 2)
        return QStringLiteral("At least two values are needed.");
    return QStringLiteral("The values must only rise or only fall.");
}

std::pair<double, double> scaleEnds(const QList<double> &markValues, double start,
                                    std::optional<double> end, double labelMax)
{
    // A list of two or more values sets the ends; otherwise the end defaults to labelMax.
    if (markValues.size() >= 2)
        return {markValues.first(), markValues.last()};
    return {start, end.value_or(labelMax)};
}

QString siText(double value)
{
    if (std::isinf(value))
        return value > 0 ? QString(QChar(InfinitySign)) : QStringLiteral("-") + QChar(InfinitySign);
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // to_chars rounds the exact binary value to three digits, carries included (999.9 is
    // "1.00e+03"), and never looks at the locale.
    std::array<char, 32> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::abs(value), std::chars_format::scientific, 2);
    if (written.ec != std::errc())
        return {};
    const QByteArray scientific(buffer.data(), int(written.ptr - buffer.data()));
    // to_chars writes a form such as "1.50e+03": the digits before the "e", without the point, are
    // "150", and the exponent is 3.
    const qsizetype e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    digits.remove(1, 1); // the point
    const int exponent = std::atoi(scientific.constData() + e + 1);

    static const char16_t *const prefixes[] = {u"p", u"n", u"\u00B5", u"m", u"",
                                               u"k", u"M", u"G",      u"T"};
    constexpr int lowest = -4; // p
    constexpr int highest = 4; // T
    // The prefix group is the exponent divided by 3 rounded down: exponent -1 or -3 gives -1 (m),
    // and 3 gives 1 (k).
    int group = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
    group = std::clamp(group, lowest, highest);
    // Digits before the point; beyond the prefixes this runs past the three digits or below 1.
    const int whole = exponent - 3 * group + 1;
    QByteArray number;
    if (whole <= 0) {
        number = "0." + QByteArray(-whole, '0') + digits;
    } else if (whole >= digits.size()) {
        number = digits + QByteArray(whole - digits.size(), '0');
    } else {
        number = digits.left(whole) + '.' + digits.mid(whole);
    }
    if (number.contains('.')) {
        while (number.endsWith('0'))
            number.chop(1);
        if (number.endsWith('.'))
            number.chop(1);
    }
    QString text = QString::fromLatin1(number) + QString::fromUtf16(prefixes[group - lowest]);
    if (value < 0)
        text.prepend(u'-');
    return text;
}

double ScaleAxis::angleOf(double value) const
{
    // A value the law cannot place gives a NaN angle.
    return start + sweep * fractionOf(value);
}

double ScaleAxis::fractionOf(double value) const
{
    // The value is mapped by factor and offset before the law; valueAt undoes this by dividing by
    // factor.
    const double mapped = factor == 1 && offset == 0 ? value : value * factor + offset;
    return scaleFraction(law, a, b, mapped, exponent, constants);
}

double ScaleAxis::valueAt(double t) const
{
    const double mapped = scaleValue(law, a, b, t, exponent, constants);
    return factor == 1 && offset == 0 ? mapped : (mapped - offset) / factor;
}

QList<double> niceValues(double low, double high, int count)
{
    QList<double> values;
    if (!std::isfinite(low) || !std::isfinite(high) || count <= 0)
        return values;
    if (low > high)
        std::swap(low, high);
    // A count of 1 is treated as 2, so a range still gets both ends' neighbours.
    const int most = std::max(count, 2);
    const double raw = (high - low) / (most - 1);
    // low == high gives the one value, low.
    if (!(raw > 0))
        return {low};
    // A step is m · 10^e; values are k · m scaled by the power of ten, so they are exact
    // decimals.
    int e = int(std::floor(std::log10(raw)));
    static constexpr int Mantissas[] = {1, 2, 5};
    // Steps 1, 2 and 5 × 10^e are tried in growing order until the marks fit within most. From 0
    // to 7 with count 5, raw is 1.75 and e = 0: step 1 gives 8 marks, too many, and step 2 gives
    // 0, 2, 4 and 6. After 40 powers of ten without a fit, the list stays empty.
    for (int guard = 0; guard < 40; ++guard, ++e) {
        for (int m : Mantissas) {
            const double step = m * std::pow(10.0, e);
            // The 1e-9 slack keeps an end that is a multiple of the step, despite a division that
            // lands just off it.
            const double first = std::ceil(low / step - 1e-9);
            const double last = std::floor(high / step + 1e-9);
            if (last - first + 1 > most)
                continue;
            for (double k = first; k <= last; ++k) {
                const double units = k * m;
                // For negative e it divides by a power of ten, so 3 × 10^-1 is 3 / 10, which gives
                // the double nearest 0.3.
                const double v = e >= 0 ? units * std::pow(10.0, e) : units / std::pow(10.0, -e);
                values.append(v + 0.0); // never -0
            }
            return values;
        }
    }
    return values;
}

QString sUnitText(double dbOverS9, double unitDb)
{
    if (!std::isfinite(dbOverS9))
        return {};
    // Above S9 the text is the dB over it, "+20". At or below S9 it is the S unit: with 6 dB
    // units, -12 dB gives 9 - 2 = 7, "S7". lround sends halves away from zero.
    if (dbOverS9 > 1e-9)
        return u'+' + QString::number(std::lround(dbOverS9));
    const double units = unitDb > 0 ? 9 + dbOverS9 / unitDb : 9;
    return u'S' + QString::number(std::lround(units));
}

ScaleAxis ScaleAxis::followedBy(double f, double o) const
{
    // v · f + o first, then this axis's own factor and offset.
    ScaleAxis axis = *this;
    // The axis maps v to (v·f + o)·factor + offset. With f = 2 and o = 1 on an axis with factor 10
    // and offset 3, the new factor is 20 and the new offset 13.
    axis.factor = f * factor;
    axis.offset = o * factor + offset;
    return axis;
}
