#include "projectFile.h"

#include "rounding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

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

} // namespace

const std::array<const DialParameter *, DialParameterCount> &projectFileOrder()
{
    static const auto order = [] {
        const char *names[DialParameterCount] = {
            "edAngleLength",      "edAngleStart",     "edDividersCount", "edGridCount",
            "edLabelRadius",      "cbLabels",         "edFontName",      "edGridRadius",
            "edGridLength",       "edGridWidth",      "edDividerWidth",  "edLabelsSize",
            "cbAutorotateLabels", "cbLabelMaxNumber", "cbHideLast",      "cbHideFirst"};
        std::array<const DialParameter *, DialParameterCount> result{};
        for (int i = 0; i < DialParameterCount; ++i)
            result[i] = findDialParameter(QString::fromLatin1(names[i]));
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
        return roundedIntegerText(design.*parameter.number);
    case DialParameterKind::Check:
        return design.*parameter.check ? QStringLiteral("true") : QStringLiteral("false");
    case DialParameterKind::FontName:
        return design.*parameter.text;
    }
    return QStringLiteral("unknown");
}

void setProjectValue(const DialParameter &parameter, DialDesign &design, const QString &text)
{
    switch (parameter.kind) {
    case DialParameterKind::Number: {
        bool ok = false;
        const int value = text.toInt(&ok);
        design.*parameter.number = clampParameterValue(parameter, ok ? value : 0);
        break;
    }
    case DialParameterKind::Check:
        design.*parameter.check = text.toLower() == QLatin1String("true");
        break;
    case DialParameterKind::FontName:
        design.*parameter.text = text;
        break;
    }
}

QStringList projectLines(const DialDesign &design)
{
    QStringList lines;
    for (const DialParameter *p : projectFileOrder()) {
        const QString value = projectValueText(*p, design);
        if (!value.isEmpty())
            lines << p->name() + u'=' + value;
    }
    return lines;
}

const DialParameter *applyProjectLine(const QString &line, DialDesign &design)
{
    const ProjectLine entry = splitProjectLine(line);
    const DialParameter *p = findDialParameter(entry.name);
    if (p)
        setProjectValue(*p, design, entry.value);
    return p;
}

void applyProjectLines(const QStringList &lines, DialDesign &design)
{
    for (const QString &line : lines)
        applyProjectLine(line, design);
}

void applyProjectLines(const QStringList &lines, DesignState &state)
{
    for (const QString &line : lines) {
        const DialParameter *p = applyProjectLine(line, state.design);
        if (p && p->kind == DialParameterKind::FontName)
            state.labelFont = labelFontAfter(state.design, state.labelFont);
    }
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
        return findDialParameter(splitProjectLine(l).name) != nullptr;
    });
    if (!anyParameter) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a Quorvel project.").arg(path);
        return false;
    }
    *lines = std::move(decoded);
    return true;
}
