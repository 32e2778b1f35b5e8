/*
 * Writes recovery copies, reads them back and finds the ones left behind by processes that have
 * ended. encodeRecoveryCopy() puts three "recovery-" lines ahead of the project's lines.
 * readRecoveryCopy() takes every line named with that prefix out again, so what is left is the
 * project. orphanedRecoveryCopies() reads each project-suffixed file in the folder and keeps those
 * whose process, judged by pid and stamp, is not running, newest first.
 */
#include "recoveryCopy.h"

#include "platforms.h"
#include "processStamp.h"
#include "projectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Their names are no parameter's, so a build that opens a copy as a project skips them.
const QString ProcessKey = QStringLiteral("recovery-process");
const QString FileKey = QStringLiteral("recovery-file");
const QString TimeKey = QStringLiteral("recovery-time");
// Lines are tested against this prefix before the exact keys, so a "recovery-" line with any other
// name is dropped instead of landing among the project's lines.
const QString Prefix = QStringLiteral("recovery-");

// A copy is small; anything far larger is no copy.
constexpr qint64 MaxCopyBytes = 1 << 20;

} // namespace

QString RecoveryCopy::designName() const
{
    return projectFile.isEmpty() ? QCoreApplication::translate("RecoveryCopy", "Untitled")
                                 : QFileInfo(projectFile).fileName();
}

QString recoveryFolder(bool create)
{
    const QString folder = getOptionsFolder(create) + QStringLiteral("recovery");
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QString recoveryFileName(qint64 pid, int n)
{
    // For example, process 4120's second copy is named "4120-2." followed by the project suffix.
    return QStringLiteral("%1-%2.%3").arg(pid).arg(n).arg(QLatin1String(ProjectFileSuffix));
}

QByteArray encodeRecoveryCopy(const RecoveryCopy &copy)
{
    QStringList lines{ProcessKey + u'=' + copy.stamp, FileKey + u'=' + copy.projectFile,
                      TimeKey + u'=' + copy.changed.toUTC().toString(Qt::ISODateWithMs)};
    return encodeProjectText(lines + copy.lines);
}

bool readRecoveryCopy(const QString &path, RecoveryCopy *copy)
{
    // Only names of the form digits-digits.kvorn are read, and the first number becomes the pid.
    static const QRegularExpression name(QStringLiteral("^(\\d+)-\\d+\\.kvorn$"));
    const QRegularExpressionMatch match = name.match(QFileInfo(path).fileName());
    if (!match.hasMatch())
        return false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Reading one byte past the limit tells a file of exactly the limit from a larger one without
    // loading all of it.
    const QByteArray bytes = file.read(MaxCopyBytes + 1);
    if (bytes.size() > MaxCopyBytes)
        return false;
    // The fields are gathered in a local, so `*copy` is only written once the file has proved to
    // be a copy.
    RecoveryCopy read;
    read.path = path;
    read.pid = match.captured(1).toLongLong();
    // A file without the process line is not taken as a copy, even when its other "recovery-"
    // lines are there.
    bool marked = false;
    for (const QString &line : decodeProjectText(bytes)) {
        const ProjectLine split = splitProjectLine(line);
        if (!split.name.startsWith(Prefix)) {
            read.lines << line;
        } else if (split.name == ProcessKey) {
            read.stamp = split.value;
            marked = true;
        } else if (split.name == FileKey) {
            read.projectFile = split.value;
        } else if (split.name == TimeKey) {
            read.changed = QDateTime::fromString(split.value, Qt::ISODateWithMs);
        }
    }
    if (!marked)
        return false;
    // A copy's time is only what it says; one without any is as old as the file.
    if (!read.changed.isValid())
        read.changed = QFileInfo(path).lastModified();
    *copy = read;
    return true;
}

QList<RecoveryCopy> orphanedRecoveryCopies(const QString &folder)
{
    QList<RecoveryCopy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.") + QLatin1String(ProjectFileSuffix)}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        RecoveryCopy copy;
        // A copy whose process is still running belongs to an open window and is passed over.
        if (readRecoveryCopy(file.filePath(), &copy) && !isProcessRunning(copy.pid, copy.stamp))
            copies << copy;
    }
    // Sorted by the time of the last change, descending, so the newest copy comes first.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.changed > b.changed; });
    return copies;
}
