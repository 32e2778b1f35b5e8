#include "projectFile.h"

#include "dialScene.h"
#include "rounding.h"
#include "scaleFormat.h"
#include "scaleLaw.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// A project is a few hundred bytes, a few kilobytes at most; anything far larger is a wrong
// pick (a video, a disk image) and is refused before it is read and decoded.
constexpr qint64 MaxProjectFileBytes = 1024 * 1024;

constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Windows1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString decodeWithoutMark(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    return decodeWithoutMark(bytes);
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A width in tenths as the classic whole-number line holds it: the nearest whole number within
// the classic range, and at least 1 for a width above zero, so that an older reader still
// draws the mark.
double legacyWholeValue(const DialParameter &parameter, double value)
{
    double whole = std::clamp(roundHalfEven(value), 0.0, parameter.maximum);
    if (whole == 0 && value > 0)
        whole = 1;
    return whole;
}

// A C-locale number, blanks around it allowed; none for anything else.
std::optional<double> parsedNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The classic lines hold whole numbers, even for the widths kept in tenths.
bool takesWholeNumbers(const DialParameter &parameter)
{
    return parameter.kind == DialParameterKind::Number
        && (parameter.legacy || parameter.decimals == 0);
}

// Digits with an optional sign and ASCII blanks around them, as QString::toInt takes them.
bool isWholeNumberText(const QString &text)
{
    auto blank = [](QChar c) { return c.unicode() < 0x80 && c.isSpace(); };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    auto begin = text.cbegin();
    auto end = text.cend();
    while (begin != end && blank(*begin))
        ++begin;
    while (begin != end && blank(*(end - 1)))
        --end;
    if (begin != end && (*begin == u'-' || *begin == u'+'))
        ++begin;
    return begin != end && std::all_of(begin, end, isDigit);
}

// The line that keeps the tenths of a classic width, if `parameter` is one.
const DialParameter *exactCompanionOf(const DialParameter &parameter)
{
    for (const DialParameter &p : dialParameters())
        if (p.exactCompanion && p.number == parameter.number)
            return &p;
    return nullptr;
}

} // namespace

const std::vector<const DialParameter *> &projectFileOrder()
{
    static const auto order = [] {
        const char *names[LegacyParameterCount] = {
            "edAngleLength",      "edAngleStart",     "edDividersCount", "edGridCount",
            "edLabelRadius",      "cbLabels",         "edFontName",      "edGridRadius",
            "edGridLength",       "edGridWidth",      "edDividerWidth",  "edLabelsSize",
            "cbAutorotateLabels", "cbLabelMaxNumber", "cbHideLast",      "cbHideFirst"};
        std::vector<const DialParameter *> result;
        for (const char *name : names)
            result.push_back(&dialParameter(name));
        for (const DialParameter &p : dialParameters())
            if (!p.legacy)
                result.push_back(&p);
        return result;
    }();
    return order;
}

QByteArray encodeProjectText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    if (isAscii(text))
        return text.toLatin1();
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList decodeProjectText(const QByteArray &bytes)
{
    const QString text = decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

ProjectLine splitProjectLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {QString(), QString()};
    return {line.left(eq), line.mid(eq + 1)};
}

QString projectValueText(const DialParameter &parameter, const DialDesign &design)
{
    switch (parameter.kind) {
    case DialParameterKind::Number:
        if (parameter.legacy)
            return roundedIntegerText(legacyWholeValue(parameter, design.*parameter.number));
        return decimalText(design.*parameter.number, parameter.decimals);
    case DialParameterKind::Decimal:
        return decimalText(design.*parameter.number, parameter.decimals);
    case DialParameterKind::OptionalDecimal: {
        const std::optional<double> &value = design.*parameter.optionalNumber;
        return value ? decimalText(*value, parameter.decimals) : QString();
    }
    case DialParameterKind::Check:
        return design.*parameter.check ? QStringLiteral("true") : QStringLiteral("false");
    case DialParameterKind::Choice: {
        const int index = design.*parameter.choice;
        const bool known = index >= 0 && index < int(parameter.choices.size());
        return QString::fromLatin1(parameter.choices[known ? index : 0].value);
    }
    case DialParameterKind::Colour:
        return formatColour(design.*parameter.colour);
    case DialParameterKind::OptionalColour: {
        const std::optional<TAlphaColor> &colour = design.*parameter.optionalColour;
        return colour ? formatColour(*colour) : QString();
    }
    case DialParameterKind::FontName:
    case DialParameterKind::Text:
    case DialParameterKind::TextList:
    case DialParameterKind::BandList:
    case DialParameterKind::NumberList:
        return design.*parameter.text;
    }
    return QStringLiteral("unknown");
}

