#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

// Why a write failed, as a user is told it: the system's words, but a full disk said plainly,
// since "No space left on device" halfway through a file reads like a fault of the program.
inline QString writeFailureReason(int code)
{
    if (code == ENOSPC)
        return QStringLiteral("the disk is full.");
    return qt_error_string(code);
}

// The same for a file that failed while written through QFile, which keeps no error code but
// tells a full disk by its kind of error (elsewhere, opening, that kind means other things).
inline QString writeFailureReason(const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError)
        return writeFailureReason(ENOSPC);
    return file.errorString();
}

// Makes a rename in the file's folder durable: until the folder itself reaches the disk, a power
// cut can still bring back the old file, or none. Returns whether the folder was synced; callers
// ignore a failure (some file systems cannot sync a folder). Elsewhere than on Linux it does
// nothing.
inline bool syncFolderOf(const QString &path)
{
#ifdef Q_OS_LINUX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Finishes a QSaveFile so that the old file is replaced only by a complete new one. On
// failure returns false with the system's reason in *reason.
// QSaveFile::commit() alone can report success although flushing its buffer failed (a full
// disk), and then replaces the old file with a truncated one; flushing first catches that.
inline bool commitSaveFile(QSaveFile &file, QString *reason)
{
    // Writers that stream into the file (SVG, PDF) may have failed already; that reason is the
    // one to report, as a later flush overwrites it.
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        if (reason)
            *reason = writeFailureReason(file); // cancelWriting() would replace it
        file.cancelWriting();
        return false;
    }
    if (file.commit()) {
        syncFolderOf(file.fileName());
        return true;
    }
    if (reason)
        *reason = file.errorString();
    return false;
}

// Replaces a file's contents atomically; on failure the old file stays as it was and *reason
// says why.
inline bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (reason)
            *reason = writeFailureReason(file);
        return false;
    }
    return commitSaveFile(file, reason);
}
