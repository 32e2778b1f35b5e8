/*
 * Reads and writes dial projects as lines of KEY=VALUE text, and applies single settings a user
 * types. Writing walks projectFileOrder() for the dial and for each item list, keeping legacy
 * values and values that differ from defaults, then encodes the lines with CR LF endings as plain
 * ASCII or as UTF-8 with a mark. Reading chooses the decoder from a byte-order mark, or tries
 * UTF-8 and falls back to Windows-1252, then applies lines in two passes: unprefixed keys first,
 * then each list's count and its prefixed items. unreadProjectLines() parses the lines again
 * without a design, to report lines that were refused or taken in part, and readSmallFile() caps
 * the size of every file read.
 */
#include "projectFile.h"

#include "designCheck.h"
#include "dialScene.h"
#include "faceLogo.h"
#include "rounding.h"
#include "scaleFormat.h"
#include "scaleLaw.h"
#include "shownValue.h"
#include "trimming.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// A project is a few hundred bytes, a few kilobytes at most, and its logos' images some
// hundred kilobytes each; anything far larger is a wrong pick (a video, a disk image) and is
// refused before it is read and decoded.
constexpr qint64 MaxProjectFileBytes = 8 * 1024 * 1024;

// Characters for the bytes 0x80 through 0x9F, indexed by the byte minus 0x80; every other byte is
// read as the code point equal to its own value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Produces exactly one QChar per byte, so any byte sequence decodes and the text is as long as the
// input.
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

// If any UTF-8 sequence in the file is invalid, the whole file is read as Windows-1252, so the
// text never mixes the two encodings or holds replacement characters.
QString decodeWithoutMark(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

// A UTF-8 mark is dropped before decoding. A UTF-16 mark chooses the byte order and its two bytes
// are skipped. Text without a mark goes to decodeWithoutMark().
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

} // namespace

// The sixteen legacy names come first, in their fixed order, followed by every non-legacy
// parameter in dialParameters() order. The list is built once, on the first call, and each legacy
// name must be found by dialParameter().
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

// Every line ends in CR LF, the last one included. Text that is all ASCII is written as single
// bytes. Any other text becomes UTF-8 with the three-byte mark that decode() looks for on reading;
// a font name with one accented letter is enough for this.
QByteArray encodeProjectText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    if (isAscii(text))
        return text.toLatin1();
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// CR, LF and CR LF each count as one break. A last line without a break is kept, and a trailing
// break adds no empty line. For example "a\r\nb\n\nc" gives "a", "b", "" and "c".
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

// Splits at the first '=' only, so a value may itself contain '='. A line without '=' gives an
// empty name and value, which no parameter matches.
ProjectLine splitProjectLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {QString(), QString()};
    return {line.left(eq), line.mid(eq + 1)};
}

QString projectValueText(const DialParameter &parameter, const DialDesign &design, int index)
{
    return parameter.valueKind().format(parameter, parameter.get(design, index));
}

void setProjectValue(const DialParameter &parameter, DialDesign &design, const QString &text,
                     int index)
{
    setValueAt(design, {&parameter, index}, parameter.valueKind().read(parameter, text));
}

namespace {

// Every refusal of a value a user typed reads "key: what is wrong: value", the value shown as
// shownValue() shows it, so that none can flood or split the one-line message.
QString valueRefusal(const QString &key, const QString &problem, const QString &value)
{
    return QStringLiteral("%1: %2: %3").arg(key, problem, shownValue(value));
}

} // namespace

// The kind states what is wrong with the text. A value it accepts but would shorten, as reported
// by kind.loss, is refused too, and the kind's hint follows the message.
bool checkProjectValue(const DialKey &key, const QString &value, QString *error)
{
    QString hint;
    const ValueKind &kind = key.parameter->valueKind();
    QString problem = kind.problem(*key.parameter, key.index, value, &hint);
    // A file's value beyond a limit is cut with a warning; a user typing one is told now.
    if (problem.isEmpty() && kind.loss)
        problem = kind.loss(*key.parameter, value).refusal;
    if (problem.isEmpty())
        return true;
    if (error)
        *error = valueRefusal(dialKeyText(key), problem, value) + hint;
    return false;
}

