#pragma once

#include <QSaveFile>

// Finishes a QSaveFile so that the old file is replaced only by a complete new one.
// QSaveFile::commit() alone can report success although flushing its buffer failed (a full
// disk), and then replaces the old file with a truncated one; flushing first catches that.
inline bool commitSaveFile(QSaveFile &file)
{
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
