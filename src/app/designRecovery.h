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
// A copy that cannot be written is tried again every RetryMs while the changes stay unsaved.
class TDesignRecovery : public QObject
{
    Q_OBJECT

public:
    // How long after the last change the copy is written.
    static constexpr int DelayMs = 3000;
    // How long after a failed write the copy is tried again.
    static constexpr int RetryMs = 10000;

    TDesignRecovery(TDialDocument *document, const QString &folder, QObject *parent = nullptr);
    ~TDesignRecovery() override;

    void setDelayMs(int ms) { m_delayMs = ms; }
    void setRetryMs(int ms) { m_retryMs = ms; }
    // The folder the copies go into.
    QString folder() const { return m_folder; }
    // The copy kept now; empty while there is none.
    QString copyPath() const { return m_written ? m_path : QString(); }
    // Writes the copy at once when the design has unsaved changes. False when that failed.
    bool writeNow();
    // Whether the design has unsaved changes no copy keeps, because the last write failed;
    // failure() then says why.
    bool failing() const { return m_failing; }
    QString failure() const { return m_failure; }

signals:
    void written(const QString &path);
    // Writing the copy failed; said once until recovered().
    void failed(const QString &reason);
    // The changes are kept again, or there are none left to keep, after a failed write.
    void recovered();

private:
    void designChanged();
    void removeCopy();
    void setFailing(bool failing, const QString &reason = QString());

    TDialDocument *m_document;
    QString m_folder;
    QString m_path;      // chosen at the first write
    QDateTime m_changed; // the last change
    bool m_written = false;
    bool m_failing = false;
    QString m_failure;
    int m_delayMs = DelayMs;
    int m_retryMs = RetryMs;
    QTimer m_timer;
};