QString projectValueKind(const DialParameter &parameter)
{
    return QString::fromLatin1(parameter.valueKind().name);
}

// Legacy parameters always get a line. An exact companion gets one only when its value differs
// from its roundHalfEven() rounding. Any other parameter gets one only when it is not at its
// default.
bool writesProjectLine(const DialParameter &parameter, const DialDesign &design, int index)
{
    if (parameter.legacy)
        return true;
    if (parameter.exactCompanion) {
        const double value = parameter.numberIn(design, index);
        return value != roundHalfEven(value);
    }
    return !hasDefaultValue(parameter, design, index);
}

namespace {

// The lines of one item (or of the dial's own values), each key as dialKeyText() writes it.
void addLines(QStringList &lines, const DialDesign &design, ItemType type, int index)
{
    for (const DialParameter *p : projectFileOrder()) {
        if (p->item != type || !writesProjectLine(*p, design, index))
            continue;
        const DialKey key{p, index};
        const QString name = dialKeyText(key);
        // A prefixed item names even an empty value: it would start as the first item's.
        const QString value = projectValueText(*p, design, index);
        if (!value.isEmpty() || name != p->name())
            lines << name + u'=' + value;
    }
}

// The item count a line gives, within the list's range; none for a value that is not a whole
// number.
std::optional<int> itemCountOf(const ItemList &list, const QString &value)
{
    // Surrounding blanks are ignored and the count is clamped to the list's range. With minCount 1
    // and maxCount 8, " 12 " gives 8, while "3.5" or "x" gives no count.
    bool ok = false;
    const int count = value.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return std::clamp(count, list.minCount, list.maxCount);
}

const ItemList *listCountedBy(const QString &key)
{
    for (const ItemList &list : itemLists())
        if (key == QLatin1String(list.countKey))
            return &list;
    return nullptr;
}

} // namespace

// Lines come in this order: each list's first item when it is written without a prefix, then the
// dial's own values, then each list's count line (only when above minCount) followed by that
// list's items. A list whose first item is plain starts its prefixed items at index 1.
QStringList projectLines(const DialDesign &design)
{
    QStringList lines;
    for (const ItemList &list : itemLists())
        if (list.firstPlain)
            addLines(lines, design, list.type, 0);
    addLines(lines, design, ItemType::Dial, 0);
    for (const ItemList &list : itemLists()) {
        const int count = list.count(design);
        if (count > list.minCount)
            lines << QString::fromLatin1(list.countKey) + u'=' + QString::number(count);
        for (int i = list.firstPlain ? 1 : 0; i < count; ++i)
            addLines(lines, design, list.type, i);
    }
    return lines;
}

// When the first ring names no font but the label font differs from a new design's, a copy of the
// design is written with the label font as the first ring's font name. The state itself is left
// unchanged.
QStringList projectLines(const DesignState &state)
{
    const RingDesign &first = state.design.rings.front();
    const QString blankBoxFont = initialDesignState(DialDesign()).labelFont;
    if (!trimControlAndBlanks(first.fontName).isEmpty() || state.labelFont == blankBoxFont)
        return projectLines(state.design);
    DialDesign named = state.design;
    named.rings.front().fontName = state.labelFont;
    return projectLines(named);
}

// A name no parameter has is ignored and yields null. A known one is set at index 0.
const DialParameter *applyProjectLine(const QString &line, DialDesign &design)
{
    const ProjectLine entry = splitProjectLine(line);
    const DialParameter *p = findDialParameter(entry.name);
    if (p)
        setProjectValue(*p, design, entry.value);
    return p;
}

// After a font line, the label font is worked out again from the first ring and the label font
// before.
const DialParameter *applyProjectLine(const QString &line, DesignState &state)
{
    const DialParameter *p = applyProjectLine(line, state.design);
    if (p && p->kind == ValueKindId::Font)
        state.labelFont = labelFontAfter(state.design.rings.front(), state.labelFont);
    return p;
}

// Runs the DesignState version with an empty label font and keeps only the resulting design.
void applyProjectLines(const QStringList &lines, DialDesign &design)
{
    DesignState state{design, QString()};
    applyProjectLines(lines, state);
    design = state.design;
}

