#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The settings file's reader and writer. Section and key names match without regard to
// letter case, and sections and keys stay in the order in which they were first written.
// The file is read once into an index and looked up by hash; it is read again only when the
// file on disk changes. Every write reads the file as it is on disk now and rewrites it whole
// through QSaveFile, so a write reaches the disk at once, keeps what another instance wrote,
// and a crash leaves either the old file or the new one, never half of one.
//
// Whatever the file holds, reading never fails: lines outside a section, lines without "=",
// comments and undecodable bytes are skipped, a repeated section continues the first one, and
// a repeated key keeps its first value. A rewrite keeps only what was understood.
class TIniFile
{
public:
    using Entries = QList<QPair<QString, QString>>;

    // Does not touch the disk; a missing file reads as empty.
    explicit TIniFile(const QString &fileName);

    const QString &fileName() const { return FfileName; }

    bool keyExists(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defValue) const;
    // defValue unless the value is a decimal integer within int's range.
    int readInteger(const QString &section, const QString &key, int defValue) const;
    // Stored as an integer; any value other than 0 is true.
    bool readBool(const QString &section, const QString &key, bool defValue) const;

    // All entries land in one rewrite of the file. On failure the file stays as it was and
    // errorString() names the file and the reason.
    bool writeStrings(const QString &section, const Entries &entries);
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    // Why the last write failed; empty after a write that succeeded.
    const QString &errorString() const { return FerrorString; }

private:
    struct Section
    {
        QString name;
        Entries entries;
        QHash<QString, qsizetype> index; // case-folded key -> position in entries

        const QString *value(const QString &key) const;
        void set(const QString &key, const QString &value, bool replace);
    };
    struct Document
    {
        QList<Section> sections;
        QHash<QString, qsizetype> index; // case-folded name -> position in sections

        Section *find(const QString &name);
        const Section *find(const QString &name) const;
        Section &findOrAdd(const QString &name);
    };
    // Tells whether the file on disk is still the one read.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;

        friend bool operator==(const Stamp &a, const Stamp &b)
        {
            return a.exists == b.exists && a.size == b.size && a.modified == b.modified
                && a.changed == b.changed;
        }
    };

    static Document parse(const QByteArray &bytes);
    static QByteArray format(const Document &document);
    static Stamp stampOf(const QString &fileName);
    const Document &document() const;
    const QString *find(const QString &section, const QString &key) const;
    bool fail(const QString &reason);

    QString FfileName;
    QString FerrorString;
    mutable Document m_document;
    mutable Stamp m_stamp;
    mutable bool m_cached = false;
};
