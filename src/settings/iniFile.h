#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The settings file's reader and writer. Section and key names match without regard to
// letter case, and sections and keys stay in the order in which they were first written.
// The file on disk is the only state: every read parses it anew and every write rewrites it
// whole through QSaveFile, so a write reaches the disk at once and a crash leaves either the
// old file or the new one, never half of one.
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
    bool fail(const QString &reason);

    QString FfileName;
    QString FerrorString;
};
