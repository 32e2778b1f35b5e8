// The window's project commands: New, Open ("Load project"), Open recent, Save, Save As
// ("Save project"), dropped files, and the question before unsaved changes would be lost.

#include "main.h"

#include "dialDocument.h"
#include "dialPresets.h"
#include "linkedSaveFile.h"
#include "mnemonics.h"
#include "parameterPanel.h"
#include "platforms.h"
#include "projectFile.h"
#include "unitOptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QCommandLineParser>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QUndoStack>

namespace {

const QString RecentFileKey = QStringLiteral("recent-project-%1");
const QString FolderKey = QStringLiteral("%1-folder");
const QString ProjectKind = QStringLiteral("project");
// Lines not understood that the status bar names; its tooltip names them all, each cut to this.
constexpr int StatusLinesShown = 3;
constexpr int DetailLineLength = 80;

QFileDialog *projectDialog(QWidget *parent, QFileDialog::AcceptMode mode, const char *name,
                           const QString &caption)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilters({QFileDialog::tr("Grids (*.kvorn)"), QFileDialog::tr("All files (*)")});
    dialog->setDefaultSuffix(QString::fromLatin1(ProjectFileSuffix));
    return dialog;
}

bool isProjectFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String(ProjectFileSuffix), Qt::CaseInsensitive)
        == 0;
}

// The one project file a drag brings, which the window takes as a copy; empty for anything else.
QString droppedProject(const QDropEvent &event)
{
    const QList<QUrl> urls = event.mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()
        || !isProjectFile(urls.first().toLocalFile())
        || !(event.possibleActions() & Qt::CopyAction))
        return {};
    return urls.first().toLocalFile();
}

// A project is read after the drop has ended: a source that honours a move would have deleted
// it by then, and the user's file is not the window's to take away.
void takeAsCopy(QDropEvent &event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

} // namespace

void TFormMain::createFileActions()
{
    QAction *create = addAction(menuFile, "actNew", "&New",
                                "Start a new design from the default dial");
    create->setShortcut(QKeySequence::New);
    connect(create, &QAction::triggered, this, &TFormMain::actNewExecute);
    QAction *load = addAction(menuFile, "actLoad", "&Load project", "Load grid project");
    load->setShortcut(QKeySequence::Open);
    connect(load, &QAction::triggered, this, &TFormMain::actLoadExecute);
    m_recentMenu = menuFile->addMenu(tr("Open &recent"));
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    QAction *save = addAction(menuFile, "actSave", "&Save", "Save the design to its project file");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &TFormMain::actSaveExecute);
    QAction *saveAs = addAction(menuFile, "actSaveAs", "S&ave project",
                                "Save current grid project");
    saveAs->setShortcut(QKeySequence::SaveAs);
    // Some desktops have no key for it; this is the one users know from everywhere else.
    if (saveAs->shortcut().isEmpty())
        saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &TFormMain::actSaveAsExecute);
    menuFile->addSeparator();
    createExportActions();
    menuFile->addSeparator();
    createVectorExportActions();
    createGaugeSetActions();
    menuFile->addSeparator();
    createPrintActions();
    menuFile->addSeparator();
    QAction *quit = addAction(menuFile, "actQuit", "&Quit", "Close Quorvel");
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

QFileDialog *TFormMain::projectSaveDialog()
{
    if (!SD)
        SD = projectDialog(this, QFileDialog::AcceptSave, "SD", tr("Save project"));
    return SD;
}

QFileDialog *TFormMain::projectOpenDialog()
{
    if (!OD)
        OD = projectDialog(this, QFileDialog::AcceptOpen, "OD", tr("Load project"));
    return OD;
}

void TFormMain::createEditActions()
{
    QAction *undo = m_document->undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    menuEdit->addAction(undo);
    QAction *redo = m_document->undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    menuEdit->addAction(redo);
}

void TFormMain::actNewExecute()
{
    if (!maybeSave())
        return;
    m_document->reset(defaultDialPreset().design);
    showStatus(tr("New design"));
}

