/*
 * Drives the main window TFormMain through its actions, controls, dialogs and events to check the
 * document commands: undo and redo steps, the title and its modified mark, saving, the
 * unsaved-changes question, recent files, opening from the command line or a drop, remembered
 * dialog folders, menu keys and when file dialogs get built. Each test builds its own window, and
 * init clears the recent-file and folder settings first, so one test's history never reaches the
 * next. Dialogs are answered by callbacks handed to whileDialogOpen or DialogWatch while the
 * command that opens them runs. verifyInStep checks after a step that the document, the parameter
 * panel and the drawing model all hold the same design.
 */
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "designInput.h"
#include "dialDocument.h"
#include "dialogWatch.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "isolatedSettings.h"
#include "main.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "projectFile.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>
#include <QUndoStack>

namespace {

// Looks an action up by its object name; qFatal stops the whole run, because a missing action
// means the window is built differently and every later step would dereference null.
QAction *action(const TFormMain &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// The model, the controls and the document tell the same design.
void verifyInStep(const TFormMain &w)
{
    // The document's state is the reference; the panel's design and a model freshly built from the
    // state by dialModel are compared against it.
    const DesignState &state = w.document()->state();
    QCOMPARE(w.parameterPanel()->design(), state.design);
    const TGridHelper expected = dialModel(state);
    // Compared accessor by accessor, so a failure names the one value of the window's model that
    // drifted from the document.
    const TGridHelper &g = w.gridModel();
    QCOMPARE(g.gridItems(), expected.gridItems());
    QCOMPARE(g.gridDividers(), expected.gridDividers());
    QCOMPARE(g.angleStart(), expected.angleStart());
    QCOMPARE(g.angleLength(), expected.angleLength());
    QCOMPARE(g.useLabels(), expected.useLabels());
    QCOMPARE(g.labelRadius(), expected.labelRadius());
    QCOMPARE(g.labelSize(), expected.labelSize());
    QCOMPARE(g.labelMaxNumber(), expected.labelMaxNumber());
    QCOMPARE(g.labelsFontName(), expected.labelsFontName());
    QCOMPARE(g.gridRadius(), expected.gridRadius());
    QCOMPARE(g.widthGridMain(), expected.widthGridMain());
    QCOMPARE(g.HideFirstItem(), expected.HideFirstItem());
}

QString writeProject(const QTemporaryDir &dir, const QString &name, const DialDesign &design)
{
    // Writes the design as project text, the same encoding that later tests compare file bytes
    // against, so an untouched file can be checked byte for byte.
    const QString path = dir.filePath(name);
    writeFileBytes(path, encodeProjectText(projectLines(design)));
    return path;
}

// Answers the unsaved-changes question with `button` while `close` runs: a click, or with
// `byKey` the button's mnemonic letter.
void answerSaveQuestion(TFormMain &w, QMessageBox::StandardButton button,
                        const std::function<void()> &close, bool byKey = false)
{
    // The callback runs while the box is open; `close` is the command that raises it, and the
    // helper returns once that command has finished.
    whileDialogOpen<QMessageBox>(
        w, "SaveChangesBox",
        [&](QMessageBox *box) {
            // A plain click presses the button at once.
            if (!byKey) {
                box->button(button)->click();
                return;
            }
            // A text such as "&Save" gives a mnemonic of Alt+S; key[0].key() drops the modifier,
            // so the bare letter is sent to the box.
            const QKeySequence key = QKeySequence::mnemonic(box->button(button)->text());
            // An empty sequence means the platform's text for the button has no letter; the text
            // is printed to show which.
            QVERIFY2(!key.isEmpty(), qPrintable(box->button(button)->text()));
            QTest::keyClick(box, key[0].key());
            QTRY_VERIFY(!box->isVisible()); // a key presses the button a moment later
        },
        close);
}

// The window's title as the platform shows it, "[*]" turned into the mark or dropped.
QString shownTitle(TFormMain &w)
{
    // winId() creates the native window, so windowHandle() is not null and its title is the one
    // the platform shows, with "[*]" already replaced by "*" or removed.
    w.winId();
    return w.windowHandle()->title();
}

} // namespace

// One IsolatedSettings object serves every test in the class; init resets the keys the window
// reads before each test.
class TestDocumentCommands : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;

private slots:
    // QtTest runs init before every test function; recent entries are numbered from 1 to
    // RecentFileCount, and each is emptied along with both remembered folders.
    void init()
    {
        for (int i = 1; i <= TFormMain::RecentFileCount; ++i)
            settings.set(QStringLiteral("recent-project-%1").arg(i), QString());
        settings.set(QStringLiteral("project-folder"), QString());
        settings.set(QStringLiteral("image-folder"), QString());
    }

