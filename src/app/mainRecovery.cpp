// The window's recovery copies: kept while the design has unsaved changes, offered back at the
// next start when the program did not end cleanly.

#include "main.h"

#include "designRecovery.h"
#include "dialDocument.h"
#include "dialPresets.h"
#include "mnemonics.h"
#include "projectFile.h"
#include "recoveryCopy.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

void TFormMain::startRecovery()
{
    m_recovery = new TDesignRecovery(m_document, recoveryFolder(false), this);
    connect(m_recovery, &TDesignRecovery::failed, this,
            [this](const QString &text) { showStatus(text); });
}

void TFormMain::offerRecovery()
{
    for (const RecoveryCopy &copy : orphanedRecoveryCopies(recoveryFolder(false))) {
        const QString when = QLocale().toString(copy.changed.toLocalTime(), QLocale::ShortFormat);
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        tr("Quorvel was not closed properly. The changes to %1, last made at %2, "
                           "were not saved.")
                            .arg(copy.designName(), when),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("RecoveryBox"));
        box.setInformativeText(
            copy.projectFile.isEmpty()
                ? tr("Recover them to go on with the design, or discard them for good.")
                : tr("The file %1 is as it was last saved. Recover the changes to go on with "
                     "them, or discard them for good.")
                      .arg(QDir::toNativeSeparators(copy.projectFile)));
        QPushButton *recover = box.addButton(tr("Recover"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        giveMnemonics({recover, discard});
        box.setDefaultButton(recover);
        box.exec();
        if (box.clickedButton() == recover) {
            recoverDesign(copy);
            return; // any older copies wait for the next start
        }
        if (box.clickedButton() == discard)
            QFile::remove(copy.path);
        // Closed without an answer: the copy stays for the next start.
    }
}

void TFormMain::recoverDesign(const RecoveryCopy &copy)
{
    if (!maybeSave())
        return;
    m_document->reset(defaultDialPreset().design);
    // The file as it is saved now is the design's saved state, so the recovered changes show
    // as unsaved and Undo shows the file; a file that has gone leaves the default dial there.
    if (!copy.projectFile.isEmpty()) {
        QStringList saved;
        if (!readProjectFile(copy.projectFile, &saved, nullptr))
            saved.clear();
        m_document->load(saved, copy.projectFile);
    }
    // Read as a project file is read at start-up, so that it draws as its saved file would.
    DesignState recovered = initialDesignState(defaultDialPreset().design);
    applyProjectLines(copy.lines, recovered);
    m_document->editDesign(tr("Recovered changes"), recovered.design);
    // The old copy goes only once this process keeps one of its own.
    if (!m_document->isModified() || m_recovery->writeNow())
        QFile::remove(copy.path);
    reportDesignChange(tr("Recovered the changes to %1").arg(copy.designName()));
}