void setProjectValue(const DialParameter &parameter, DialDesign &design, const QString &text)
{
    static const DialDesign start;
    switch (parameter.kind) {
    case DialParameterKind::Number:
        if (parameter.legacy) {
            bool ok = false;
            const int value = text.toInt(&ok);
            design.*parameter.number = clampParameterValue(parameter, ok ? value : 0);
            break;
        }
        Q_FALLTHROUGH();
    case DialParameterKind::Decimal: {
        const std::optional<double> value = parsedNumber(text);
        design.*parameter.number = value ? clampParameterValue(parameter, *value)
                                         : start.*parameter.number;
        break;
    }
    case DialParameterKind::OptionalDecimal: {
        const std::optional<double> value = parsedNumber(text);
        design.*parameter.optionalNumber = value
            ? std::optional<double>(clampParameterValue(parameter, *value))
            : start.*parameter.optionalNumber;
        break;
    }
    case DialParameterKind::Check:
        design.*parameter.check = text.toLower() == QLatin1String("true");
        break;
    case DialParameterKind::Choice: {
        const int index = parameter.choiceIndex(text.trimmed().toLower());
        design.*parameter.choice = index >= 0 ? index : start.*parameter.choice;
        break;
    }
    case DialParameterKind::Colour: {
        const std::optional<TAlphaColor> colour = parseColour(text.trimmed());
        design.*parameter.colour = colour ? *colour : start.*parameter.colour;
        break;
    }
    case DialParameterKind::OptionalColour:
        design.*parameter.optionalColour = parseColour(text.trimmed());
        break;
    case DialParameterKind::FontName:
    case DialParameterKind::TextList:
    case DialParameterKind::BandList:
    case DialParameterKind::NumberList:
        design.*parameter.text = text;
        break;
    case DialParameterKind::Text:
        design.*parameter.text = parameter.maxLength > 0 ? text.left(parameter.maxLength) : text;
        break;
    }
}

bool checkProjectValue(const DialParameter &parameter, const QString &value, QString *error,
                       const QString &keyPrefix)
{
    auto refuse = [&](const QString &what, const QString &hint = QString()) {
        if (error)
            *error = QStringLiteral("%1: %2: %3").arg(keyPrefix + parameter.name(), what, value)
                + hint;
        return false;
    };
    switch (parameter.kind) {
    case DialParameterKind::Number:
        if (takesWholeNumbers(parameter)) {
            if (!isWholeNumberText(value)) {
                const DialParameter *exact = exactCompanionOf(parameter);
                if (exact && parsedNumber(value))
                    return refuse(QStringLiteral("not a whole number"),
                                  QStringLiteral(" (for tenths use %1=%2)")
                                      .arg(keyPrefix + exact->name(), value.trimmed()));
                return refuse(QStringLiteral("not a whole number"));
            }
            // More digits than the reader takes would read as 0 (classic) or the start value.
            bool ok = true;
            if (parameter.legacy)
                value.toInt(&ok);
            else
                ok = parsedNumber(value).has_value();
            return ok ? true : refuse(QStringLiteral("too large a number"));
        }
        Q_FALLTHROUGH();
    case DialParameterKind::Decimal: {
        const std::optional<double> number = parsedNumber(value);
        // What rounds to 0 at the places the parameter keeps is 0 too.
        if (number && parameter.nonZero
            && std::abs(*number) < 0.5 * std::pow(10.0, -parameter.decimals))
            return refuse(QStringLiteral("not a number other than 0"));
        return number ? true : refuse(QStringLiteral("not a number"));
    }
    case DialParameterKind::OptionalDecimal:
        return value.trimmed().isEmpty() || parsedNumber(value)
            ? true
            : refuse(QStringLiteral("not a number or nothing"));
    case DialParameterKind::Check:
        return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
            ? true
            : refuse(QStringLiteral("not one of ") + parameter.rangeText());
    case DialParameterKind::Choice:
        return parameter.choiceIndex(value.trimmed().toLower()) >= 0
            ? true
            : refuse(QStringLiteral("not one of ") + parameter.rangeText());
    case DialParameterKind::Colour:
        return parseColour(value.trimmed()) ? true : refuse(QStringLiteral("not a colour #RRGGBB"));
    case DialParameterKind::OptionalColour:
        return value.trimmed().isEmpty() || parseColour(value.trimmed())
            ? true
            : refuse(QStringLiteral("not a colour #RRGGBB or nothing"));
    case DialParameterKind::BandList: {
        // Every item must be a band; a file would skip the others silently.
        const QStringList items = value.split(u';', Qt::SkipEmptyParts);
        const bool allBands = std::all_of(items.cbegin(), items.cend(), [](const QString &i) {
            return i.trimmed().isEmpty() || parseBands(i).size() == 1;
        });
        return allBands ? true : refuse(QStringLiteral("not bands from,to,#RRGGBB;..."));
    }
    case DialParameterKind::NumberList: {
        bool ok = false;
        parseValueList(value, &ok);
        return ok ? true : refuse(QStringLiteral("not numbers that only rise or only fall"));
    }
    case DialParameterKind::FontName:
    case DialParameterKind::Text:
    case DialParameterKind::TextList:
        return true;
    }
    return refuse(QStringLiteral("not a value it takes"));
}

