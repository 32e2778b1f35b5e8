/*
 * Defines, for each kind of dial parameter value, how it is written as text, read back, checked,
 * described as a range and, for some kinds, what reading would drop. Each kind is one row of Kinds
 * that points at its functions, and valueKind picks a row by ValueKindId, so the rows must follow
 * that enum's order. The readers never refuse: bad text gives a clamped value, the parameter's
 * start value, false or an empty optional. The problem functions return an empty string for
 * acceptable text and a short lower-case reason otherwise.
 */
#include "valueKinds.h"

#include "calibrationTable.h"
#include "dialDesign.h"
#include "faceLogo.h"
#include "rounding.h"
#include "scaleFormat.h"
#include "scaleLaw.h"
#include "trimming.h"
#include "valueCodecs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A value that holds another alternative of the variant counts as absent and gives `fallback`.
template <class T> T valueOr(const DialValue &value, T fallback)
{
    if (const T *v = std::get_if<T>(&value))
        return *v;
    return fallback;
}

template <class T> T startOf(const DialParameter &p)
{
    // If the start value holds another type, a default-constructed T is used.
    return valueOr<T>(p.startValue(), T());
}

// A C-locale number, blanks around it allowed; none for anything else.
std::optional<double> parsedNumber(const QString &text)
{
    return readNumber(text);
}

// Digits with an optional sign and ASCII blanks around them, as QString::toInt takes them.
bool isWholeNumberText(const QString &text)
{
    // Only ASCII whitespace counts as blank, so text padded with other Unicode spaces is not a
    // whole number.
    auto blank = [](QChar c) { return c.unicode() < 0x80 && c.isSpace(); };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    auto begin = text.cbegin();
    auto end = text.cend();
    while (begin != end && blank(*begin))
        ++begin;
    while (begin != end && blank(*(end - 1)))
        --end;
    // A lone sign leaves nothing after it and is refused below. Example: " -12 " is whole, while
    // "+" and "1.5" are not.
    if (begin != end && (*begin == u'-' || *begin == u'+'))
        ++begin;
    return begin != end && std::all_of(begin, end, isDigit);
}

// A width in tenths as the classic whole-number line holds it: the nearest whole number within
// the classic range, and at least 1 for a width above zero, so that an older reader still
// draws the mark.
double legacyWholeValue(const DialParameter &parameter, double value)
{
    // Rounding goes half to even, so 2.5 gives 2 and 3.5 gives 4. Example: 0.4 rounds to 0 but is
    // written as 1 because it is above zero, and a value above the maximum is written as the
    // maximum.
    double whole = std::clamp(roundHalfEven(value), 0.0, parameter.maximum);
    if (whole == 0 && value > 0)
        whole = 1;
    return whole;
}

// Numbers: the whole ones, the tenths and the decimals.

QString formatNumber(const DialParameter &p, const DialValue &v)
{
    const double value = valueOr(v, 0.0);
    // Legacy parameters are written as whole numbers and all others with the parameter's count of
    // decimals.
    if (p.legacy)
        return roundedIntegerText(legacyWholeValue(p, value));
    return decimalText(value, p.decimals);
}

DialValue readNumberValue(const DialParameter &p, const QString &text)
{
    if (p.legacy) {
        // The classic lines: what is not an integer counts as 0, as the old controls took it.
        bool ok = false;
        const int value = text.toInt(&ok);
        // Text that toInt cannot read, such as "12.5" or a number too large for int, becomes 0 and
        // is then clamped into the parameter's range.
        return clampParameterValue(p, ok ? value : 0);
    }
    const std::optional<double> value = parsedNumber(text);
    // For other parameters, unreadable text gives the start value rather than 0.
    return value ? clampParameterValue(p, *value) : startOf<double>(p);
}

QString decimalProblem(const DialParameter &p, int, const QString &text, QString *)
{
    const std::optional<double> number = parsedNumber(text);
    if (!number)
        return QStringLiteral("not a number");
    // What rounds to 0 at the places the parameter keeps is 0 too.
    if (p.nonZero && std::abs(*number) < 0.5 * std::pow(10.0, -p.decimals))
        return QStringLiteral("not a number other than 0");
    return {};
}

QString wholeProblem(const DialParameter &p, int index, const QString &text, QString *hint)
{
    if (!isWholeNumberText(text)) {
        // When the text is a valid decimal and the parameter names an exact counterpart, the hint
        // points the user at that counterpart's key with the same text. No hint is written when
        // the caller passes a null pointer.
        const DialParameter *exact = p.exactName
            ? findDialParameter(p.item, QLatin1String(p.exactName))
            : nullptr;
        if (exact && parsedNumber(text) && hint)
            *hint = QStringLiteral(" (for tenths use %1=%2)")
                        .arg(dialKeyText({exact, index}), text.trimmed());
        return QStringLiteral("not a whole number");
    }
    // More digits than the reader takes would read as 0 (classic) or the start value.
    bool ok = true;
    // The call is made only for its ok flag. Example: "99999999999" passes the digit check but
    // does not fit an int, so it is reported as too large.
    if (p.legacy)
        text.toInt(&ok);
    else
        ok = parsedNumber(text).has_value();
    return ok ? QString() : QStringLiteral("too large a number");
}

