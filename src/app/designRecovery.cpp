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
    m_timer.setInterval(DelayMs);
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
        m_timer.start(); // each change starts the wait again
        return;
    }
    m_timer.stop();
    removeCopy();
}

bool TDesignRecovery::writeNow()
{
    m_timer.stop();
    if (!m_document->isModified())
        return true;
    if (m_path.isEmpty()) {
        // A name no copy has yet: a copy left under this process id by an earlier process
        // waits to be offered.
        QDir().mkpath(m_folder);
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
        if (!m_failing)
            emit failed(tr("Can not keep a recovery copy of the design in \"%1\": %2")
                            .arg(QDir::toNativeSeparators(m_path), reason));
        m_failing = true;
        return false;
    }
    m_written = true;
    m_failing = false;
    emit written(m_path);
    return true;
}

void TDesignRecovery::removeCopy()
{
    if (!m_written)
        return;
    QFile::remove(m_path);
    m_written = false;
}
