#include "scaleLaw.h"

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

// The shortest plain decimal that reads back as the same double: never "1e-05", never "-0".
QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The longest fixed form, the smallest subnormal, has 326 characters.
    std::array<char, 340> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0,
                                       std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer.data(), int(written.ptr - buffer.data()));
}

// A finite number, blanks around it allowed; QStringView::toDouble reads the C locale only.
std::optional<double> readNumber(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The items of `text` between `separator`s, at most `limit` of them; the rest is never read.
QList<QStringView> splitAt(QStringView text, QChar separator, qsizetype limit)
{
    QList<QStringView> items;
    qsizetype begin = 0;
    while (items.size() < limit) {
        const qsizetype end = text.indexOf(separator, begin);
        if (end < 0) {
            items.append(text.mid(begin));
            break;
        }
        items.append(text.mid(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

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
        items.append(plainNumber(value));
    return items.join(u',');
}

std::optional<TAlphaColor> parseColour(const QString &text)
{
    if ((text.size() != 7 && text.size() != 9) || text.at(0) != u'#')
        return std::nullopt;
    TAlphaColor colour = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            return std::nullopt;
        colour = (colour << 4) | TAlphaColor(digit);
    }
    if (text.size() == 7)
        colour |= 0xFF000000u;
    return colour;
}

QString formatColour(TAlphaColor colour)
{
    const bool opaque = (colour >> 24) == 0xFFu;
    const int digits = opaque ? 6 : 8;
    const TAlphaColor shown = opaque ? (colour & 0x00FFFFFFu) : colour;
    return u'#' + QString::number(shown, 16).rightJustified(digits, u'0').toUpper();
}

QList<ScaleBand> parseBands(const QString &text)
{
    QList<ScaleBand> bands;
    qsizetype begin = 0;
    while (bands.size() < MaxBands && begin <= text.size()) {
        qsizetype end = text.indexOf(u';', begin);
        if (end < 0)
            end = text.size();
        const QStringView item = QStringView(text).mid(begin, end - begin);
        begin = end + 1;
        // One more than three parts is enough to know the item is not a band.
        const QList<QStringView> parts = splitAt(item, u',', 4);
        if (parts.size() != 3)
            continue;
        const std::optional<double> from = readNumber(parts.at(0));
        const std::optional<double> to = readNumber(parts.at(1));
        const std::optional<TAlphaColor> colour = parseColour(parts.at(2).trimmed().toString());
        if (from && to && colour)
            bands.append({*from, *to, *colour});
    }
    return bands;
}

QString formatBands(const QList<ScaleBand> &bands)
{
    QStringList items;
    items.reserve(bands.size());
    for (const ScaleBand &band : bands)
        items.append(plainNumber(band.from) + u',' + plainNumber(band.to) + u','
                     + formatColour(band.colour));
    return items.join(u';');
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
