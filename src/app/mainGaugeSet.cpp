// The window's "Export: Gauge set…": face, needle and angle table for round displays and
// flight simulators.

#include "main.h"

#include "dialDocument.h"
#include "dialScene.h"
#include "gaugeSet.h"
#include "parameterPanel.h"
#include "pngExportDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// The key under which this file reads and stores its remembered folder; dialogFolder() falls back
// to the pictures folder for any kind other than projects.
const QString ImageKind = QStringLiteral("image");
} // namespace

void TFormMain::createGaugeSetActions()
{
    QAction *action = addAction(menuFile, "actExportGaugeSet", "Export: &Gauge set\u2026",
                                "Export the face without its pointer, the pointer alone and a "
                                "table of its angles, for displays and simulators");
    connect(action, &QAction::triggered, this, &TFormMain::actExportGaugeSetExecute);
}

// Created on first use and kept as a child of the window, so later exports reuse the same dialog;
// the starting folder is set again before each showing.
QFileDialog *TFormMain::gaugeFolderDialog()
{
    if (!m_gaugeDialog) {
        m_gaugeDialog = new QFileDialog(this, tr("Export gauge set into folder"));
        m_gaugeDialog->setObjectName(QStringLiteral("GaugeFolderDialog"));
        m_gaugeDialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_gaugeDialog->setFileMode(QFileDialog::Directory);
        m_gaugeDialog->setOption(QFileDialog::ShowDirsOnly);
    }
    return m_gaugeDialog;
}

// The steps run in this order: commit typing, check the pointer, ask the size, ask the folder,
// confirm any overwrite, then write. A cancel at any step returns with nothing written.
void TFormMain::actExportGaugeSetExecute()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    // This check comes before any dialog, so the user is not asked for a size and a folder only to
    // be refused.
    if (m_scene->pointer().shape == PointerShape::None) {
        showError(tr("The design has no pointer. Choose its shape under \"Pointer\" first."));
        return;
    }
    TPngExportDialog size(this);
    size.setWindowTitle(tr("Export: Gauge set"));
    if (size.exec() != QDialog::Accepted)
        return;
    QFileDialog *dialog = gaugeFolderDialog();
    dialog->setDirectory(dialogFolder(ImageKind));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string when nothing was selected, which ends the export quietly.
    const QString folder = dialog->selectedFiles().value(0);
    if (folder.isEmpty())
        return;
    // rememberDialogFolder() keeps absolutePath() of what it gets. The trailing slash makes
    // "/a/b/" store "/a/b" itself rather than its parent "/a".
    rememberDialogFolder(ImageKind, folder + QStringLiteral("/"));
    const QStringList existing = existingGaugeFiles(folder);
    if (!existing.isEmpty()
        && QMessageBox::question(this, windowTitle(),
                                 tr("\"%1\" already holds %2. Replace them?")
                                     .arg(folder, existing.join(QStringLiteral(", "))))
            != QMessageBox::Yes)
        return;
    QString error;
    // On failure, writeGaugeSet() is expected to fill error, and the text is shown as it is.
    if (!exportGaugeSet(folder, size.pixels(), size.diameterMm(), size.blackInk(), &error)) {
        showError(error);
        return;
    }
    showStatus(tr("Exported the gauge set into %1").arg(folder));
}

bool TFormMain::exportGaugeSet(const QString &folder, int pixels, double diameterMm, bool blackInk,
                               QString *error)
{
    GaugeSetOptions options;
    options.pixels = pixels;
    options.diameterMm = diameterMm;
    options.blackInk = blackInk;
    return writeGaugeSet(*m_scene, folder, options, error);
}
