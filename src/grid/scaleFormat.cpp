/*
 * Writes label values as text and computes the parts of label layout that depend only on numbers.
 * fixedText formats with to_chars on the exact binary value, without the locale. numberText and
 * decimalText build on it, and labelText picks a form by LabelStyle, using siText and sUnitText
 * from the scale law code for SI and S-meter labels. parseTextList and textListExtent share one
 * tokenizer, so the extent reported for a warning matches what parsing cuts. labelRotation and
 * radialExtent give a label's turn and reach along its mark.
 */
#include "scaleFormat.h"

#include "scaleLaw.h"

#include "rounding.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

// Compares each of LabelFormat's fields. A field added to the struct must be added here, or
// changes to it compare equal.
bool operator==(const LabelFormat &a, const LabelFormat &b)
{
    return a.start == b.start && a.end == b.end && a.decimals == b.decimals && a.style == b.style
        && a.texts == b.texts && a.prefix == b.prefix && a.suffix == b.suffix && a.plus == b.plus
        && a.decimalComma == b.decimalComma && a.every == b.every && a.turn == b.turn
        && a.place == b.place && a.joinEnds == b.joinEnds && a.direction == b.direction
        && a.sUnitDb == b.sUnitDb;
}

// Compares each of MarkLevels' fields, under the same rule as LabelFormat's operator.
bool operator==(const MarkLevels &a, const MarkLevels &b)
{
    return a.align == b.align && a.dividerLength == b.dividerLength
        && a.mediumEvery == b.mediumEvery && a.mediumLength == b.mediumLength
        && a.mediumWidth == b.mediumWidth && a.mainShape == b.mainShape
        && a.mediumShape == b.mediumShape && a.dividerShape == b.dividerShape;
}

namespace {

// `value` at `decimals` places, "-" for negatives but never "-0"; see numberText().
QString fixedText(double value, int decimals, bool plus)
{
    // NaN and infinity give an empty text, which callers read as no label.
    if (!std::isfinite(value))
        return {};
    // to_chars works on the exact binary value and never looks at the locale; the largest
    // double has 309 digits before the point.
    std::array<char, 320> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, decimals);
    // A conversion error also gives an empty text rather than a partial one.
    if (written.ec != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer.data(), int(written.ptr - buffer.data()));
    // A value that rounds to zero reads as zero, without a sign either way.
    const bool zero = std::all_of(text.cbegin(), text.cend(),
                                  [](QChar c) { return c == u'0' || c == u'.' || c == u'-'; });
    // -0.04 at one decimal comes out as "-0.0". Every character is 0, "." or "-", so the sign is
    // dropped and it reads "0.0".
    if (zero && text.startsWith(u'-'))
        text.remove(0, 1);
    else if (plus && !zero && value > 0)
        text.prepend(u'+');
    return text;
}

} // namespace

QString numberText(double value, int decimals, bool plus, bool decimalComma)
{
    // Decimals outside 0..3 are clamped, so 5 acts as 3 and -1 as 0.
    QString text = fixedText(value, std::clamp(decimals, 0, 3), plus);
    if (decimalComma)
        text.replace(u'.', u',');
    return text;
}

QString romanNumeral(int value, bool iiii)
{
    if (value <= 0 || value >= 4000)
        return {};
    static const struct
    {
        int value;
        const char16_t *digits;
    } steps[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"},
                 {90, u"XC"},  {50, u"L"},   {40, u"XL"}, {10, u"X"},   {9, u"IX"},
                 {5, u"V"},    {4, u"IV"},   {1, u"I"}};
    QString text;
    for (const auto &step : steps) {
        // Clock faces write the units' four as IIII; the plain I steps below then do it.
        if (iiii && step.value == 4)
            continue;
        for (; value >= step.value; value -= step.value)
            text += QString::fromUtf16(step.digits);
    }
    return text;
}