QString numberRange(const DialParameter &p)
{
    // Written out in full: scripts read these, and "1e+06" is easily misread.
    return QString::number(p.minimum, 'g', 15) + QStringLiteral("..")
        + QString::number(p.maximum, 'g', 15);
}

QString formatOptionalNumber(const DialParameter &p, const DialValue &v)
{
    // An empty optional is written as empty text.
    const std::optional<double> value = valueOr(v, std::optional<double>());
    return value ? decimalText(*value, p.decimals) : QString();
}

DialValue readOptionalNumber(const DialParameter &p, const QString &text)
{
    const std::optional<double> value = parsedNumber(text);
    // Unreadable text, including blank text, gives the start value, which may itself be empty.
    return value ? std::optional<double>(clampParameterValue(p, *value))
                 : startOf<std::optional<double>>(p);
}

QString optionalNumberProblem(const DialParameter &, int, const QString &text, QString *)
{
    // Blank text means "no value" and is accepted.
    return text.trimmed().isEmpty() || parsedNumber(text)
        ? QString()
        : QStringLiteral("not a number or nothing");
}

// Checks, choices and colours.

QString formatCheck(const DialParameter &, const DialValue &v)
{
    return valueOr(v, false) ? QStringLiteral("true") : QStringLiteral("false");
}

DialValue readCheck(const DialParameter &, const QString &text)
{
    // Only "true" in some mix of case reads as true. Anything else reads as false, and blanks are
    // not trimmed.
    return text.toLower() == QLatin1String("true");
}

QString checkProblem(const DialParameter &p, int, const QString &text, QString *)
{
    const bool known = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    return known ? QString() : QStringLiteral("not one of ") + p.rangeText();
}

QString checkRange(const DialParameter &)
{
    return QStringLiteral("true|false");
}

QString formatChoice(const DialParameter &p, const DialValue &v)
{
    // An index outside the choices is written as the first choice.
    const int index = valueOr(v, 0);
    const bool known = index >= 0 && index < int(p.choices.size());
    return QString::fromLatin1(p.choices[known ? index : 0].value);
}

DialValue readChoice(const DialParameter &p, const QString &text)
{
    // Matching uses the trimmed, lower-cased text, and an unknown value gives the start choice.
    const int index = p.choiceIndex(text.trimmed().toLower());
    return index >= 0 ? index : startOf<int>(p);
}

QString choiceProblem(const DialParameter &p, int, const QString &text, QString *)
{
    return p.choiceIndex(text.trimmed().toLower()) >= 0
        ? QString()
        : QStringLiteral("not one of ") + p.rangeText();
}

QString choiceRange(const DialParameter &p)
{
    QStringList values;
    for (const DialChoice &c : p.choices)
        values << QString::fromLatin1(c.value);
    return values.join(u'|');
}

QString formatColourValue(const DialParameter &, const DialValue &v)
{
    // A value that is not a colour is written from 0, whose alpha byte is not full, so it prints
    // as "#00000000".
    return formatColour(valueOr<TAlphaColor>(v, 0));
}

DialValue readColour(const DialParameter &p, const QString &text)
{
    const std::optional<TAlphaColor> colour = parseColour(text.trimmed());
    return colour ? *colour : startOf<TAlphaColor>(p);
}

QString colourProblem(const DialParameter &, int, const QString &text, QString *)
{
    return parseColour(text.trimmed()) ? QString() : QStringLiteral("not a colour #RRGGBB");
}

QString colourRange(const DialParameter &)
{
    return QStringLiteral("#RRGGBB|#AARRGGBB");
}

QString formatOptionalColour(const DialParameter &, const DialValue &v)
{
    const std::optional<TAlphaColor> colour = valueOr(v, std::optional<TAlphaColor>());
    return colour ? formatColour(*colour) : QString();
}

DialValue readOptionalColour(const DialParameter &, const QString &text)
{
    // Text that does not parse, blank text included, gives an empty optional, which means no
    // colour.
    return parseColour(text.trimmed());
}

QString optionalColourProblem(const DialParameter &, int, const QString &text, QString *)
{
    return text.trimmed().isEmpty() || parseColour(text.trimmed())
        ? QString()
        : QStringLiteral("not a colour #RRGGBB or nothing");
}

QString optionalColourRange(const DialParameter &)
{
    return QStringLiteral("#RRGGBB|#AARRGGBB|empty");
}

// Texts and lists, kept as typed.

