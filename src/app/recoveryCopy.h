#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A copy of a design with unsaved changes, kept so that a crash does not lose them. It is a
// project file with a few lines of its own before the project's: the process that wrote it,
// the project file the design belongs to (none for an untitled design) and when the design
// last changed. Copies lie in the folder "recovery" beside the settings, named after the process
// that keeps them: "<pid>-<n>.kvorn".
struct RecoveryCopy
{
    QString path;        // the copy itself
    qint64 pid = 0;      // the process that wrote it
    QString stamp;       // that process's stamp (processStamp.h)
    QString projectFile; // the file the design belongs to; empty for an untitled one
    QDateTime changed;   // when the design last changed
    QStringList lines;   // the project's lines

    // The name the design goes by: its file's, or "Untitled".
    QString designName() const;
};

// Where copies are kept; made when missing with `create`.
QString recoveryFolder(bool create);
// The name of the `n`th copy process `pid` keeps (from 1).
QString recoveryFileName(qint64 pid, int n);

QByteArray encodeRecoveryCopy(const RecoveryCopy &copy);
// Reads a copy; false when the file cannot be read or holds no copy.
bool readRecoveryCopy(const QString &path, RecoveryCopy *copy);

// The copies in `folder` whose process has ended without removing them, newest first.
QList<RecoveryCopy> orphanedRecoveryCopies(const QString &folder);
