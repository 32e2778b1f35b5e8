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

inline QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

} // namespace ProcessStampDetail

// The stamp of a running process, or empty when there is none of that id (or, elsewhere than on
// Linux, nothing more than the id is known).
inline QString processStamp(qint64 pid)
{
#ifdef Q_OS_LINUX
    using ProcessStampDetail::readSmallFile;
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The command name in brackets may hold blanks and brackets of its own; the fields after
    // it are plain numbers, the start time (in clock ticks since the boot) the 20th of them.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    constexpr int StartTimeField = 19;
    if (fields.size() <= StartTimeField)
        return {};
    const QByteArray boot = readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(boot.trimmed()),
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