// resetNewerParameters() runs before any line, so lines in the file override what it sets. For
// each list, the count is then set before the prefixed values, which means an index past the final
// count is skipped and never grows the list.
void applyProjectLines(const QStringList &lines, DesignState &state)
{
    resetNewerParameters(state.design);
    for (const QString &line : lines)
        applyProjectLine(line, state);
    for (const ItemList &list : itemLists()) {
        int count = list.count(state.design);
        for (const QString &line : lines) {
            const ProjectLine entry = splitProjectLine(line);
            if (entry.name == QLatin1String(list.countKey))
                count = itemCountOf(list, entry.value).value_or(count);
        }
        list.setCount(state.design, count);
        for (const QString &line : lines) {
            const ProjectLine entry = splitProjectLine(line);
            const ParsedKey key = parseDialKey(entry.name);
            // Unprefixed lines were already applied in the first pass. This pass takes only this
            // list's prefixed keys whose index lies within the count.
            if (key.list != &list || !key.prefixed || !key.parameter || key.index < 0
                || key.index >= count)
                continue;
            setProjectValue(*key.parameter, state.design, entry.value, key.index);
        }
    }
}

namespace {

// The items of each list a file holds, as applyProjectLines() reads them.
std::vector<int> itemCountsOf(const QStringList &lines)
{
    // Each list starts from minCount rather than from a design's count, because there is no design
    // here.
    std::vector<int> counts;
    for (const ItemList &list : itemLists()) {
        int count = list.minCount;
        for (const QString &line : lines) {
            const ProjectLine entry = splitProjectLine(line);
            if (entry.name == QLatin1String(list.countKey))
                count = itemCountOf(list, entry.value).value_or(count);
        }
        counts.push_back(count);
    }
    return counts;
}

// Whether a design takes the line; one it takes in part sets *cut to what it leaves out.
bool lineUnderstood(const QString &line, const std::vector<int> &counts, QString *cut)
{
    if (!line.contains(u'='))
        return false;
    const ProjectLine entry = splitProjectLine(line);
    // A count line is understood only when it is a whole number inside the list's range. On
    // reading, an out-of-range count is clamped, but it is still reported here.
    if (const ItemList *list = listCountedBy(entry.name)) {
        bool ok = false;
        const int count = entry.value.trimmed().toInt(&ok);
        return ok && count >= list->minCount && count <= list->maxCount;
    }
    const ParsedKey key = parseDialKey(entry.name);
    if (!key.parameter || key.index < 0)
        return false;
    if (key.prefixed) {
        // The list's position in itemLists() indexes counts, which itemCountsOf() filled in that
        // same order.
        const auto list = size_t(key.list - itemLists().data());
        if (key.index >= counts.at(list))
            return false;
    }
    const ValueKind &kind = key.parameter->valueKind();
    QString hint;
    // The hint is discarded: a line counts as not understood whatever the reason.
    if (!kind.problem(*key.parameter, key.index, entry.value, &hint).isEmpty())
        return false;
    // A non-empty note from kind.loss marks the line as taken in part.
    if (kind.loss)
        *cut = kind.loss(*key.parameter, entry.value).note;
    return true;
}

// A line as a message names it: a long value, such as a logo's image, is cut, and control
// characters are shown as escapes.
QString shownLine(const QString &text)
{
    constexpr qsizetype Most = 40;
    return shownValue(text, Most);
}

} // namespace

// Line numbers start at 1 and count blank lines, which are skipped themselves. An entry with an
// empty cut was not understood; an entry with a cut was taken in part.
QList<UnreadLine> unreadProjectLines(const QStringList &lines)
{
    const std::vector<int> counts = itemCountsOf(lines);
    QList<UnreadLine> unread;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        QString cut;
        if (!lineUnderstood(line, counts, &cut))
            unread.append({int(i + 1), line, QString()});
        else if (!cut.isEmpty())
            unread.append({int(i + 1), line, cut});
    }
    return unread;
}

