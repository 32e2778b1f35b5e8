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
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

void TFormMain::startRecovery()
{
    m_recovery = new TDesignRecovery(m_document, recoveryFolder(false), this);
    // A failed copy is said once, as any news is, and then marked in the status bar for as
    // long as the changes go unprotected: the next message must not hide that a crash would
    // lose them.
    m_unprotectedSign = new QWidget(this);
    m_unprotectedSign->setObjectName(QStringLiteral("RecoveryWarning"));
    auto *layout = new QHBoxLayout(m_unprotectedSign);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    auto *icon = new QLabel(m_unprotectedSign);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(tr("No recovery copy"), m_unprotectedSign));
    statusBar()->addPermanentWidget(m_unprotectedSign);
    m_unprotectedSign->hide();
    connect(m_recovery, &TDesignRecovery::failed, this, [this](const QString &text) {
        showStatus(text);
        // As paragraphs, which a tooltip wraps: the copy's path makes a long line.
        m_unprotectedSign->setToolTip(
            tr("<p>%1.</p><p>Should Quorvel end unexpectedly, the unsaved changes would be lost. "
               "They are kept again once a copy can be written in the folder %2, or once the "
               "design is saved.</p>")
                .arg(text.toHtmlEscaped(),
                     QDir::toNativeSeparators(m_recovery->folder()).toHtmlEscaped()));
        m_unprotectedSign->show();
    });
    connect(m_recovery, &TDesignRecovery::recovered, m_unprotectedSign, &QWidget::hide);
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
        // Escape and the title bar's close answer this, so the question can be put off.
        QPushButton *later = box.addButton(tr("Decide later"), QMessageBox::RejectRole);
        later->setToolTip(tr("Start with a new design; the changes are offered again at the "
                             "next start"));
        giveMnemonics({recover, discard, later});
        box.setDefaultButton(recover);
        box.setEscapeButton(later);
        box.exec();
        if (box.clickedButton() == recover) {
            recoverDesign(copy);
            return; // any older copies wait for the next start
        }
        if (box.clickedButton() == discard)
            QFile::remove(copy.path);
        // Decided later: the copy stays as it is for the next start.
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