bool TFormMain::maybeSave()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    if (!m_document->isModified())
        return true;
    const QString name = m_document->filePath().isEmpty()
        ? tr("the dial")
        : QFileInfo(m_document->filePath()).fileName();
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("Do you want to save the changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.setInformativeText(tr("Your changes are lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    giveMnemonics({box.button(QMessageBox::Save), box.button(QMessageBox::Discard),
                   box.button(QMessageBox::Cancel)});
    switch (box.exec()) {
    case QMessageBox::Save:
        actSaveExecute();
        return !m_document->isModified();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TFormMain::actSaveExecute()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    if (m_document->filePath().isEmpty()) {
        saveAs();
        return;
    }
    QString error;
    if (!saveProject(m_document->filePath(), &error))
        showError(error);
}

void TFormMain::actSaveAsExecute()
{
    saveAs();
}

bool TFormMain::saveAs()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    // A design with a file is offered under that name; a new one under a fresh name.
    QFileDialog *dialog = projectSaveDialog();
    if (m_document->filePath().isEmpty()) {
        dialog->setDirectory(dialogFolder(ProjectKind));
        dialog->selectFile(timeStamp() + QStringLiteral(" - grid.kvorn"));
    } else {
        dialog->selectFile(m_document->filePath());
    }
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const QString path = dialog->selectedFiles().value(0);
    rememberDialogFolder(ProjectKind, path);
    QString error;
    if (!saveProject(path, &error)) {
        showError(error);
        return false;
    }
    return true;
}

void TFormMain::actLoadExecute()
{
    if (!maybeSave())
        return;
    QFileDialog *dialog = projectOpenDialog();
    dialog->setDirectory(dialogFolder(ProjectKind));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString path = dialog->selectedFiles().value(0);
    rememberDialogFolder(ProjectKind, path);
    QString error;
    if (!loadProject(path, &error))
        showError(error);
}

bool TFormMain::openProject(const QString &path)
{
    if (!maybeSave())
        return false;
    QString error;
    if (loadProject(path, &error))
        return true;
    showError(error);
    return false;
}

void TFormMain::openFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Designs the scales of dials: clock faces, gauges, "
                                        "protractors."));
    parser.addPositionalArgument(QStringLiteral("project"), tr("A project file (.kvorn) to open."),
                                 QStringLiteral("[project]"));
    // An option the program does not know is no reason not to start; it is ignored.
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        openProject(files.first());
}

