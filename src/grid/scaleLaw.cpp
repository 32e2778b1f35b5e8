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

} // namespace

double scaleFraction(ScaleLaw law, double a, double b, double v, double exponent)
{
    switch (law) {
    case ScaleLaw::Linear:
        return a == b ? NaN : (v - a) / (b - a);
    case ScaleLaw::Log: {
        if (!(a > 0 && b > 0 && v > 0) || a == b)
            return NaN;
        // The ratios keep precision on narrow ranges; the differences of logarithms take over
        // where a ratio would overflow or vanish.
        const double num = v / a;
        const double den = b / a;
        if (std::isnormal(num) && std::isnormal(den))
            return std::log(num) / std::log(den);
        return (std::log(v) - std::log(a)) / (std::log(b) - std::log(a));
    }
    case ScaleLaw::Power: {
        if (!(a >= 0 && b >= 0 && v >= 0 && exponent > 0) || a == b)
            return NaN;
        const double ap = std::pow(a, exponent);
        return (std::pow(v, exponent) - ap) / (std::pow(b, exponent) - ap);
    }
    // Decibels are absolute: b is the full-scale 0 dB point and a plays no part, so a == b
    // is no reason to give up.
    case ScaleLaw::DbAmplitude:
        return std::pow(10.0, (v - b) / 20);
    case ScaleLaw::DbPower:
        return std::pow(10.0, (v - b) / 10);
    }
    return NaN;
}

QString scaleProblem(ScaleLaw law, double a, double b, double exponent)
{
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
    }
    return {};
}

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
    if (ok)
        *ok = true;
    if (text.trimmed().isEmpty())
        return {};
    const QList<QStringView> items = splitAt(text, u',', MaxValueItems);
    QList<double> values;
    values.reserve(items.size());
    for (QStringView item : items) {
        const std::optional<double> value = readNumber(item);
        if (!value) {
            values.clear();
            break;
        }
        values.append(*value);
    }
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
        if (!readNumber(item))
            return QStringLiteral("\"%1\" is not a number.").arg(item.trimmed());
    }
    if (items.size() < 2)
        return QStringLiteral("At least two values are needed.");
    return QStringLiteral("The values must only rise or only fall.");
}

std::pair<double, double> scaleEnds(const QList<double> &markValues, double start,
                                    std::optional<double> end, double labelMax)
{
    if (markValues.size() >= 2)
        return {markValues.first(), markValues.last()};
    return {start, end.value_or(labelMax)};
}

QString siText(double value)
{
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
    const qsizetype e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    digits.remove(1, 1); // the point
    const int exponent = std::atoi(scientific.constData() + e + 1);

    static const char16_t *const prefixes[] = {u"p", u"n", u"\u00B5", u"m", u"",
                                               u"k", u"M", u"G",      u"T"};
    constexpr int lowest = -4; // p
    constexpr int highest = 4; // T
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
    const double mapped = factor == 1 && offset == 0 ? value : value * factor + offset;
    return start + sweep * scaleFraction(law, a, b, mapped, exponent);
}

ScaleAxis ScaleAxis::followedBy(double f, double o) const
{
    // v · f + o first, then this axis's own factor and offset.
    ScaleAxis axis = *this;
    axis.factor = f * factor;
    axis.offset = o * factor + offset;
    return axis;
}