    // Undo and redo through the Edit menu: a control, a slider drag, a preset and a load are
    // one step each, and the model, the controls and the dial agree at every step.
    void undoWalksBackEveryKindOfChange()
    {
        // The file holds a different preset, so loading it changes the design and makes a step of
        // its own.
        QTemporaryDir dir;
        const QString project = writeProject(dir, QStringLiteral("p.kvorn"),
                                             findDialPreset(QStringLiteral("Clock - 03"))->design);
        TFormMain w;
        auto *gridCount = w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"));
        auto *radius = w.findChild<TComboTrackBar *>(QStringLiteral("edLabelRadius"));
        QList<DesignState> states{w.document()->state()};

        gridCount->setValue(21);
        states << w.document()->state();
        // Thirty-one values from one slider within the merge pause make one step, not thirty-one.
        for (int v = 60; v <= 90; ++v) // a drag
            radius->trackBar()->setValue(v);
        states << w.document()->state();
        w.applyPreset(*findDialPreset(QStringLiteral("Speedometer - 02")));
        states << w.document()->state();
        QVERIFY(w.loadProject(project, nullptr));
        states << w.document()->state();
        // Four steps: the typed count, the drag, the preset and the load.
        QCOMPARE(w.document()->undoStack()->count(), 4);

        QAction *undo = action(w, "actUndo");
        QAction *redo = action(w, "actRedo");
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        // From the second-to-last state down to the first; each undo must ask the paint box for
        // exactly one repaint, neither none nor several.
        for (int i = states.size() - 2; i >= 0; --i) {
            const int repaints = w.paintBox()->repaintRequests();
            undo->trigger();
            QCOMPARE(w.document()->state(), states.at(i));
            QCOMPARE(w.paintBox()->repaintRequests(), repaints + 1);
            verifyInStep(w);
        }
        // Four undos reach the start of the stack, so Undo has nothing left and is disabled.
        QVERIFY(!undo->isEnabled());
        for (int i = 1; i < states.size(); ++i) {
            redo->trigger();
            QCOMPARE(w.document()->state(), states.at(i));
            verifyInStep(w);
        }
    }

    // Adding and removing a ring and editing any ring are steps of their own; picking the ring
    // the panel shows is none, and asks for no repaint.
    void ringsUndoAndRedo()
    {
        TFormMain w;
        // This preset has two rings; its first ring's grid count of 12 is checked below.
        w.applyPreset(*findDialPreset(QStringLiteral("Speedometer km/h + mph")));
        auto *rings = w.findChild<QComboBox *>(QStringLiteral("cbRing"));
        auto *gridCount = w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"));
        QList<DesignState> states{w.document()->state()};
        QCOMPARE(w.scene().ringCount(), 2);

        const int steps = w.document()->undoStack()->count();
        const int repaints = w.paintBox()->repaintRequests();
        // Choosing the ring the panel shows only changes the view: no undo step, no repaint, and
        // the state stays as it was.
        rings->setCurrentIndex(1);
        QCOMPARE(w.document()->undoStack()->count(), steps);
        QCOMPARE(w.paintBox()->repaintRequests(), repaints);
        QCOMPARE(w.document()->state(), states.last());

        // The panel now shows ring 1, so this edit goes to ring 1 while ring 0 keeps 12.
        gridCount->setValue(8);
        states << w.document()->state();
        QCOMPARE(w.scene().ring(1).gridItems(), 8);
        QCOMPARE(w.scene().ring(0).gridItems(), 12);
        w.findChild<QToolButton *>(QStringLiteral("btnAddRing"))->click();
        states << w.document()->state();
        QCOMPARE(w.scene().ringCount(), 3);
        QCOMPARE(w.document()->undoStack()->undoText(), QStringLiteral("Add ring"));
        w.findChild<QToolButton *>(QStringLiteral("btnRemoveRing"))->click();
        states << w.document()->state();
        QCOMPARE(w.document()->undoStack()->undoText(), QStringLiteral("Remove ring"));

        QAction *undo = action(w, "actUndo");
        QAction *redo = action(w, "actRedo");
        // At each undo the scene's ring count and the panel follow the document, not only its
        // state.
        for (int i = states.size() - 2; i >= 0; --i) {
            undo->trigger();
            QCOMPARE(w.document()->state(), states.at(i));
            QCOMPARE(w.scene().ringCount(), ringCount(states.at(i).design));
            QCOMPARE(w.parameterPanel()->design(), states.at(i).design);
        }
        for (int i = 1; i < states.size(); ++i) {
            redo->trigger();
            QCOMPARE(w.document()->state(), states.at(i));
        }
    }

