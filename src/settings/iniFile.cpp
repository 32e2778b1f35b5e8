#include "iniFile.h"

#include "saveFile.h"

#include <QFile>

#include <algorithm>

namespace {

// A settings file is a few hundred bytes; reading stops here so that a huge stray file
// cannot stall start-up.
constexpr qint64 MaxReadBytes = 1 << 20;

struct Section
{
    QString name;
    TIniFile::Entries entries;
};
using Document = QList<Section>;

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

Section *findSection(Document &document, const QString &name)
{
    for (Section &section : document) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const QString *findValue(const Document &document, const QString &section, const QString &key)
{
    for (const Section &s : document) {
        if (!sameName(s.name, section))
            continue;
        for (const auto &entry : s.entries) {
            if (sameName(entry.first, key))
                return &entry.second;
        }
        return nullptr;
    }
    return nullptr;
}

Document parse(const QByteArray &bytes)
{
    Document document;
    Section *current = nullptr;
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        QString line = rawLine.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(document, name);
            if (!current) {
                document.append(Section{name, {}});
                current = &document.last();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!current || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const bool repeated = std::any_of(
            current->entries.cbegin(), current->entries.cend(),
            [&](const auto &entry) { return sameName(entry.first, key); });
        if (!repeated)
            current->entries.append({key, line.mid(equals + 1).trimmed()});
    }
    return document;
}

QByteArray format(const Document &document)
{
    QString text;
    for (const Section &section : document) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const auto &entry : section.entries)
            text += entry.first + QLatin1Char('=') + entry.second + QLatin1Char('\n');
    }
    return text.toUtf8();
}

Document readDocument(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.read(MaxReadBytes));
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A name is written only if reading the file back finds it under the same name.
bool isWritableName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !hasLineBreak(name);
}

bool isWritableKey(const QString &key)
{
    return isWritableName(key) && !key.contains(QLatin1Char('='))
        && !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'))
        && !key.startsWith(QLatin1Char('#'));
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : FfileName(fileName)
{}

bool TIniFile::keyExists(const QString &section, const QString &key) const
{
    return findValue(readDocument(FfileName), section, key) != nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key,
                             const QString &defValue) const
{
    const Document document = readDocument(FfileName);
    const QString *value = findValue(document, section, key);
    return value ? *value : defValue;
}

int TIniFile::readInteger(const QString &section, const QString &key, int defValue) const
{
    bool ok = false;
    const int value = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defValue;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool defValue) const
{
    return readInteger(section, key, defValue ? 1 : 0) != 0;
}

bool TIniFile::writeStrings(const QString &section, const Entries &entries)
{
    if (!isWritableName(section))
        return fail(QStringLiteral("invalid section name \"%1\"").arg(section));
    for (const auto &entry : entries) {
        if (!isWritableKey(entry.first))
            return fail(QStringLiteral("invalid key name \"%1\"").arg(entry.first));
        if (hasLineBreak(entry.second))
            return fail(QStringLiteral("the value of \"%1\" holds a line break").arg(entry.first));
    }

    // A write rewrites the whole file: never from a partial or failed read of it.
    Document document;
    if (QFile::exists(FfileName)) {
        QFile existing(FfileName);
        if (!existing.open(QIODevice::ReadOnly))
            return fail(existing.errorString());
        const QByteArray bytes = existing.read(MaxReadBytes + 1);
        if (existing.error() != QFileDevice::NoError)
            return fail(existing.errorString());
        if (bytes.size() > MaxReadBytes)
            return fail(QStringLiteral("the file is too large to be a settings file"));
        document = parse(bytes);
    }
    Section *target = findSection(document, section);
    if (!target) {
        document.append(Section{section, {}});
        target = &document.last();
    }
    for (const auto &entry : entries) {
        auto existing = std::find_if(target->entries.begin(), target->entries.end(),
                                     [&](const auto &e) { return sameName(e.first, entry.first); });
        if (existing != target->entries.end())
            existing->second = entry.second;
        else
            target->entries.append(entry);
    }

    QString reason;
    if (!writeFileAtomically(FfileName, format(document), &reason))
        return fail(reason);
    FerrorString.clear();
    return true;
}

bool TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(section, {{key, value}});
}

bool TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeInteger(section, key, value ? 1 : 0);
}

bool TIniFile::fail(const QString &reason)
{
    FerrorString = QStringLiteral("Can not write options file: %1, %2").arg(FfileName, reason);
    return false;
}
