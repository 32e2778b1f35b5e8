#include "designRecovery.h"

#include "dialDocument.h"
#include "linkedSaveFile.h"
#include "processStamp.h"
#include "projectFile.h"
#include "recoveryCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

TDesignRecovery::TDesignRecovery(TDialDocument *document, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_folder(folder)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TDesignRecovery::writeNow);
    connect(document, &TDialDocument::changed, this, &TDesignRecovery::designChanged);
    connect(document, &TDialDocument::modifiedChanged, this, &TDesignRecovery::designChanged);
    // The copy names the file the design belongs to.
    connect(document, &TDialDocument::filePathChanged, this, &TDesignRecovery::designChanged);
}

TDesignRecovery::~TDesignRecovery()
{
    removeCopy();
}

void TDesignRecovery::designChanged()
{
    if (m_document->isModified()) {
        m_changed = QDateTime::currentDateTimeUtc();
        m_timer.start(m_delayMs); // each change starts the wait again
        return;
    }
    m_timer.stop();
    removeCopy();
    setFailing(false); // nothing left to lose
}

bool TDesignRecovery::writeNow()
{
    m_timer.stop();
    if (!m_document->isModified())
        return true;
    // Made again should it have gone since the last copy.
    QDir().mkpath(m_folder);
    if (m_path.isEmpty()) {
        // A name no copy has yet: a copy left under this process id by an earlier process
        // waits to be offered.
        const qint64 pid = QCoreApplication::applicationPid();
        for (int n = 1; m_path.isEmpty() || QFile::exists(m_path); ++n)
            m_path = QDir(m_folder).filePath(recoveryFileName(pid, n));
    }
    RecoveryCopy copy;
    copy.stamp = ownProcessStamp();
    copy.projectFile = m_document->filePath();
    // The time the user knows: that of the last change, not of the copy.
    copy.changed = m_changed.isValid() ? m_changed : QDateTime::currentDateTimeUtc();
    copy.lines = projectLines(m_document->state());
    QString reason;
    if (!writeFileLinked(m_path, encodeRecoveryCopy(copy), &reason)) {
        setFailing(true,
                   tr("Can not keep a recovery copy of the design in \"%1\": %2")
                       .arg(QDir::toNativeSeparators(m_path), reason));
        // The folder may come back (a disk with room again, a drive mounted): tried again
        // without waiting for the next change.
        m_timer.start(m_retryMs);
        return false;
    }
    m_written = true;
    setFailing(false);
    emit written(m_path);
    return true;
}

void TDesignRecovery::setFailing(bool failing, const QString &reason)
{
    m_failure = reason; // the latest reason, should it change while failing
    if (failing == m_failing)
        return;
    m_failing = failing;
    if (failing)
        emit failed(reason);
    else
        emit recovered();
}

void TDesignRecovery::removeCopy()
{
    if (!m_written)
        return;
    QFile::remove(m_path);
    m_written = false;
}
