#pragma once

#include "descriptorOutput.h"
#include "processStamp.h"
#include "saveFile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <memory>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Writes a file whole or not at all, as QSaveFile does, and leaves no temporary file behind
// when the process is killed midway. The new contents lie in an unnamed file (O_TMPFILE) until
// they are complete, and are then linked into place. Linux has no way to link a file over
// another, so replacing an older file passes through a name of its own for an instant,
// "<name>.quorvel-<pid>"; on a file system without unnamed files the whole write goes through
// that name. Such a name left by a process that no longer runs is removed by the next write of
// the same file; nothing else in the folder is touched, whatever its name. Elsewhere than on
// Linux this is QSaveFile.
class LinkedSaveFile
{
public:
    explicit LinkedSaveFile(const QString &path)
        : m_path(path)
#ifndef Q_OS_LINUX
        , m_save(path)
#endif
    {}
    ~LinkedSaveFile()
    {
        cancel();
    }

    LinkedSaveFile(const LinkedSaveFile &) = delete;
    LinkedSaveFile &operator=(const LinkedSaveFile &) = delete;

    // Starts the new contents; false with the system's reason when the file cannot be written.
    bool open(QString *reason);
    // Where the new contents go, once open.
    QIODevice &device();
    // Puts the new contents in place of the file; false with the reason when that fails, and
    // the file is then as it was.
    bool commit(QString *reason);
    // Drops the new contents; the file stays as it was.
    void cancel();
    // Why a write into device() failed, once one has; empty before.
    QString failure() const;

    // The name a write of `path` by process `pid` passes through.
    static QString passingName(const QString &path, qint64 pid)
    {
        return path + QStringLiteral(".quorvel-") + QString::number(pid);
    }
    // Removes what writes of `path` by processes no longer running left behind.
    static void removeStale(const QString &path);

private:
#ifdef Q_OS_LINUX
    bool fail(QString *reason, const QString &why)
    {
        if (reason)
            *reason = why;
        cancel();
        return false;
    }
    static QString systemReason()
    {
        return writeFailureReason(errno);
    }

    QString m_path;  // the file replaced: a link's target, not the link
    QString m_named; // where the contents lie while written, when they have a name
    int m_fd = -1;
    std::unique_ptr<DescriptorOutput> m_file;
#else
    QString m_path;
    QSaveFile m_save;
#endif
};

// Replaces a file's contents atomically, as writeFileAtomically() does, leaving nothing behind.
inline bool writeFileLinked(const QString &path, const QByteArray &bytes, QString *reason)
{
    LinkedSaveFile file(path);
    if (!file.open(reason))
        return false;
    if (file.device().write(bytes) != bytes.size()) {
        if (reason)
            *reason = file.device().errorString();
        file.cancel();
        return false;
    }
    return file.commit(reason);
}

inline void LinkedSaveFile::removeStale(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".quorvel-");
    QDirIterator it(target.absolutePath(),
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 pid = QStringView(name).mid(prefix.size()).toLongLong(&ok);
        if (ok && pid > 0 && name.size() > prefix.size() && name.at(prefix.size()).isDigit()
            && !isProcessRunning(pid))
            QFile::remove(it.filePath());
    }
}

#ifdef Q_OS_LINUX

inline bool LinkedSaveFile::open(QString *reason)
{
    cancel();
    QFileInfo existing(m_path);
    if (existing.isDir())
        return fail(reason, QStringLiteral("it is a folder."));
    // Through links to the file they point at, as QSaveFile does.
    for (int depth = 0; existing.isSymLink() && depth < 40; ++depth)
        existing.setFile(existing.symLinkTarget());
    m_path = existing.absoluteFilePath();
    removeStale(m_path);

    const QByteArray folder = QFile::encodeName(existing.absolutePath());
    // Linking an unnamed file goes through /proc.
    bool unnamedFiles = QFileInfo::exists(QStringLiteral("/proc/self/fd"));
    if (unnamedFiles) {
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // File systems without them answer one of these; anything else is the folder's fault.
        if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(reason, systemReason());
        unnamedFiles = m_fd >= 0;
    }
    if (!unnamedFiles) {
        m_named = passingName(m_path, QCoreApplication::applicationPid());
        const QByteArray named = QFile::encodeName(m_named);
        m_fd = ::open(named.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == EEXIST) {
            ::unlink(named.constData()); // this process's own, from a write that failed
            m_fd = ::open(named.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        }
        if (m_fd < 0) {
            const QString why = systemReason();
            m_named.clear();
            return fail(reason, why);
        }
    }
    // A file replaced keeps its permissions.
    struct stat old;
    if (::stat(QFile::encodeName(m_path).constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    m_file = std::make_unique<DescriptorOutput>(m_fd);
    return true;
}

inline QIODevice &LinkedSaveFile::device()
{
    return *m_file;
}

inline QString LinkedSaveFile::failure() const
{
    return m_file && m_file->failed() ? m_file->errorString() : QString();
}

inline bool LinkedSaveFile::commit(QString *reason)
{
    if (!m_file)
        return fail(reason, QStringLiteral("the file was not opened."));
    // Writers that stream into the file (SVG, PDF) may have failed already; the device keeps
    // that first reason.
    if (!m_file->flush())
        return fail(reason, m_file->errorString());
    m_file.reset();
    if (::fsync(m_fd) != 0)
        return fail(reason, systemReason());

    const QByteArray target = QFile::encodeName(m_path);
    if (m_named.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW)
            != 0) {
            if (errno != EEXIST)
                return fail(reason, systemReason());
            m_named = passingName(m_path, QCoreApplication::applicationPid());
            const QByteArray named = QFile::encodeName(m_named);
            ::unlink(named.constData()); // this process's own, from a write that failed
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW)
                != 0) {
                const QString why = systemReason();
                m_named.clear(); // not made: nothing to remove
                return fail(reason, why);
            }
        }
    }
    if (!m_named.isEmpty()) {
        if (::rename(QFile::encodeName(m_named).constData(), target.constData()) != 0)
            return fail(reason, systemReason());
        m_named.clear();
    }
    ::close(m_fd);
    m_fd = -1;
    syncFolderOf(m_path);
    return true;
}

inline void LinkedSaveFile::cancel()
{
    m_file.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_named.isEmpty()) {
        ::unlink(QFile::encodeName(m_named).constData());
        m_named.clear();
    }
}

#else

inline bool LinkedSaveFile::open(QString *reason)
{
    if (m_save.open(QIODevice::WriteOnly))
        return true;
    if (reason)
        *reason = m_save.errorString();
    return false;
}

inline QIODevice &LinkedSaveFile::device()
{
    return m_save;
}

inline QString LinkedSaveFile::failure() const
{
    return m_save.error() == QFileDevice::NoError ? QString() : writeFailureReason(m_save);
}

inline bool LinkedSaveFile::commit(QString *reason)
{
    return commitSaveFile(m_save, reason);
}

inline void LinkedSaveFile::cancel()
{
    if (m_save.isOpen())
        m_save.cancelWriting();
}

#endif
