/*
 * Reads and writes numbers, colours and band lists as text in a fixed form that does not depend on
 * the locale. parseBands cuts its text into items at ";". It splits each item into parts with
 * splitAt and checks the parts with readNumber and parseColour. formatBands writes bands in the
 * same item form, using plainNumberText and formatColour.
 */
#include "valueCodecs.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

namespace {

// Gives the value of one hex digit in either case, and -1 for any other character.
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

// The shortest plain decimal that reads back as the same double: never "1e-05", never "-0".
QString plainNumberText(double value)
{
    // Infinities and NaN have no fixed form, so Qt's own text is used for them.
    if (!std::isfinite(value))
        return QString::number(value);
    // The longest fixed form, the smallest subnormal, has 326 characters.
    std::array<char, 340> buffer;
    // Adding 0.0 turns -0 into +0, so "-0" is never written. The fixed format keeps exponents out,
    // and to_chars without a precision writes the shortest digits that read back as the same
    // double.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0,
                                       std::chars_format::fixed);
    // If to_chars fails, the fallback is 17 significant digits, which still reads back exactly.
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
    // Once `limit` items are held the loop stops, and the last item ends at its separator.
    // Example: "a,b,c" with a limit of 2 gives "a" and "b", and "c" is never looked at.
    while (items.size() < limit) {
        const qsizetype end = text.indexOf(separator, begin);
        if (end < 0) {
            // Text with no separator left becomes a single final item, so an empty text gives one
            // empty item.
            items.append(text.mid(begin));
            break;
        }
        items.append(text.mid(begin, end - begin));
        begin = end + 1;
    }
    return items;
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
        // Each digit shifts in four bits. Example: "#80FF0000" becomes 0x80FF0000.
        colour = (colour << 4) | TAlphaColor(digit);
    }
    // Six digits leave the alpha byte at zero, so full alpha is added. Example: "#00A000" becomes
    // 0xFF00A000.
    if (text.size() == 7)
        colour |= 0xFF000000u;
    return colour;
}

QString formatColour(TAlphaColor colour)
{
    const bool opaque = (colour >> 24) == 0xFFu;
    const int digits = opaque ? 6 : 8;
    // For opaque colours the alpha byte is dropped so that six digits print. rightJustified puts
    // back the leading zeros, so 0xFF0000FF gives "#0000FF".
    const TAlphaColor shown = opaque ? (colour & 0x00FFFFFFu) : colour;
    return u'#' + QString::number(shown, 16).rightJustified(digits, u'0').toUpper();
}

QList<ScaleBand> parseBands(const QString &text, qsizetype most)
{
    QList<ScaleBand> bands;
    qsizetype begin = 0;
    // Allowing begin to equal the size means an empty item after a trailing ";" still gets a pass,
    // where it is skipped. Once begin is past the end, the loop stops.
    while (bands.size() < most && begin <= text.size()) {
        qsizetype end = text.indexOf(u';', begin);
        if (end < 0)
            end = text.size();
        const QStringView item = QStringView(text).mid(begin, end - begin);
        begin = end + 1;
        // One more than three parts is enough to know the item is not a band.
        const QList<QStringView> parts = splitAt(item, u',', 4);
        // Empty items, such as the one between ";;", and items with two or with four or more parts
        // are skipped.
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
        items.append(plainNumberText(band.from) + u',' + plainNumberText(band.to) + u','
                     + formatColour(band.colour));
    return items.join(u';');
}