QString projectValueKind(const DialParameter &parameter)
{
    switch (parameter.kind) {
    case DialParameterKind::Number:
        return takesWholeNumbers(parameter) ? QStringLiteral("whole") : QStringLiteral("tenths");
    case DialParameterKind::Decimal:
        return QStringLiteral("decimal");
    case DialParameterKind::OptionalDecimal:
        return QStringLiteral("optional-decimal");
    case DialParameterKind::Check:
        return QStringLiteral("check");
    case DialParameterKind::Choice:
        return QStringLiteral("choice");
    case DialParameterKind::Text:
        return QStringLiteral("text");
    case DialParameterKind::TextList:
        return QStringLiteral("text-list");
    case DialParameterKind::FontName:
        return QStringLiteral("font");
    case DialParameterKind::Colour:
        return QStringLiteral("colour");
    case DialParameterKind::OptionalColour:
        return QStringLiteral("optional-colour");
    case DialParameterKind::BandList:
        return QStringLiteral("band-list");
    case DialParameterKind::NumberList:
        return QStringLiteral("number-list");
    }
    return QStringLiteral("unknown");
}

bool writesProjectLine(const DialParameter &parameter, const DialDesign &design)
{
    if (parameter.legacy)
        return true;
    if (parameter.exactCompanion) {
        const double value = design.*parameter.number;
        return value != roundHalfEven(value);
    }
    return !hasDefaultValue(parameter, design);
}

namespace {

void addLines(QStringList &lines, const DialDesign &design, bool dialWide, const QString &prefix)
{
    for (const DialParameter *p : projectFileOrder()) {
        if (p->dialScope != dialWide || !writesProjectLine(*p, design))
            continue;
        // A further ring names its font even when blank: it would start as ring 1's.
        const QString value = projectValueText(*p, design);
        if (!value.isEmpty() || !prefix.isEmpty())
            lines << prefix + p->name() + u'=' + value;
    }
}

// The ring count a line gives, 1 to 4; none for a value that is not a whole number.
std::optional<int> ringCountOf(const QString &value)
{
    bool ok = false;
    const int count = value.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return std::clamp(count, 1, MaxRings);
}

} // namespace

QStringList projectLines(const DialDesign &design)
{
    QStringList lines;
    addLines(lines, design, false, QString());
    addLines(lines, design, true, QString());
    if (ringCount(design) > 1)
        lines << QString::fromLatin1(RingCountKey) + u'=' + QString::number(ringCount(design));
    for (int i = 1; i < ringCount(design); ++i)
        addLines(lines, design.moreRings[size_t(i - 1)], false,
                 QStringLiteral("ring%1.").arg(i + 1));
    return lines;
}

