#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

// Files a process leaves behind (a recovery copy, a half-written output) are known by its
// process id. An id is used again once its process has gone, even more so after a restart, so
// on Linux a process is told by its id, the boot it runs in and the moment it started: a later
// process with the same id has another stamp.

namespace ProcessStampDetail {

// The fields of /proc/<pid>/stat from the state on; empty when there is no such process.
inline QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.read(4096);
    // The command name in brackets may hold blanks and brackets of its own; the fields after
    // it are plain words.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return stat.mid(nameEnd + 1).simplified().split(' ');
}

} // namespace ProcessStampDetail

// The stamp of a running process, or empty when there is none of that id (or, elsewhere than on
// Linux, nothing more than the id is known).
inline QString processStamp(qint64 pid)
{
#ifdef Q_OS_LINUX
    const QList<QByteArray> fields = ProcessStampDetail::statFields(pid);
    constexpr int StartTimeField = 19; // in clock ticks since the boot
    if (fields.size() <= StartTimeField)
        return {};
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QByteArray bootId = boot.open(QIODevice::ReadOnly) ? boot.readAll().trimmed()
                                                             : QByteArray();
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(bootId),
                                       QString::fromLatin1(fields.at(StartTimeField)));
#else
    Q_UNUSED(pid);
    return {};
#endif
}

// Whether process `pid` runs; with the stamp it had, whether it is still that process. A
// process that cannot be asked counts as running, so that nothing of its is taken away.
inline bool isProcessRunning(qint64 pid, const QString &stamp = QString())
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
#endif
#ifdef Q_OS_LINUX
    // Killed, and not yet reaped by its parent: it has ended all the same.
    const QList<QByteArray> fields = ProcessStampDetail::statFields(pid);
    if (!fields.isEmpty() && (fields.first() == "Z" || fields.first() == "X"))
        return false;
#endif
    if (stamp.isEmpty())
        return true;
    const QString now = processStamp(pid);
    return now.isEmpty() || now == stamp;
}

// This process's stamp.
inline QString ownProcessStamp()
{
    return processStamp(QCoreApplication::applicationPid());
}
