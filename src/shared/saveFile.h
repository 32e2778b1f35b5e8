#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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
            *reason = file.errorString(); // cancelWriting() would replace it with its own text
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

// Replaces a file's contents atomically; on failure the old file stays as it was and *reason
// says why.
inline bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return commitSaveFile(file, reason);
}
