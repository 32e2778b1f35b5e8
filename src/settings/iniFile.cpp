/*
 * Holds the settings file as a `Document` of sections, each keeping its entries in order plus a
 * hash from case-folded name to position. `document()` parses the file lazily and parses it again
 * whenever its `Stamp` (existence, size, modification and metadata times) differs. Every read goes
 * through `find` on that cached document. `writeStrings` validates names and values, parses the
 * file on disk again, merges the entries with replacement, and hands the formatted bytes to
 * `writeFileAtomically`. On success, the written document and a fresh stamp become the cache.
 */
#include "iniFile.h"

#include "saveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>

namespace {

// A settings file is a few hundred bytes; reading stops here so that a huge stray file
// cannot stall start-up.
constexpr qint64 MaxReadBytes = 1 << 20;

// Names match without regard to letter case: they are looked up by their case-folded form.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A name is written only if reading the file back finds it under the same name.
bool isWritableName(const QString &name)
{
    // Surrounding blanks are rejected because `parse` trims names, so `" x"` would read back as
    // `"x"`.
    return !name.isEmpty() && name == name.trimmed() && !hasLineBreak(name);
}

bool isWritableKey(const QString &key)
{
    // Rejects keys that `parse` would read otherwise: an `=` would end the key early, and a
    // leading `[`, `;` or `#` would make the line a section header or a comment.
    return isWritableName(key) && !key.contains(QLatin1Char('='))
        && !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'))
        && !key.startsWith(QLatin1Char('#'));
}

} // namespace

TIniFile::Section *TIniFile::Document::find(const QString &name)
{
    const auto it = index.constFind(nameKey(name));
    return it == index.constEnd() ? nullptr : &sections[*it];
}

const TIniFile::Section *TIniFile::Document::find(const QString &name) const
{
    const auto it = index.constFind(nameKey(name));
    return it == index.constEnd() ? nullptr : &sections[*it];
}

TIniFile::Section &TIniFile::Document::findOrAdd(const QString &name)
{
    if (Section *section = find(name))
        return *section;
    // The position is taken before the append, so it is the new section's index.
    index.insert(nameKey(name), sections.size());
    sections.append(Section{name, {}, {}});
    return sections.last();
}

const QString *TIniFile::Section::value(const QString &key) const
{
    const auto it = index.constFind(nameKey(key));
    return it == index.constEnd() ? nullptr : &entries[*it].second;
}

// A repeated key keeps its first value when reading, and is replaced when writing.
void TIniFile::Section::set(const QString &key, const QString &value, bool replace)
{
    const QString k = nameKey(key);
    const auto it = index.constFind(k);
    // While parsing, `replace` is false and the first value wins; a write passes true and
    // overwrites in place, so the key keeps its position.
    if (it != index.constEnd()) {
        if (replace)
            entries[*it].second = value;
        return;
    }
    index.insert(k, entries.size());
    entries.append({key, value});
}

TIniFile::Document TIniFile::parse(const QByteArray &bytes)
{
    Document document;
    Section *current = nullptr;
    const QString text = QString::fromUtf8(bytes);
    // Lines are split on `\n` only; the `\r` of CRLF endings is removed by the `trimmed()` below.
    for (QStringView rawLine : QStringTokenizer(text, u'\n')) {
        QStringView line = rawLine.trimmed();
        // A byte-order mark is dropped and the rest trimmed again, so a file starting with the
        // mark, a blank and `[A]` still opens section A.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated section continues the first one.
            current = &document.findOrAdd(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines before any section, lines with no `=` (index -1), and lines with an empty
        // key such as `=x` (index 0).
        if (!current || equals <= 0)
            continue;
        // The value is everything after the first `=`: `a=b=c` gives key `a`, value `b=c`.
        current->set(line.left(equals).trimmed().toString(),
                     line.mid(equals + 1).trimmed().toString(), false);
    }
    return document;
}

QByteArray TIniFile::format(const Document &document)
{
    QString text;
    for (const Section &section : document.sections) {
        // A blank line separates sections; none comes before the first.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const auto &entry : section.entries)
            text += entry.first + QLatin1Char('=') + entry.second + QLatin1Char('\n');
    }
    return text.toUtf8();
}

TIniFile::TIniFile(const QString &fileName)
    : FfileName(fileName)
{}

TIniFile::Stamp TIniFile::stampOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    return {info.exists(), info.size(), info.lastModified(), info.metadataChangeTime()};
}