QString unreadLinesText(const QList<UnreadLine> &unread, int most)
{
    QList<UnreadLine> notUnderstood;
    QList<UnreadLine> inPart;
    for (const UnreadLine &line : unread)
        (line.cut.isEmpty() ? notUnderstood : inPart).append(line);
    QStringList parts;
    auto add = [&](const QList<UnreadLine> &lines, const char *one, const char *many) {
        if (lines.isEmpty())
            return;
        QStringList named;
        for (qsizetype i = 0; i < lines.size() && i < most; ++i) {
            const UnreadLine &line = lines.at(i);
            // A line taken in part is named by its key: its value may be long or hold the
            // very characters that were dropped.
            named
                << (line.cut.isEmpty()
                        ? QStringLiteral("%1 (line %2)").arg(shownLine(line.text)).arg(line.number)
                        : QStringLiteral("%1 (line %2): %3")
                              .arg(shownLine(splitProjectLine(line.text).name))
                              .arg(line.number)
                              .arg(line.cut));
        }
        if (lines.size() > most)
            named << QString(QChar(0x2026));
        const QString count = lines.size() == 1 ? QString::fromLatin1(one)
                                                : QString::fromLatin1(many).arg(lines.size());
        parts << count + QStringLiteral(": ") + named.join(QStringLiteral(", "));
    };
    add(notUnderstood, "1 line not understood", "%1 lines not understood");
    add(inPart, "1 line taken in part", "%1 lines taken in part");
    return parts.join(QStringLiteral("; "));
}

namespace {

// What a setting names: an item count, or one value.
struct SettingTarget
{
    const ItemList *countOf = nullptr;
    DialKey key;
    bool prefixed = false;
    bool logoFile = false; // the key's value is a file whose bytes the logo takes
};

// "logo2.edLogoFile" names no value of its own: it reads a file into logo 2's image.
constexpr auto LogoFileName = ".edLogoFile";

// A count setting gets its range checked but fills no key. A logo-file setting only needs a
// non-empty value here, because the file is read later. Any other key must exist and its value
// must pass checkProjectValue(). countOf is set before the range check, so it is filled even when
// the count is refused.
bool findSetting(const QString &setting, SettingTarget *target, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const ProjectLine line = splitProjectLine(setting);
    if (line.name.isEmpty())
        return refuse(QStringLiteral("--set needs KEY=VALUE: %1").arg(shownValue(setting)));
    if (const ItemList *list = listCountedBy(line.name)) {
        target->countOf = list;
        bool ok = false;
        const int count = line.value.trimmed().toInt(&ok);
        if (!ok || count < list->minCount || count > list->maxCount)
            return refuse(QStringLiteral("%1: not a %2 count from %3 to %4: %5")
                              .arg(line.name, QLatin1String(list->prefix))
                              .arg(list->minCount)
                              .arg(list->maxCount)
                              .arg(shownValue(line.value)));
        return true;
    }
    // "logo2.edLogoFile=a.png", for example, targets logo2.edLogoData. It is accepted only when
    // that key parses as a logo's parameter.
    if (line.name.endsWith(QLatin1String(LogoFileName))) {
        const QString data = line.name.chopped(qsizetype(qstrlen(LogoFileName)))
            + QStringLiteral(".edLogoData");
        const ParsedKey key = parseDialKey(data);
        if (!key.parameter || key.index < 0 || key.parameter->item != ItemType::Logo)
            return refuse(QStringLiteral("unknown key %1").arg(shownValue(line.name)));
        target->key = {key.parameter, key.index};
        target->prefixed = true;
        target->logoFile = true;
        if (line.value.isEmpty())
            return refuse(QStringLiteral("%1: no file named").arg(line.name));
        return true;
    }
    const ParsedKey key = parseDialKey(line.name);
    if (key.index < 0 || !key.parameter)
        return refuse(QStringLiteral("unknown key %1").arg(shownValue(line.name)));
    target->key = {key.parameter, key.index};
    target->prefixed = key.prefixed;
    return checkProjectValue(target->key, line.value, error);
}

} // namespace

bool checkSetting(const QString &setting, QString *error)
{
    SettingTarget target;
    return findSetting(setting, &target, error);
}