QString decimalText(double value, int decimals)
{
    QString text = fixedText(value, std::clamp(decimals, 0, MaxNumberDecimals), false);
    // Zeros are trimmed only after a point, so decimalText(100, 0) keeps "100".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString labelText(const LabelFormat &format, double value, int ordinal)
{
    switch (format.style) {
    case LabelStyle::Numbers: {
        // Infinity is checked before the S-meter branch, so it reads "∞" on any number format.
        if (std::isinf(value))
            return format.prefix + siText(value) + format.suffix;
        if (format.sUnitDb > 0)
            return format.prefix + sUnitText(value, format.sUnitDb) + format.suffix;
        const QString number = numberText(value, format.decimals, format.plus, format.decimalComma);
        // Empty only when numberText fails, as for NaN; the mark then gets no label at all, not
        // even its prefix and suffix.
        if (number.isEmpty())
            return {};
        return format.prefix + number + format.suffix;
    }
    case LabelStyle::Roman:
    case LabelStyle::RomanIiii:
        if (!std::isfinite(value))
            return {};
        return romanNumeral(roundHalfEvenToInt(value), format.style == LabelStyle::RomanIiii);
    case LabelStyle::Texts: {
        const qsizetype count = format.texts.size();
        if (count == 0)
            return {};
        // Wraps negative ordinals as well: ordinal -1 with three texts gives ((-1 % 3) + 3) % 3 =
        // 2, the last text.
        const qsizetype index = ((ordinal % count) + count) % count;
        return format.texts.at(index);
    }
    case LabelStyle::Si: {
        QString number = siText(value);
        if (number.isEmpty())
            return {};
        // siText writes zero as exactly "0", which must not get a "+".
        if (format.plus && value > 0 && number != QLatin1String("0"))
            number.prepend(u'+');
        if (format.decimalComma)
            number.replace(u'.', u',');
        return format.prefix + number + format.suffix;
    }
    }
    return {};
}

namespace {

// Cut to MaxTextItemLength without splitting a surrogate pair.
QString cutItem(QString item)
{
    if (item.size() > MaxTextItemLength) {
        qsizetype length = MaxTextItemLength;
        // If the cut would leave a lone high surrogate at the end, the item is cut one unit
        // shorter, to 63.
        if (item.at(length - 1).isHighSurrogate())
            --length;
        item.truncate(length);
    }
    return item;
}

// Every item as typed, trimmed and unescaped, neither cut nor counted against a limit.
QStringList typedTextItems(const QString &text)
{
    QStringList items;
    // A blank text is an empty list, not a list with one empty item.
    if (text.trimmed().isEmpty())
        return items;
    QString item;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash escapes only a comma or another backslash; any other backslash is kept as
        // typed. "a\,b,c" gives the items "a,b" and "c".
        if (c == u'\\' && i + 1 < text.size()
            && (text.at(i + 1) == u',' || text.at(i + 1) == u'\\')) {
            item += text.at(++i);
        } else if (c == u',') {
            items.append(item.trimmed());
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item is always appended, so "a," gives "a" and an empty item.
    items.append(item.trimmed());
    return items;
}

} // namespace

QStringList parseTextList(const QString &text)
{
    QStringList items = typedTextItems(text);
    // Whatever follows the last item that fits is never drawn.
    if (items.size() > MaxTextItems)
        items.resize(MaxTextItems);
    for (QString &item : items)
        item = cutItem(item);
    return items;
}

TextListExtent textListExtent(const QString &text)
{
    const QStringList items = typedTextItems(text);
    TextListExtent extent;
    extent.items = int(items.size());
    // Only items that parseTextList keeps are checked, and only the first over-long one is
    // reported.
    for (int i = 0; i < std::min(extent.items, MaxTextItems); ++i) {
        if (items.at(i).size() > MaxTextItemLength) {
            extent.longItem = i;
            extent.longLength = items.at(i).size();
            break;
        }
    }
    return extent;
}

QString formatTextList(const QStringList &items)
{
    QStringList escaped;
    escaped.reserve(items.size());
    for (QString item : items) {
        // Backslashes are doubled before commas are escaped, so the backslash put before each
        // comma is not doubled again.
        item.replace(u'\\', QStringLiteral("\\\\"));
        item.replace(u',', QStringLiteral("\\,"));
        escaped.append(item);
    }
    return escaped.join(u',');
}

double labelRotation(LabelTurn turn, double theta)
{
    double t = std::fmod(theta, 360.0);
    // fmod keeps the sign, so theta -90 becomes t = 270.
    if (t < 0)
        t += 360.0;
    switch (turn) {
    case LabelTurn::Tangent:
        return theta + 90;
    case LabelTurn::TangentReadable:
        // At 6 o'clock (theta 90) the label turns to 0 instead of 180, so text on the lower half
        // is not upside down.
        return 0 < t && t < 180 ? theta - 90 : theta + 90;
    case LabelTurn::Radial:
        return theta;
    case LabelTurn::RadialReadable:
        // At 9 o'clock (theta 180) the label turns to 360, which is upright, instead of 180.
        return 90 < t && t < 270 ? theta + 180 : theta;
    }
    return theta;
}

double radialExtent(double w, double h, double theta, double rho)
{
    // When rho equals theta the reach is just w; when they differ by 90 it is h.
    const double a = qDegreesToRadians(theta - rho);
    return std::abs(w * std::cos(a)) + std::abs(h * std::sin(a));
}