bool TFormMain::saveProject(const QString &path, QString *error)
{
    // Written aside and moved into place, so a failed save leaves the old file intact, and a
    // save cut short leaves nothing beside it.
    QString reason;
    if (!writeFileLinked(path, encodeProjectText(projectLines(m_document->state())), &reason)) {
        if (error)
            *error = tr("Can not save the project \"%1\": %2").arg(path, reason);
        return false;
    }
    m_document->markSaved(path);
    addRecentFile(path);
    showStatus(tr("Saved %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool TFormMain::loadProject(const QString &path, QString *error)
{
    // The whole file is read before the design changes, so a failed read changes nothing.
    QStringList lines;
    if (!readProjectFile(path, &lines, error))
        return false;
    m_document->load(lines, path);
    addRecentFile(path);
    const QString name = QFileInfo(path).fileName();
    QString what = tr("Loaded %1").arg(name);
    // The design takes what it can; the user learns which lines said nothing it could take.
    const QList<UnreadLine> unread = unreadProjectLines(lines);
    QString details;
    if (!unread.isEmpty()) {
        what += QStringLiteral(". ") + unreadLinesText(unread, StatusLinesShown);
        QStringList notUnderstood;
        QStringList inPart;
        for (const UnreadLine &line : unread) {
            if (line.cut.isEmpty())
                notUnderstood
                    << tr("line %1: %2").arg(line.number).arg(line.text.left(DetailLineLength));
            else
                inPart << tr("line %1: %2: %3")
                              .arg(line.number)
                              .arg(splitProjectLine(line.text).name.left(DetailLineLength),
                                   line.cut);
        }
        QStringList blocks;
        if (!notUnderstood.isEmpty())
            blocks << tr("Lines of %1 not understood:").arg(name) + u'\n'
                    + notUnderstood.join(u'\n');
        if (!inPart.isEmpty())
            blocks << tr("Lines of %1 taken in part:").arg(name) + u'\n' + inPart.join(u'\n');
        details = blocks.join(QStringLiteral("\n\n"));
    }
    reportDesignChange(what, details);
    return true;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    FormSaveState();
    QMainWindow::closeEvent(event);
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedProject(*event).isEmpty())
        takeAsCopy(*event);
}

void TFormMain::dropEvent(QDropEvent *event)
{
    const QString path = droppedProject(*event);
    if (path.isEmpty())
        return;
    takeAsCopy(*event);
    // Answered after the drop has finished: a question asked inside it would hold the
    // dragging application too.
    QMetaObject::invokeMethod(
        this, [this, path] { openProject(path); }, Qt::QueuedConnection);
}

QString TFormMain::dialogFolder(const QString &kind) const
{
    const QString kept = Options->readString(FolderKey.arg(kind), QString());
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    if (kind == ProjectKind)
        return getDocumentsFolder();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() || !QFileInfo(pictures).isDir() ? getDocumentsFolder() : pictures;
}

void TFormMain::rememberDialogFolder(const QString &kind, const QString &path)
{
    // Not being able to remember a folder is no reason to bother anyone.
    Options->saveString(FolderKey.arg(kind), QFileInfo(path).absolutePath());
}

void TFormMain::addRecentFile(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    m_recentFiles.removeAll(file);
    m_recentFiles.prepend(file);
    while (m_recentFiles.size() > RecentFileCount)
        m_recentFiles.removeLast();
    storeRecentFiles();
}

void TFormMain::forgetRecentFile(const QString &path)
{
    m_recentFiles.removeAll(path);
    storeRecentFiles();
}

void TFormMain::storeRecentFiles()
{
    TIniFile::Entries entries;
    for (int i = 0; i < RecentFileCount; ++i)
        entries.append({RecentFileKey.arg(i + 1), m_recentFiles.value(i)});
    Options->saveStrings(entries);
    updateRecentMenu();
}

void TFormMain::loadRecentFiles()
{
    m_recentFiles.clear();
    for (int i = 0; i < RecentFileCount; ++i) {
        const QString file = Options->readString(RecentFileKey.arg(i + 1), QString());
        if (!file.isEmpty() && !m_recentFiles.contains(file))
            m_recentFiles.append(file);
    }
    updateRecentMenu();
}

void TFormMain::updateRecentMenu()
{
    // Rebuilt from inside one of its own actions too: those go once that has returned.
    for (QAction *old : m_recentMenu->actions()) {
        m_recentMenu->removeAction(old);
        old->setObjectName(QString());
        old->setParent(nullptr);
        old->deleteLater();
    }
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString file = m_recentFiles.at(i);
        QAction *action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        action->setObjectName(QStringLiteral("actRecent%1").arg(i + 1));
        action->setStatusTip(QDir::toNativeSeparators(file));
        action->setToolTip(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] {
            if (!QFileInfo(file).isFile()) {
                forgetRecentFile(file);
                showError(tr("The project \"%1\" is no longer there; it was taken off the "
                             "list of recent files.")
                              .arg(file));
                return;
            }
            openProject(file);
        });
    }
    m_recentMenu->addSeparator();
    QAction *clear = m_recentMenu->addAction(tr("&Clear list"));
    clear->setObjectName(QStringLiteral("actClearRecent"));
    clear->setEnabled(!m_recentFiles.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        m_recentFiles.clear();
        storeRecentFiles();
    });
    m_recentMenu->setEnabled(true);
}
