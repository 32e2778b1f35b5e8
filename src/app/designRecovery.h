#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class TDialDocument;

// Keeps a recovery copy (recoveryCopy.h) of a document while it has unsaved changes, so that a
// crash loses none of them. The copy is written a few seconds after the last change, so that a
// slider being dragged costs nothing, and atomically, so that a crash while writing leaves the
// copy before; it is removed once the design is saved, discarded or back to its saved state,
// and when this keeper goes (the program's clean exit). It never touches the project file.
class TDesignRecovery : public QObject
{
    Q_OBJECT

public:
    // How long after the last change the copy is written.
    static constexpr int DelayMs = 3000;

    TDesignRecovery(TDialDocument *document, const QString &folder, QObject *parent = nullptr);
    ~TDesignRecovery() override;

    void setDelayMs(int ms) { m_timer.setInterval(ms); }
    // The copy kept now; empty while there is none.
    QString copyPath() const { return m_written ? m_path : QString(); }
    // Writes the copy at once when the design has unsaved changes. False when that failed.
    bool writeNow();

signals:
    void written(const QString &path);
    // Writing the copy failed; said once until a write succeeds again.
    void failed(const QString &reason);

private:
    void designChanged();
    void removeCopy();

    TDialDocument *m_document;
    QString m_folder;
    QString m_path;      // chosen at the first write
    QDateTime m_changed; // the last change
    bool m_written = false;
    bool m_failing = false;
    QTimer m_timer;
};