QString formatText(const DialParameter &, const DialValue &v)
{
    return valueOr(v, QString());
}

DialValue readText(const DialParameter &p, const QString &text)
{
    // Band lists, value lists, images and tables are kept exactly as typed, apart from the cut at
    // maxLength when one is set. Checking them is left to the kind's problem function.
    return p.maxLength > 0 ? text.left(p.maxLength) : text;
}

QString anyText(const DialParameter &, int, const QString &, QString *)
{
    return {};
}

// Texts a user writes: control characters are dropped and a text is cut at its limit, as the
// drawing would cut it.
DialValue readFreeText(const DialParameter &p, const QString &text)
{
    // Control characters are removed before the cut, so maxLength counts only the characters that
    // are kept.
    const QString clean = withoutControlCharacters(text);
    return p.maxLength > 0 ? clean.left(p.maxLength) : clean;
}

void addLoss(ValueLoss &loss, const QString &refusal, const QString &note)
{
    const QString separator = QStringLiteral("; ");
    // Each new part follows the earlier ones after "; ", so several losses read as one line.
    loss.refusal += (loss.refusal.isEmpty() ? QString() : separator) + refusal;
    loss.note += (loss.note.isEmpty() ? QString() : separator) + note;
}

// "control character \u0007", each character named once and at most three of them.
void addControlsLoss(ValueLoss &loss, const QString &text)
{
    constexpr qsizetype Named = 3;
    QList<QChar> found;
    // found keeps the order in which characters first appear, and each character is listed only
    // once.
    for (const QChar c : text)
        if (isControlCharacter(c) && !found.contains(c))
            found << c;
    if (found.isEmpty())
        return;
    QStringList shown;
    for (qsizetype i = 0; i < found.size() && i < Named; ++i)
        shown << escapedCharacter(found.at(i));
    // Past three distinct characters, the first three are named and an ellipsis stands for the
    // rest.
    if (found.size() > Named)
        shown << QString(QChar(0x2026));
    const QString named = (found.size() == 1 ? QStringLiteral("control character ")
                                             : QStringLiteral("control characters "))
        + shown.join(QStringLiteral(", "));
    addLoss(loss, named + QStringLiteral(" not allowed"), named + QStringLiteral(" dropped"));
}

void addCountLoss(ValueLoss &loss, qsizetype given, int most, const QString &noun)
{
    if (given <= most)
        return;
    // Example: 20 given against at most 16 "values" gives the refusal "at most 16 values, not 20"
    // and the note "20 values, the first 16 kept".
    addLoss(loss, QStringLiteral("at most %1 %2, not %3").arg(most).arg(noun).arg(given),
            QStringLiteral("%1 %2, the first %3 kept").arg(given).arg(noun).arg(most));
}

ValueLoss textLoss(const DialParameter &p, const QString &text)
{
    ValueLoss loss;
    addControlsLoss(loss, text);
    if (p.maxLength > 0)
        addCountLoss(loss, withoutControlCharacters(text).size(), p.maxLength,
                     QStringLiteral("characters"));
    return loss;
}

ValueLoss textListLoss(const DialParameter &p, const QString &text)
{
    ValueLoss loss = textLoss(p, text);
    // The extent is measured on the cleaned text. A negative longItem means no item is too long,
    // and the item number is reported counting from 1.
    const TextListExtent extent = textListExtent(withoutControlCharacters(text));
    addCountLoss(loss, extent.items, MaxTextItems, QStringLiteral("texts"));
    if (extent.longItem >= 0)
        addLoss(loss,
                QStringLiteral("at most %1 characters a text, not %2 (text %3)")
                    .arg(MaxTextItemLength)
                    .arg(extent.longLength)
                    .arg(extent.longItem + 1),
                QStringLiteral("text %1 of %2 characters, the first %3 kept")
                    .arg(extent.longItem + 1)
                    .arg(extent.longLength)
                    .arg(MaxTextItemLength));
    return loss;
}

// Items separated by commas, as a list of values or a table holds them.
qsizetype itemsIn(const QString &text)
{
    // Blank text has no items. Otherwise the count is the commas plus one, so "1,2,3" has three
    // items and a trailing comma adds an empty one.
    return text.trimmed().isEmpty() ? 0 : text.count(u',') + 1;
}

QString textRange(const DialParameter &p)
{
    return p.maxLength > 0 ? QStringLiteral("up to %1 characters").arg(p.maxLength)
                           : QStringLiteral("text");
}

QString bandsProblem(const DialParameter &, int, const QString &text, QString *)
{
    // Every item must be a band; a file would skip the others silently.
    const QStringList items = text.split(u';', Qt::SkipEmptyParts);
    const bool allBands = std::all_of(items.cbegin(), items.cend(), [](const QString &i) {
        return i.trimmed().isEmpty() || parseBands(i).size() == 1;
    });
    return allBands ? QString() : QStringLiteral("not bands from,to,#RRGGBB;...");
}