// findSetting() validates the setting first. A key for an item the design lacks is then refused
// with a hint naming the count key. *unreadable is set only when a logo file fails to read, which
// lets a caller tell a file error apart from a key error.
bool applySetting(const QString &setting, DesignState &state, QString *error, bool *unreadable)
{
    const ProjectLine line = splitProjectLine(setting);
    SettingTarget target;
    if (unreadable)
        *unreadable = false;
    if (!findSetting(setting, &target, error))
        return false;
    if (target.countOf) {
        // toInt() cannot fail here, because findSetting() already parsed this value and checked
        // its range.
        target.countOf->setCount(state.design, line.value.trimmed().toInt());
        return true;
    }
    if (!holdsItem(state.design, target.key)) {
        const ItemList &list = itemList(target.key.parameter->item);
        if (error)
            *error = QStringLiteral("%1: the design has no %2 %3; add %2s with %4=%3")
                         .arg(line.name, QLatin1String(list.prefix))
                         .arg(target.key.index + 1)
                         .arg(QLatin1String(list.countKey));
        return false;
    }
    if (target.logoFile) {
        QByteArray bytes;
        if (!readLogoFile(line.value, &bytes, error)) {
            if (unreadable)
                *unreadable = true;
            return false;
        }
        setValueAt(state.design, target.key, logoData(bytes));
        return true;
    }
    // The change is made on a copy, so a value the design cannot hold leaves the state untouched.
    DesignState after = state;
    // Unprefixed keys go through applyProjectLine(), so a font line also updates the label font.
    if (!target.prefixed)
        applyProjectLine(setting, after);
    else
        setProjectValue(*target.key.parameter, after.design, line.value, target.key.index);
    // A file with such a value is drawn without it and warns; a user typing it is told now.
    const QString cannotHold = valueCannotHold(after.design, target.key);
    if (!cannotHold.isEmpty()) {
        if (error)
            *error = valueRefusal(line.name, cannotHold, line.value);
        return false;
    }
    state = std::move(after);
    return true;
}

namespace {

// Reads a whole regular file of at most `limit` bytes; on failure sets *reason.
bool readSmallFile(const QString &path, qint64 limit, const QString &tooLarge, QByteArray *bytes,
                   QString *reason)
{
    // Folders and other non-regular files are refused before opening. A path that does not exist
    // fails at open(), with the system's message.
    const QFileInfo info(path);
    if (info.isDir()) {
        *reason = QStringLiteral("it is a folder.");
        return false;
    }
    // A named pipe or a device would block the read or never end.
    if (info.exists() && !info.isFile()) {
        *reason = QStringLiteral("it is not a regular file.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    // Read up to the limit and one byte more, in case the file grew since it was measured.
    QByteArray read = file.size() > limit ? QByteArray() : file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    // The size is checked again after the read: a read longer than the limit means the file grew.
    if (file.size() > limit || read.size() > limit) {
        *reason = tooLarge;
        return false;
    }
    *bytes = std::move(read);
    return true;
}

} // namespace

// The bytes are kept only if LogoImage decodes them as a valid image. The caller receives the
// file's own bytes, not a re-encoded copy.
bool readLogoFile(const QString &path, QByteArray *bytes, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Can not read the logo \"%1\": %2").arg(path, reason);
        return false;
    };
    QByteArray read;
    QString reason;
    if (!readSmallFile(path, MaxLogoBytes, QStringLiteral("the image is larger than 512 KiB."),
                       &read, &reason))
        return fail(reason);
    const auto image = LogoImage::fromBytes(read);
    if (!image->valid())
        return fail(image->problem() + u'.');
    *bytes = std::move(read);
    return true;
}

// The file is accepted only if at least one line's name parses as a dial key. Other lines are
// still returned, for unreadProjectLines() to report.
bool readProjectFile(const QString &path, QStringList *lines, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!readSmallFile(path, MaxProjectFileBytes,
                       QStringLiteral("the file is too large to be a project."), &bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Can not load the project \"%1\": %2").arg(path, reason);
        return false;
    }
    QStringList decoded = decodeProjectText(bytes);
    // A picture or a document picked by mistake: nothing in it is a design.
    const bool anyParameter = std::any_of(decoded.cbegin(), decoded.cend(), [](const QString &l) {
        return parseDialKey(splitProjectLine(l).name).parameter != nullptr;
    });
    if (!anyParameter) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a Quorvel project.").arg(path);
        return false;
    }
    *lines = std::move(decoded);
    return true;
}