RingKey splitRingKey(const QString &key)
{
    if (!key.startsWith(QLatin1String("ring")))
        return {1, key};
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return {1, key};
    bool ok = false;
    const int ring = QStringView(key).sliced(4, dot - 4).toInt(&ok);
    const bool digitsOnly = dot > 4
        && std::all_of(key.cbegin() + 4, key.cbegin() + dot,
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
    const bool held = ok && digitsOnly && ring >= 2 && ring <= MaxRings;
    return {held ? ring : 0, key.mid(dot + 1)};
}

const DialParameter *applyProjectLine(const QString &line, DialDesign &design)
{
    const ProjectLine entry = splitProjectLine(line);
    const DialParameter *p = findDialParameter(entry.name);
    if (p)
        setProjectValue(*p, design, entry.value);
    return p;
}

const DialParameter *applyProjectLine(const QString &line, DesignState &state)
{
    const DialParameter *p = applyProjectLine(line, state.design);
    if (p && p->kind == DialParameterKind::FontName)
        state.labelFont = labelFontAfter(state.design, state.labelFont);
    return p;
}

void applyProjectLines(const QStringList &lines, DialDesign &design)
{
    DesignState state{design, QString()};
    applyProjectLines(lines, state);
    design = state.design;
}

void applyProjectLines(const QStringList &lines, DesignState &state)
{
    resetNewerParameters(state.design);
    int count = 1;
    for (const QString &line : lines) {
        const ProjectLine entry = splitProjectLine(line);
        if (entry.name == QLatin1String(RingCountKey))
            count = ringCountOf(entry.value).value_or(count);
    }
    for (const QString &line : lines)
        applyProjectLine(line, state);
    setRingCount(state.design, count);
    for (const QString &line : lines) {
        const ProjectLine entry = splitProjectLine(line);
        const RingKey key = splitRingKey(entry.name);
        if (key.ring < 2 || key.ring > count || key.name == entry.name)
            continue;
        const DialParameter *p = findDialParameter(key.name);
        if (p && !p->dialScope)
            setProjectValue(*p, state.design.moreRings[size_t(key.ring - 2)], entry.value);
    }
}

namespace {

// What a setting names: the ring count, or a parameter of a ring (0 for none).
struct SettingTarget
{
    bool ringCount = false;
    int ring = 0;
    const DialParameter *parameter = nullptr;
};

bool findSetting(const QString &setting, SettingTarget *target, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const ProjectLine line = splitProjectLine(setting);
    if (line.name.isEmpty())
        return refuse(QStringLiteral("--set needs KEY=VALUE: %1").arg(setting));
    if (line.name == QLatin1String(RingCountKey)) {
        target->ringCount = true;
        bool ok = false;
        const int count = line.value.trimmed().toInt(&ok);
        if (!ok || count < 1 || count > MaxRings)
            return refuse(QStringLiteral("%1: not a ring count from 1 to %2: %3")
                              .arg(line.name)
                              .arg(MaxRings)
                              .arg(line.value));
        return true;
    }
    const RingKey key = splitRingKey(line.name);
    const DialParameter *p = findDialParameter(key.name);
    const bool prefixed = key.name != line.name;
    if (key.ring == 0 || !p || (prefixed && p->dialScope))
        return refuse(QStringLiteral("unknown key %1").arg(line.name));
    target->ring = key.ring;
    target->parameter = p;
    QString problem;
    if (!checkProjectValue(*p, line.value, &problem,
                           prefixed ? QStringLiteral("ring%1.").arg(key.ring) : QString()))
        return refuse(problem);
    return true;
}

} // namespace

bool checkSetting(const QString &setting, QString *error)
{
    SettingTarget target;
    return findSetting(setting, &target, error);
}

bool applySetting(const QString &setting, DesignState &state, QString *error)
{
    const ProjectLine line = splitProjectLine(setting);
    SettingTarget target;
    if (!findSetting(setting, &target, error))
        return false;
    if (target.ringCount) {
        setRingCount(state.design, line.value.trimmed().toInt());
        return true;
    }
    if (target.ring > ringCount(state.design)) {
        if (error)
            *error = QStringLiteral("%1: the design has no ring %2; add rings with %3=%2")
                         .arg(line.name)
                         .arg(target.ring)
                         .arg(QLatin1String(RingCountKey));
        return false;
    }
    if (target.ring == 1)
        applyProjectLine(setting, state);
    else
        setProjectValue(*target.parameter, state.design.moreRings[size_t(target.ring - 2)],
                        line.value);
    return true;
}

bool readProjectFile(const QString &path, QStringList *lines, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Can not load the project \"%1\": %2").arg(path, reason);
        return false;
    };
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("it is a folder."));
    // A named pipe or a device would block the read or never end.
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("it is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QString tooLarge = QStringLiteral("the file is too large to be a project.");
    if (file.size() > MaxProjectFileBytes)
        return fail(tooLarge);
    // Read up to the limit and one byte more, in case the file grew since it was measured.
    const QByteArray bytes = file.read(MaxProjectFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > MaxProjectFileBytes)
        return fail(tooLarge);
    QStringList decoded = decodeProjectText(bytes);
    // A picture or a document picked by mistake: nothing in it is a design.
    const bool anyParameter = std::any_of(decoded.cbegin(), decoded.cend(), [](const QString &l) {
        return findDialParameter(splitRingKey(splitProjectLine(l).name).name) != nullptr;
    });
    if (!anyParameter) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a Quorvel project.").arg(path);
        return false;
    }
    *lines = std::move(decoded);
    return true;
}