QString bandsRange(const DialParameter &)
{
    return QStringLiteral("from,to,#RRGGBB;... up to %1").arg(MaxBands);
}

QString valueListProblemOf(const DialParameter &, int, const QString &text, QString *)
{
    // Bands take ";" between items; a list of values written the same way reads as one item.
    if (text.contains(u';'))
        return QStringLiteral("not numbers separated by commas");
    bool ok = false;
    // Only the ok flag is used here, and the parsed list is thrown away.
    parseValueList(text, &ok);
    return ok ? QString() : QStringLiteral("not numbers that only rise or only fall");
}

QString valueListRange(const DialParameter &)
{
    return QStringLiteral("rising or falling numbers, up to %1").arg(MaxValueItems);
}

ValueLoss valueListLoss(const DialParameter &, const QString &text)
{
    ValueLoss loss;
    addCountLoss(loss, itemsIn(text), MaxValueItems, QStringLiteral("values"));
    return loss;
}

// Images: a file's bytes, kept as their base64 text.

QString imageProblem(const DialParameter &, int, const QString &text, QString *)
{
    // The text must decode as base64, stay within MaxLogoBytes and peek as a valid image, in that
    // order.
    const std::optional<QByteArray> bytes = logoBytes(text);
    if (!bytes)
        return QStringLiteral("not base64");
    if (bytes->size() > MaxLogoBytes)
        return QStringLiteral("an image larger than 512 KiB");
    const auto image = LogoImage::peek(*bytes);
    if (image->valid())
        return {};
    // An image that is refused for having too many pixels reports its own reason. Any other
    // invalid image gets the general message.
    return image->tooManyPixels() ? image->problem()
                                  : QStringLiteral("not an SVG, PNG or JPEG image");
}

QString imageRange(const DialParameter &)
{
    return QStringLiteral("base64 of an SVG, PNG or JPEG file of up to 512 KiB");
}

QString tableProblemOf(const DialParameter &, int, const QString &text, QString *)
{
    // Whether the positions fit the full scale depends on another value; the drawing says so.
    // No table at all is a value too: the law has nothing to draw by yet.
    if (text.trimmed().isEmpty())
        return {};
    // The table's message is reshaped into the form the other problems use: a final full stop is
    // removed and the first letter is lower-cased.
    QString problem = tableTextProblem(text);
    if (problem.endsWith(u'.'))
        problem.chop(1);
    if (!problem.isEmpty())
        problem[0] = problem.at(0).toLower();
    return problem;
}

QString tableRange(const DialParameter &)
{
    return QStringLiteral("value:position,... up to %1").arg(MaxTablePoints);
}

ValueLoss tableLoss(const DialParameter &, const QString &text)
{
    ValueLoss loss;
    addCountLoss(loss, itemsIn(text), MaxTablePoints, QStringLiteral("points"));
    return loss;
}

// In the order of ValueKindId.
const std::array<ValueKind, 16> Kinds{{
    {"whole", true, formatNumber, readNumberValue, wholeProblem, numberRange, nullptr},
    {"tenths", true, formatNumber, readNumberValue, decimalProblem, numberRange, nullptr},
    {"decimal", true, formatNumber, readNumberValue, decimalProblem, numberRange, nullptr},
    {"optional-decimal", true, formatOptionalNumber, readOptionalNumber, optionalNumberProblem,
     numberRange, nullptr},
    {"check", false, formatCheck, readCheck, checkProblem, checkRange, nullptr},
    {"choice", false, formatChoice, readChoice, choiceProblem, choiceRange, nullptr},
    {"font", false, formatText, readFreeText, anyText, textRange, textLoss},
    {"text", false, formatText, readFreeText, anyText, textRange, textLoss},
    {"text-list", false, formatText, readFreeText, anyText, textRange, textListLoss},
    {"colour", false, formatColourValue, readColour, colourProblem, colourRange, nullptr},
    {"optional-colour", false, formatOptionalColour, readOptionalColour, optionalColourProblem,
     optionalColourRange, nullptr},
    {"band-list", false, formatText, readText, bandsProblem, bandsRange, nullptr},
    {"number-list", false, formatText, readText, valueListProblemOf, valueListRange, valueListLoss},
    {"image", false, formatText, readText, imageProblem, imageRange, nullptr},
    {"point-table", false, formatText, readText, tableProblemOf, tableRange, tableLoss},
    {"scale-value", true, formatNumber, readNumberValue, decimalProblem, numberRange, nullptr},
}};

} // namespace

const ValueKind &valueKind(ValueKindId id)
{
    // at() throws std::out_of_range for an id beyond the 16 rows instead of reading past the
    // array.
    return Kinds.at(size_t(id));
}