    // Ctrl+Z undoes the design also while a number field has the focus: the field only takes
    // it for typing of its own that is not committed yet.
    void undoKeyReachesTheDesignFromAField()
    {
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *field = w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->editor();
        field->setFocus();
        field->selectAll();
        // Return commits the typed number as an undo step of its own.
        QTest::keyClicks(field, QStringLiteral("24"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(w.document()->design().rings.front().gridCount, 24.0);
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        // Applying the preset must not move the focus out of the field, so the keys below still go
        // to it.
        QVERIFY(field->hasFocus());
        QTest::keySequence(field, QKeySequence::Undo);
        QCOMPARE(w.document()->design().rings.front().gridCount, 24.0); // the preset is undone
        QTest::keySequence(field, QKeySequence::Undo);
        // 13 is the grid count of the design the window starts with.
        QCOMPARE(w.document()->design().rings.front().gridCount, 13.0); // and the typed number
        QTest::keySequence(field, QKeySequence::Redo);
        QCOMPARE(w.document()->design().rings.front().gridCount, 24.0);

        // Typing not yet committed is the field's own to undo.
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keySequence(field, QKeySequence::Undo);
        QCOMPARE(field->text(), QStringLiteral("24"));
        QCOMPARE(w.document()->design().rings.front().gridCount, 24.0);
    }

    void undoKeyReachesTheDesignFromTheFontBox()
    {
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The preset is the only step, so undoing it from the font box must give back the starting
        // design.
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        TComboEdit *box = w.parameterPanel()->fontBox();
        box->setFocus();
        QVERIFY(box->hasFocus());
        QTest::keySequence(box, QKeySequence::Undo);
        QCOMPARE(w.document()->design(), defaultDialPreset().design);
    }

    // A number typed but not committed when a command comes by shortcut is part of the design
    // that command sees: saved, asked about, copied.
    void typingNotCommittedCounts()
    {
        QTemporaryDir dir;
        const QString path = writeProject(dir, QStringLiteral("typed.kvorn"),
                                          defaultDialPreset().design);
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.loadProject(path, nullptr));
        QLineEdit *field = w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->editor();
        field->setFocus();
        field->selectAll();
        // The number is not committed with Return; Save alone must take it into the file.
        QTest::keyClicks(field, QStringLiteral("45"));
        QTest::keySequence(field, QKeySequence::Save);
        QVERIFY(readFileBytes(path).contains("edGridCount=45"));

        // Typing 33 makes the design differ from the saved 45, so closing asks; Cancel keeps the
        // window and the typed value now stands in the design.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("33"));
        answerSaveQuestion(w, QMessageBox::Cancel, [&] { w.close(); });
        QVERIFY(w.isVisible());
        QCOMPARE(w.document()->design().rings.front().gridCount, 33.0);
    }

    // Undoing an Open returns to the file the design came from, with its own unsaved changes.
    void undoingALoadReturnsToTheFileBefore()
    {
        QTemporaryDir dir;
        const QString a = writeProject(dir, QStringLiteral("a.kvorn"), defaultDialPreset().design);
        const QString b = writeProject(dir, QStringLiteral("b.kvorn"),
                                       findDialPreset(QStringLiteral("Grid 360"))->design);
        TFormMain w;
        QVERIFY(w.loadProject(a, nullptr));
        // An unsaved edit of a, so opening b asks first; Discard lets the open go on.
        w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->setValue(20);
        answerSaveQuestion(w, QMessageBox::Discard, [&] { QVERIFY(w.openProject(b)); });
        // windowTitle() keeps the raw "[*]" placeholder; b has just been loaded, so it is not
        // modified.
        QCOMPARE(w.windowTitle(), QStringLiteral("b.kvorn[*] - Quorvel - 1.0"));
        QVERIFY(!w.isWindowModified());

        // Undo brings back a's path together with its unsaved edit of 20, so the window is marked
        // modified again.
        action(w, "actUndo")->trigger();
        QCOMPARE(w.document()->filePath(), a);
        QCOMPARE(w.windowTitle(), QStringLiteral("a.kvorn[*] - Quorvel - 1.0"));
        QVERIFY(w.isWindowModified());
        QCOMPARE(w.document()->design().rings.front().gridCount, 20.0);
        // Save goes to the path undo returned to; b must still hold exactly the bytes it was
        // written with.
        action(w, "actSave")->trigger();
        QVERIFY(readFileBytes(a).contains("edGridCount=20"));
        QCOMPARE(
            readFileBytes(b),
            encodeProjectText(projectLines(findDialPreset(QStringLiteral("Grid 360"))->design)));

        // Redo returns to b as loaded, with nothing unsaved.
        action(w, "actRedo")->trigger();
        QCOMPARE(w.document()->filePath(), b);
        QVERIFY(!w.isWindowModified());
    }

    void titleNamesTheFileAndMarksChanges()
    {
        QTemporaryDir dir;
        TFormMain w;
        // With no file and no change, the title is the program's name alone, with no "Untitled"
        // and no mark.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel - 1.0"));
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Untitled[*] - Quorvel - 1.0"));
        QVERIFY(w.isWindowModified());

        const QString path = dir.filePath(QStringLiteral("gauge.kvorn"));
        // The nullptr argument is passed as in every other direct save or load call.
        QVERIFY(w.saveProject(path, nullptr));
        QCOMPARE(w.windowTitle(), QStringLiteral("gauge.kvorn[*] - Quorvel - 1.0"));
        QVERIFY(!w.isWindowModified());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Saved gauge.kvorn"));
        w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->setValue(30);
        QVERIFY(w.isWindowModified());
        // Undo back to the saved design clears the modified mark.
        action(w, "actUndo")->trigger();
        QVERIFY(!w.isWindowModified());

        // New on an unchanged design asks nothing and returns to the starting design with no file
        // name.
        action(w, "actNew")->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel - 1.0"));
        QCOMPARE(w.document()->design(), defaultDialPreset().design);
    }

    // What the title shows: the program's name alone until an untitled design changes, then
    // "Untitled", or the file's name; "*" while there are unsaved changes.
    void titleStates_data()
    {
        // Each row is a list of step words run in order, and the title the platform should show
        // afterwards; "*" appears there because shownTitle reads the title after "[*]" is
        // replaced.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::newRow("at start") << QStringList() << "Quorvel - 1.0";
        QTest::newRow("untitled, changed") << QStringList{"change"} << "Untitled* - Quorvel - 1.0";
        // Undoing the only change returns to the starting design, so the title goes back to the
        // name alone.
        QTest::newRow("untitled, changed back") << QStringList{"change", "undo"} << "Quorvel - 1.0";
        QTest::newRow("untitled, the same preset") << QStringList{"default"} << "Quorvel - 1.0";
        QTest::newRow("saved") << QStringList{"change", "save"} << "gauge.kvorn - Quorvel - 1.0";
        QTest::newRow("saved, changed")
            << QStringList{"change", "save", "change"} << "gauge.kvorn* - Quorvel - 1.0";
        // Saving an unchanged design still gives it a file; New must then drop the file's name.
        QTest::newRow("new after a file") << QStringList{"save", "new"} << "Quorvel - 1.0";
    }
    void titleStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        TFormMain w;
        // Each change sets a new value, 21 then 22, so a change after a save differs from what was
        // saved and from the default 13.
        int changes = 0;
        for (const QString &step : steps) {
            if (step == QLatin1String("change"))
                w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))
                    ->setValue(20 + ++changes);
            else if (step == QLatin1String("undo"))
                action(w, "actUndo")->trigger();
            else if (step == QLatin1String("default"))
                w.applyPreset(defaultDialPreset());
            else if (step == QLatin1String("save"))
                QVERIFY(w.saveProject(dir.filePath(QStringLiteral("gauge.kvorn")), nullptr));
            else if (step == QLatin1String("new"))
                action(w, "actNew")->trigger();
        }
        QCOMPARE(shownTitle(w), shown);
    }

    // Ctrl+S writes the file the design came from, and asks for a name only when there is none.
    void saveWritesTheCurrentFile()
    {
        // Loaded from a file, so Save below must write there without a dialog.
        QTemporaryDir dir;
        const QString path = writeProject(dir, QStringLiteral("mine.kvorn"),
                                          findDialPreset(QStringLiteral("Grid 360"))->design);
        TFormMain w;
        QVERIFY(w.loadProject(path, nullptr));
        w.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->setValue(19);
        QCOMPARE(action(w, "actSave")->shortcut(), QKeySequence(QKeySequence::Save));
        action(w, "actSave")->trigger();
        QVERIFY(readFileBytes(path).contains("edGridCount=19"));
        QVERIFY(!w.document()->isModified());

        // After New there is no path, so Save opens the save dialog "SD"; accept is invoked by
        // name as a slot, the same as the dialog's own OK button.
        action(w, "actNew")->trigger();
        const QString chosen = dir.filePath(QStringLiteral("fresh.kvorn"));
        whileDialogOpen(
            w, "SD",
            [&](QFileDialog *d) {
                d->selectFile(chosen);
                QMetaObject::invokeMethod(d, "accept");
            },
            [&] { action(w, "actSave")->trigger(); });
        QCOMPARE(w.document()->filePath(), chosen);
        // The new file holds the starting design, whose grid count is 13.
        QVERIFY(readFileBytes(chosen).contains("edGridCount=13"));
    }

    // Closing with unsaved changes asks; what each answer writes and keeps.
    void closingAsksFirst_data()
    {
        // answer is a QMessageBox::StandardButton stored as int; closed and written are what that
        // answer must lead to; byKey presses the button by its letter instead of a click.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Save") << int(QMessageBox::Save) << true << true << false;
        QTest::newRow("Discard") << int(QMessageBox::Discard) << true << false << false;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("Save by its key") << int(QMessageBox::Save) << true << true << true;
        QTest::newRow("Discard by its key") << int(QMessageBox::Discard) << true << false << true;
        QTest::newRow("Cancel by its key") << int(QMessageBox::Cancel) << false << false << true;
    }
    void closingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        QFETCH(bool, byKey);
        QTemporaryDir dir;
        const QString path = writeProject(dir, QStringLiteral("kept.kvorn"),
                                          defaultDialPreset().design);
        // The bytes before the question, so "written" can be judged by any change at all.
        const QByteArray before = readFileBytes(path);
        TFormMain w;
        w.show();
        QVERIFY(w.loadProject(path, nullptr));
        // The preset makes unsaved changes, so closing has to ask.
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        answerSaveQuestion(
            w, QMessageBox::StandardButton(answer), [&] { w.close(); }, byKey);
        QCOMPARE(!w.isVisible(), closed);
        QCOMPARE(readFileBytes(path) != before, written);
        // A written file holds the preset's design, checked by its font.
        if (written)
            QVERIFY(readFileBytes(path).contains("edFontName=Impact"));
    }

    void unchangedDesignClosesWithoutAsking()
    {
        TFormMain w;
        w.show();
        // close() must return true here with no question raised, since no answer to one is given.
        w.applyPreset(defaultDialPreset()); // the design it started with: nothing to lose
        QVERIFY(w.close());
    }

    void newAndOpenAskToo()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        // Cancel to New keeps the changed design; Cancel to Load asks the same question and keeps
        // it too.
        answerSaveQuestion(w, QMessageBox::Cancel, [&] { action(w, "actNew")->trigger(); });
        QCOMPARE(w.document()->design(), findDialPreset(QStringLiteral("Clock - 01"))->design);
        answerSaveQuestion(w, QMessageBox::Cancel, [&] { action(w, "actLoad")->trigger(); });
        answerSaveQuestion(w, QMessageBox::Discard, [&] { action(w, "actNew")->trigger(); });
        QCOMPARE(w.document()->design(), defaultDialPreset().design);
    }

    // Newest first, eight at most, each once; a file that has gone leaves the list with a
    // message; the list is kept in the settings.
    void recentFiles()
    {
        // Ten files loaded in order, then p5 loaded again: it moves to the front, and with eight
        // kept the list is p5, p9, p8, p7, p6, p4, p3, p2, dropping p1 and p0.
        QTemporaryDir dir;
        QStringList paths;
        {
            TFormMain w;
            for (int i = 0; i < 10; ++i) {
                paths << writeProject(dir, QStringLiteral("p%1.kvorn").arg(i),
                                      defaultDialPreset().design);
                QVERIFY(w.loadProject(paths.last(), nullptr));
            }
            QVERIFY(w.loadProject(paths.at(5), nullptr));
            QStringList expected{paths.at(5), paths.at(9), paths.at(8), paths.at(7),
                                 paths.at(6), paths.at(4), paths.at(3), paths.at(2)};
            QCOMPARE(w.recentFiles(), expected);
        }
        // A new window reads the list back from the settings.
        TFormMain w;
        QCOMPARE(w.recentFiles().size(), TFormMain::RecentFileCount);
        QCOMPARE(w.recentFiles().first(), paths.at(5));
        // p9 is second in the list, so "actRecent2" opens it: menu numbers count from 1.
        QVERIFY(QFile::remove(paths.at(9)));
        QString shown;
        whileDialogOpen<QMessageBox>(
            w, nullptr,
            [&](QMessageBox *box) {
                shown = box->text();
                box->accept();
            },
            [&] { action(w, "actRecent2")->trigger(); });
        // The message names the missing path, and the entry leaves the list.
        QVERIFY2(shown.contains(paths.at(9)), qPrintable(shown));
        QVERIFY(!w.recentFiles().contains(paths.at(9)));

        // With p9 gone the list is p5, p8, p7, so the third entry is p7, which was fourth before
        // the removal.
        action(w, "actRecent3")->trigger(); // was fourth: p7
        QCOMPARE(w.document()->filePath(), paths.at(7));
        QCOMPARE(w.recentFiles().first(), paths.at(7));

        action(w, "actClearRecent")->trigger();
        QVERIFY(w.recentFiles().isEmpty());
        // A window built afterwards finds the list empty too, so clearing reached the settings.
        QVERIFY(TFormMain().recentFiles().isEmpty());
    }

    void fileOnTheCommandLineOpens()
    {
        QTemporaryDir dir;
        const QString path = writeProject(dir, QStringLiteral("arg.kvorn"),
                                          findDialPreset(QStringLiteral("Grid 360"))->design);
        TFormMain w;
        // The argument list starts with the program's name, and the file follows it.
        w.openFromCommandLine({QStringLiteral("quorvel"), path});
        QCOMPARE(w.document()->filePath(), path);
        QCOMPARE(w.document()->design(), findDialPreset(QStringLiteral("Grid 360"))->design);

        QString shown;
        whileDialogOpen<QMessageBox>(
            w, nullptr,
            [&](QMessageBox *box) {
                shown = box->text();
                box->accept();
            },
            [&] {
                // A path that does not exist raises a message naming it and leaves the loaded file
                // in place.
                w.openFromCommandLine({QStringLiteral("quorvel"), dir.filePath("missing.kvorn")});
            });
        QVERIFY2(shown.contains(dir.filePath(QStringLiteral("missing.kvorn"))), qPrintable(shown));
        QCOMPARE(w.document()->filePath(), path);
    }

    // A dropped project is taken as a copy, never a move: a source that honours a move would
    // delete the user's file.
    void droppedProjectOpens_data()
    {
        // Ints in the data rows, turned back into flags below.
        QTest::addColumn<int>("offered");   // what the source allows
        QTest::addColumn<int>("modifiers"); // Shift asks for a move
        QTest::addColumn<bool>("taken");
        QTest::newRow("copy") << int(Qt::CopyAction) << int(Qt::NoModifier) << true;
        QTest::newRow("copy or move")
            << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::NoModifier) << true;
        QTest::newRow("move asked for")
            << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier) << true;
        QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::NoModifier) << false;
    }
    void droppedProjectOpens()
    {
        QFETCH(int, offered);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString path = writeProject(dir, QStringLiteral("dropped.kvorn"),
                                          findDialPreset(QStringLiteral("Clock - 03"))->design);
        TFormMain w;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Each row's allowed actions and modifiers go to both the enter and the drop event.
        const auto actions = Qt::DropActions(offered);
        const auto keys = Qt::KeyboardModifiers(modifiers);
        QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, keys);
        // Starts unaccepted, so acceptance below can only come from the window's own handler.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&w, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDropEvent drop(QPointF(10, 10), actions, &data, Qt::LeftButton, keys);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&w, &drop);
        QCOMPARE(drop.isAccepted(), taken);
        // A refused drop must open nothing, even after queued events have run.
        if (!taken) {
            QCoreApplication::processEvents();
            QCOMPARE(w.document()->filePath(), QString());
            return;
        }
        // The window sets copy as the drop action even when Shift asks for a move, so the source
        // keeps its file.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // QTRY_COMPARE polls, as the project opens a moment after the drop event returns.
        QTRY_COMPARE(w.document()->filePath(), path);
        QCOMPARE(w.document()->design(), findDialPreset(QStringLiteral("Clock - 03"))->design);
        QVERIFY(QFileInfo::exists(path));
    }

    void droppedPictureIsRefused()
    {
        QTemporaryDir dir;
        TFormMain w;
        QMimeData picture;
        // The picture file need not exist; its kind alone is enough for refusal.
        picture.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("dial.png")))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &picture, Qt::LeftButton,
                                Qt::NoModifier);
        refused.setAccepted(false);
        QCoreApplication::sendEvent(&w, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // Dialogs start where that kind of file went last, kept in the settings; exports are
    // named after the project.
    void dialogsRememberTheirFolders()
    {
        QTemporaryDir projects;
        QTemporaryDir images;
        {
            TFormMain w;
            // Saving under a name in the project folder gives the project its name and remembers
            // that folder.
            whileDialogOpen(
                w, "SD",
                [&](QFileDialog *d) {
                    d->selectFile(projects.filePath(QStringLiteral("gauge.kvorn")));
                    QMetaObject::invokeMethod(d, "accept");
                },
                [&] { action(w, "actSaveAs")->trigger(); });
            whileDialogOpen(
                w, "SaveDialog1",
                [&](QFileDialog *d) {
                    // The export dialog proposes a name built from the project's name and the
                    // image size: "gauge" with 512 gives "gauge - 512.png".
                    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(),
                             QStringLiteral("gauge - 512.png"));
                    d->selectFile(images.filePath(QStringLiteral("gauge - 512.png")));
                    QMetaObject::invokeMethod(d, "accept");
                },
                [&] { action(w, "actExportPNG512")->trigger(); });
            QVERIFY(QFileInfo::exists(images.filePath(QStringLiteral("gauge - 512.png"))));
            QCOMPARE(w.statusBar()->currentMessage(),
                     QStringLiteral("Exported gauge - 512.png (512 \u00d7 512)"));
        }
        // A new window reads both folders from the settings: the open dialog starts in the project
        // folder and the image export in the image folder.
        TFormMain w;
        whileDialogOpen(
            w, "OD",
            [&](QFileDialog *d) { QCOMPARE(d->directory().absolutePath(), projects.path()); },
            [&] { action(w, "actLoad")->trigger(); });
        whileDialogOpen(
            w, "SaveDialog1",
            [&](QFileDialog *d) { QCOMPARE(d->directory().absolutePath(), images.path()); },
            [&] { action(w, "actExportPng1024")->trigger(); });
    }

    void menusHaveKeys()
    {
        TFormMain w;
        QStringList titles;
        // The top-level entries of the menu bar, with their mnemonic ampersands kept.
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Preset", "&Help"}));
        QCOMPARE(action(w, "actLoad")->shortcut(), QKeySequence(QKeySequence::Open));
        // The platform's key, or Ctrl+Shift+S where it has none.
        const QList<QKeySequence> saveAs = QKeySequence::keyBindings(QKeySequence::SaveAs);
        QCOMPARE(action(w, "actSaveAs")->shortcut(),
                 saveAs.isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Shift+S")) : saveAs.first());
        QCOMPARE(action(w, "actNew")->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(action(w, "actQuit")->shortcut(), QKeySequence(QKeySequence::Quit));
        QCOMPARE(action(w, "actAbout")->shortcut(), QKeySequence(QKeySequence::HelpContents));
        QCOMPARE(action(w, "actCopyImage")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(action(w, "actPrint")->shortcut(), QKeySequence(QKeySequence::Print));
    }

    void saveProjectKeyAsksForAName()
    {
        TFormMain w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The dialog callback does nothing; the check is that Ctrl+Shift+S opens the save dialog
        // "SD" on an untitled design.
        whileDialogOpen(
            w, "SD", [](QFileDialog *) {},
            [&] { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); });
    }

    // Every item of the File menu has a letter of its own to pick it with; the texts read as
    // they did.
    void fileMenuItemsHaveTheirOwnLetters()
    {
        TFormMain w;
        // The first entry of the menu bar is File.
        QMenu *file = w.menuBar()->actions().first()->menu();
        QStringList shown;
        QList<QKeySequence> letters;
        for (QAction *a : file->actions()) {
            // Separators have no text and no letter.
            if (a->isSeparator())
                continue;
            const QKeySequence letter = QKeySequence::mnemonic(a->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(a->text()));
            // A letter used twice would make it ambiguous which item a keypress picks.
            QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
            letters << letter;
            // The text with its ampersands removed, for comparison with the list below.
            shown << QString(a->text()).remove(u'&');
        }
        QCOMPARE(shown,
                 (QStringList{"New", "Load project", "Open recent", "Save", "Save project",
                              "Export: PNG-512", "Export: PNG-1024", "Export: PNG-1280",
                              "Export: PNG-1600", "Export: PNG-2048", "Export: PNG\u2026",
                              "Export: SVG\u2026", "Export: PDF\u2026", "Export: DXF\u2026",
                              "Export: Gauge set\u2026", "Print\u2026", "Copy image", "Quit"}));
    }

    // The unsaved-changes question reads as the platform words it, with a letter for each
    // answer.
    void saveQuestionButtonsHaveLetters()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        whileDialogOpen<QMessageBox>(
            w, "SaveChangesBox",
            [](QMessageBox *box) {
                QList<QKeySequence> letters;
                // Each answer's text must match, ampersands aside, what a plain QMessageBox shows
                // for that standard button on this platform, and the three letters must all
                // differ.
                for (auto button : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
                    const QString text = box->button(button)->text();
                    QMessageBox plain;
                    plain.setStandardButtons(button);
                    QCOMPARE(QString(text).remove(u'&'),
                             QString(plain.button(button)->text()).remove(u'&'));
                    const QKeySequence letter = QKeySequence::mnemonic(text);
                    QVERIFY2(!letter.isEmpty() && !letters.contains(letter), qPrintable(text));
                    letters << letter;
                }
            },
            [&] { action(w, "actNew")->trigger(); });
    }

    // Replacing a file asks first, in the platform's own way.
    void saveDialogsConfirmOverwriting_data()
    {
        // The object name of the save dialog each command opens, and the command itself.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("command");
        QTest::newRow("project") << "SD"
                                 << "actSaveAs";
        QTest::newRow("image") << "SaveDialog1"
                               << "actExportPNG512";
        QTest::newRow("vector") << "VectorSaveDialog"
                                << "actExportSvg";
    }
    void saveDialogsConfirmOverwriting()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, command);
        TFormMain w;
        // The vector export asks for the size first.
        const DialogWatch<QDialog> size(w, "DiameterDialog", [](QDialog *d) { d->accept(); });
        bool confirms = false;
        // Confirming is the file dialog's own behaviour, on whenever DontConfirmOverwrite is off.
        whileDialogOpen(
            w, qPrintable(dialog),
            [&](QFileDialog *d) { confirms = !d->testOption(QFileDialog::DontConfirmOverwrite); },
            [&] { action(w, qPrintable(command))->trigger(); });
        QVERIFY(confirms);
    }

    // File dialogs take longer to build than the rest of the window: none is built before it
    // is needed, and each, once built, is the one used from then on.
    void fileDialogsAreBuiltWhenFirstNeeded()
    {
        TFormMain w;
        // Building the window creates no file dialog.
        QVERIFY(w.findChildren<QFileDialog *>().isEmpty());
        QFileDialog *first = nullptr;
        for (int i = 0; i < 2; ++i) {
            // Opened twice; the first dialog seen is kept, and the later one is not recorded.
            whileDialogOpen(
                w, "OD", [&](QFileDialog *d) { first = first ? first : d; },
                [&] { action(w, "actLoad")->trigger(); });
        }
        // Exactly one file dialog exists after both opens, and it is the one seen first.
        QCOMPARE(w.findChildren<QFileDialog *>(), QList<QFileDialog *>{first});
    }
};

// QTEST_MAIN supplies main(), creating the application object and running every private slot as a
// test.
QTEST_MAIN(TestDocumentCommands)
#include "tst_documentCommands.moc"
