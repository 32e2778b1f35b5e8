// The window's project-file commands: "Save project" and "Load project".

#include "main.h"

#include "parameterPanel.h"
#include "projectFile.h"
#include "saveFile.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace {
QFileDialog *projectDialog(QWidget *parent, QFileDialog::AcceptMode mode, const char *name,
                           const QString &caption)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QFileDialog::tr("Grids (*.kvorn)"), QFileDialog::tr("All files (*)")});
    dialog->setDefaultSuffix(QString::fromLatin1(ProjectFileSuffix));
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}
} // namespace

void TFormMain::createFileActions()
{
    QAction *save = addAction(menuFile, "actSaveAs", "Save project", "Save current grid project");
    connect(save, &QAction::triggered, this, &TFormMain::actSaveAsExecute);
    QAction *load = addAction(menuFile, "actLoad", "Load project", "Load grid project");
    connect(load, &QAction::triggered, this, &TFormMain::actLoadExecute);
    menuFile->addSeparator();
    createExportActions();
    menuFile->addSeparator();
    createVectorExportActions();
    menuFile->addSeparator();
    createPrintActions();

    SD = projectDialog(this, QFileDialog::AcceptSave, "SD", tr("Save project"));
    OD = projectDialog(this, QFileDialog::AcceptOpen, "OD", tr("Load project"));
}

void TFormMain::actSaveAsExecute()
{
    // Until a file has been chosen, suggest a fresh name; afterwards the dialog starts from
    // the file saved last.
    if (!m_projectFileChosen) {
        SD->selectFile(timeStamp() + QStringLiteral(" - grid.kvorn"));
    }
    if (SD->exec() != QDialog::Accepted)
        return;
    m_projectFileChosen = true;
    const QString path = SD->selectedFiles().value(0);
    QString error;
    if (!saveProject(path, &error))
        showError(error);
}

void TFormMain::actLoadExecute()
{
    if (OD->exec() != QDialog::Accepted)
        return;
    QString error;
    if (!loadProject(OD->selectedFiles().value(0), &error))
        showError(error);
}

QString TFormMain::getControlValue(const QWidget *control) const
{
    const DialParameter *p = m_panel->parameterOf(control);
    return p ? m_panel->valueText(*p) : QStringLiteral("unknown");
}

void TFormMain::setControlValue(QWidget *control, const QString &text)
{
    if (const DialParameter *p = m_panel->parameterOf(control))
        m_panel->setValueText(*p, text);
}

void TFormMain::setControlValueByName(const QString &name, const QString &text)
{
    if (const DialParameter *p = findDialParameter(name))
        setControlValue(m_panel->control(*p), text);
}

bool TFormMain::saveProject(const QString &path, QString *error)
{
    // Written aside and moved into place, so a failed save leaves the old file intact.
    QString reason;
    if (!writeFileAtomically(path, encodeProjectText(projectLines(m_panel->design())), &reason)) {
        if (error)
            *error = tr("Can not save the project \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}

bool TFormMain::loadProject(const QString &path, QString *error)
{
    // The whole file is read before any control changes, so a failed read changes nothing.
    QStringList lines;
    if (!readProjectFile(path, &lines, error))
        return false;
    // Each changed control updates the dial, as if the user had made the change.
    for (const QString &line : lines) {
        const ProjectLine entry = splitProjectLine(line);
        setControlValueByName(entry.name, entry.value);
    }
    reportMissingFont();
    return true;
}