const TIniFile::Document &TIniFile::document() const
{
    // Read once and kept; read again only when the file on disk is another one than the one
    // read (another instance of the program may have written it).
    const Stamp stamp = stampOf(FfileName);
    // Any change in size or either timestamp triggers a fresh parse, for example after another
    // process rewrote the file.
    if (!m_cached || !(stamp == m_stamp)) {
        m_document = Document();
        QFile file(FfileName);
        // If the file cannot be opened (a missing file, say), an empty document is cached under
        // that stamp.
        if (file.open(QIODevice::ReadOnly))
            m_document = parse(file.read(MaxReadBytes));
        m_stamp = stamp;
        m_cached = true;
    }
    return m_document;
}

const QString *TIniFile::find(const QString &section, const QString &key) const
{
    const Section *s = document().find(section);
    return s ? s->value(key) : nullptr;
}

bool TIniFile::keyExists(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key,
                             const QString &defValue) const
{
    const QString *value = find(section, key);
    return value ? *value : defValue;
}

int TIniFile::readInteger(const QString &section, const QString &key, int defValue) const
{
    bool ok = false;
    // `toInt` with base 10 fails on `""` or `12abc`, which then give `defValue`.
    const int value = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defValue;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool defValue) const
{
    // The default is passed as 1 or 0, so a missing or non-numeric value returns `defValue`, and
    // `2` or `-1` read as true.
    return readInteger(section, key, defValue ? 1 : 0) != 0;
}

bool TIniFile::writeStrings(const QString &section, const Entries &entries)
{
    // All validation happens before the disk is touched, so bad input never rewrites the file.
    if (!isWritableName(section))
        return fail(QStringLiteral("invalid section name \"%1\"").arg(section));
    for (const auto &entry : entries) {
        if (!isWritableKey(entry.first))
            return fail(QStringLiteral("invalid key name \"%1\"").arg(entry.first));
        if (hasLineBreak(entry.second))
            return fail(QStringLiteral("the value of \"%1\" holds a line break").arg(entry.first));
    }

    // A write rewrites the whole file: never from a partial or failed read of it, and always
    // from what is on disk now, so that what another instance wrote is kept.
    Document document;
    if (QFile::exists(FfileName)) {
        QFile existing(FfileName);
        if (!existing.open(QIODevice::ReadOnly))
            return fail(existing.errorString());
        // Reading one byte past the limit tells a file of exactly `MaxReadBytes` from a larger
        // one. Unlike `document()`, a larger file stops the write instead of being rewritten from
        // a truncated parse.
        const QByteArray bytes = existing.read(MaxReadBytes + 1);
        if (existing.error() != QFileDevice::NoError)
            return fail(existing.errorString());
        if (bytes.size() > MaxReadBytes)
            return fail(QStringLiteral("the file is too large to be a settings file"));
        document = parse(bytes);
    }
    // A new section goes at the end; an existing one keeps its place.
    Section &target = document.findOrAdd(section);
    for (const auto &entry : entries)
        target.set(entry.first, entry.second, true);

    QString reason;
    if (!writeFileAtomically(FfileName, format(document), &reason)) {
        // Clearing the cache makes the next read parse the disk again instead of trusting the
        // cached state.
        m_cached = false;
        return fail(reason);
    }
    // The stamp is taken after the write, so the next read reuses this document unless the file
    // changes again.
    m_document = std::move(document);
    m_stamp = stampOf(FfileName);
    m_cached = true;
    FerrorString.clear();
    return true;
}

bool TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // The single-entry case of `writeStrings`.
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
