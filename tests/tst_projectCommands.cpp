/*
 * Drives the main window's project and export commands end to end. It saves a design and loads it
 * back, checks the exact bytes of a saved default design, and covers loads that change only named
 * controls or survive garbage. It also covers load and save failures that must leave the window
 * and the disk as they were, the Save As and export dialogs, and the export actions' names and
 * tags. Each slot builds its own TFormMain and keeps its files in a QTemporaryDir, which is
 * removed with its contents when the slot ends. Dialog tests give whileDialogOpen the dialog's
 * object name, a callback that inspects and closes the dialog, and the trigger that opens it.
 */
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "designInput.h"
#include "dialogWatch.h"
#include "dialPresets.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "isolatedSettings.h"
#include "main.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "tinyVolume.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A design unlike any preset in every control.
DialDesign unusualDesign()
{
    // Only the front ring of a default DialDesign is changed. The font name holds a non-ASCII
    // character and an equals sign, so saving it needs more than ASCII and loading it needs the
    // line split at its first equals only.
    DialDesign d;
    d.rings.front().gridCount = 11;
    d.rings.front().dividersCount = 9;
    d.rings.front().angleLength = 123;
    d.rings.front().angleStart = 45;
    d.rings.front().labels = true;
    d.rings.front().fontName = QStringLiteral("Z\u00fcrich = Sans");
    d.rings.front().labelMaxNumber = 399;
    d.rings.front().labelRadius = 51;
    d.rings.front().labelsSize = 17;
    d.rings.front().autorotateLabels = true;
    d.rings.front().gridRadius = 77;
    d.rings.front().gridLength = 13;
    d.rings.front().gridWidth = 7;
    d.rings.front().dividerWidth = 2;
    d.rings.front().hideFirst = true;
    d.rings.front().hideLast = true;
    return d;
}

} // namespace

// The IsolatedSettings member is built before the first slot runs and lives until the test object
// is destroyed.
class TestProjectCommands : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;

private slots:
    void roundTripOfEveryControl()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("design.kvorn"));
        TFormMain w;
        enterDesign(w, unusualDesign());
        QString error;
        // The error text goes to QVERIFY2 so that a failed save prints its reason.
        QVERIFY2(w.saveProject(path, &error), qPrintable(error));

        // Preset 2 overwrites the controls, so a load that changed nothing would fail the
        // comparison with unusualDesign() below.
        w.applyPreset(dialPresets()[2]);
        QVERIFY2(w.loadProject(path, &error), qPrintable(error));
        QCOMPARE(w.parameterPanel()->design(), unusualDesign());
        // The grid model follows the loaded controls: its item count is the ring's gridCount of 11
        // and its font is the saved name.
        QCOMPARE(w.gridModel().gridItems(), 11);
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Z\u00fcrich = Sans"));
    }

    void exactBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("default.kvorn"));
        TFormMain w; // opens with the Default design, whose font box is empty: no line for it
        QVERIFY(w.saveProject(path, nullptr));
        // Fifteen lines in a fixed, non-alphabetical order, each ending in CRLF, with no byte
        // order mark since every character is ASCII.
        QCOMPARE(readFileBytes(path),
                 QByteArray("edAngleLength=360\r\nedAngleStart=270\r\nedDividersCount=5\r\n"
                            "edGridCount=13\r\nedLabelRadius=79\r\ncbLabels=true\r\n"
                            "edGridRadius=94\r\nedGridLength=4\r\nedGridWidth=3\r\n"
                            "edDividerWidth=1\r\nedLabelsSize=11\r\n"
                            "cbAutorotateLabels=true\r\ncbLabelMaxNumber=60\r\n"
                            "cbHideLast=false\r\ncbHideFirst=true\r\n"));
    }

    void loadingChangesOnlyNamedControls()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.kvorn"));
        // The file names a single control, edGridCount.
        writeFileBytes(path, "edGridCount=7\r\n");
        TFormMain w;
        // A font typed before the load must survive it, since the file has no edFontName line.
        w.findChild<TComboEdit *>(QStringLiteral("edFontName"))->setText(QStringLiteral("Verdana"));
        DialDesign expected = w.parameterPanel()->design();
        expected.rings.front().gridCount = 7;
        // Taken just before the load, so the comparison below counts only the repaints the load
        // caused.
        const int repaints = w.paintBox()->repaintRequests();
        QVERIFY(w.loadProject(path, nullptr));
        QCOMPARE(w.parameterPanel()->design(), expected);
        QCOMPARE(w.paintBox()->repaintRequests(), repaints + 1); // one per changed control
    }

    void loadsEveryEncoding()
    {
        TFormMain w;
        // A UTF-16 LE fixture with a mark; its font name carries a character outside Latin-1, and
        // its grid count must reach the grid model.
        QVERIFY(
            w.loadProject(QStringLiteral(QUORVEL_FIXTURES "/projects/utf16le-bom.kvorn"), nullptr));
        QCOMPARE(w.findChild<TComboEdit *>(QStringLiteral("edFontName"))->text(),
                 QStringLiteral("Z\u00fcrich \u20ac"));
        QCOMPARE(w.gridModel().gridItems(), 7);
    }

    void garbageLoadsWhatMakesSense()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("garbage.kvorn"));
        // Readable lines sit around the garbage. cbLabels=yes is no true value, so labels end
        // unchecked. edGridWidth=8 and, after a 768 KiB line, edGridLength=99 still load, so
        // neither stray bytes nor a very long line stop the rest of the file.
        static const char head[] = "\x00\xff\xfe=\r\n=\n===\rcbLabels=yes\r\nedGridWidth=8\n";
        // sizeof minus one drops only the literal's terminating NUL; building the array from the
        // pointer alone would stop at the leading NUL.
        QByteArray bytes(head, sizeof(head) - 1);
        bytes += QByteArray(768 * 1024, 'x') + "\nedGridLength=99\n"; // a line of 768 KiB
        writeFileBytes(path, bytes);
        TFormMain w;
        QVERIFY(w.loadProject(path, nullptr));
        const DialDesign d = w.parameterPanel()->design();
        QVERIFY(!d.rings.front().labels);
        QCOMPARE(d.rings.front().gridWidth, 8.0);
        QCOMPARE(d.rings.front().gridLength, 99.0);
    }

    void loadFailuresChangeNothing_data()
    {
        // Each row names a path under the temporary folder that cannot be read as a project. The
        // slot builds every fixture in every row, so each path sits beside the others.
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing.kvorn";
        QTest::newRow("a folder") << "afolder";
        QTest::newRow("below a regular file") << "afile/x.kvorn";
        QTest::newRow("a named pipe") << "apipe";
        QTest::newRow("not a project") << "picture.png";
    }

    void loadFailuresChangeNothing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // A project itself, so that reading it in place of the path below would show.
        const FileInTheWay afile(dir.filePath(QStringLiteral("afile")), "edGridCount=3");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer appears,
        // so this row also shows that the load returns without waiting on it.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("apipe"))).constData(), 0600),
            0);
        // A regular file holding only the bytes a PNG image starts with: readable, yet with no
        // project line.
        writeFileBytes(dir.filePath(QStringLiteral("picture.png")), "\x89PNG\r\n\x1a\n");
        TFormMain w;
        const DialDesign before = w.parameterPanel()->design();
        QString error;
        QVERIFY(!w.loadProject(dir.filePath(name), &error));
        // The message must quote the full path that was asked for.
        QVERIFY2(error.contains(dir.filePath(name)), qPrintable(error));
        QCOMPARE(w.parameterPanel()->design(), before);
    }

    void saveFailuresKeepTheDisk_data()
    {
        // Each row is a path that cannot be written: its folder is missing, a folder already has
        // that name, or its parent is a regular file.
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "missing/x.kvorn";
        QTest::newRow("a folder in the way") << "afolder";
        QTest::newRow("below a regular file") << "afile/x.kvorn";
    }

    void saveFailuresKeepTheDisk()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Built without content this time; verifyKept checks that it is unchanged after a save was
        // tried below it.
        const FileInTheWay afile(dir.filePath(QStringLiteral("afile")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        TFormMain w;
        QString error;
        QVERIFY(!w.saveProject(dir.filePath(name), &error));
        QVERIFY2(error.contains(dir.filePath(name)), qPrintable(error));
        afile.verifyKept();
        // A failed save must not replace the folder with a file.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("afolder"))).isDir());
    }

    void failedSaveKeepsTheOldFile()
    {
        // The test is skipped where the small volume cannot be mounted.
        TinyVolume volume(64);
        if (!volume.isMounted())
            QSKIP("cannot mount a small file system here");
        const QString path = volume.path(QStringLiteral("design.kvorn"));
        writeFileBytes(path, "edGridCount=3\r\n");
        // The old project is written first and the volume is filled afterwards, so the new
        // contents cannot fit. The old bytes must read back unchanged, so a save that cannot
        // finish must not leave the file cut short.
        volume.fill();
        TFormMain w;
        QString error;
        QVERIFY(!w.saveProject(path, &error));
        // The message names the path and ends its reason with the disk being full.
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("the disk is full.")),
                 qPrintable(error));
        QCOMPARE(readFileBytes(path), QByteArray("edGridCount=3\r\n"));
    }

    void saveDialogSuggestsThenRemembers()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("mine.kvorn"));
        TFormMain w;
        QAction *save = w.findChild<QAction *>(QStringLiteral("actSaveAs"));
        // The save dialog's object name is SD. The first callback checks the suggested name, then
        // picks a path and accepts.
        whileDialogOpen(
            w, "SD",
            [&](QFileDialog *d) {
                // The suggestion is a date and time stamp in digits followed by " - grid.kvorn".
                const QString suggested = QFileInfo(d->selectedFiles().value(0)).fileName();
                QVERIFY2(QRegularExpression(
                             QStringLiteral(
                                 "^\\d{4}-\\d\\d-\\d\\d - \\d\\d-\\d\\d-\\d\\d - grid\\.kvorn$"))
                             .match(suggested)
                             .hasMatch(),
                         qPrintable(suggested));
                d->selectFile(chosen);
                // Invoking the accept slot closes the dialog as accepting it by hand would, so the
                // window goes on to write the chosen file.
                QMetaObject::invokeMethod(d, "accept");
            },
            [&] { save->trigger(); });
        // The default design's grid count of 13 in the file shows that the chosen path received
        // the project.
        QVERIFY(readFileBytes(chosen).contains("edGridCount=13"));

        // Opening Save As again preselects the path saved last; rejecting the dialog writes
        // nothing.
        whileDialogOpen(
            w, "SD",
            [&](QFileDialog *d) {
                QCOMPARE(d->selectedFiles().value(0), chosen);
                d->reject();
            },
            [&] { save->trigger(); });
    }

    void exportIsReportedEvenWhenCancelled()
    {
        TFormMain w;
        // The spy counts exportRequested, which must fire once, before the dialog opens, with the
        // pixel size as its first argument.
        QSignalSpy reported(&w, &TFormMain::exportRequested);
        whileDialogOpen(
            w, "SaveDialog1",
            [&](QFileDialog *d) {
                QVERIFY(reported.size() == 1); // before the dialog
                const QString suggested = QFileInfo(d->selectedFiles().value(0)).fileName();
                QVERIFY2(suggested.endsWith(QStringLiteral(" - 1600 - grid.png")),
                         qPrintable(suggested));
                // Cancelling must neither take back nor repeat the report.
                d->reject();
            },
            [&] { w.findChild<QAction *>(QStringLiteral("actExportPng1600"))->trigger(); });
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().first().toInt(), 1600);
    }

    void exportLeavesTheScreenAlone()
    {
        QTemporaryDir dir;
        TFormMain w;
        w.show();
        // The window must be exposed so that the paint box has an on-screen width to return to.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        // Exports at 1024 pixels square, with no error text requested.
        QVERIFY(w.exportImage(path, 1024, nullptr));
        QCOMPARE(QImage(path).size(), QSize(1024, 1024));
        QCOMPARE(w.gridModel().sizeW(), 1024.0f); // kept until the next paint
        // grab() renders the paint box, which paints it and gives the model the widget's own width
        // again.
        w.paintBox()->grab();
        QCOMPARE(w.gridModel().sizeW(), float(w.paintBox()->width()));
    }

    void closingWithAHalfTypedValue()
    {
        // Allocated on the heap so that it can be deleted while still shown, with focus in an
        // edited field.
        auto *w = new TFormMain;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The combo track bar's own line editor holds the half-typed 7.
        QLineEdit *field = w->findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->editor();
        field->setFocus();
        field->setText(QStringLiteral("7"));
        delete w; // hiding commits the field on the way out; nothing may reach the freed model
    }

    void exportActions()
    {
        TFormMain w;
        for (int size : {512, 1024, 1280, 1600, 2048}) {
            // The 512 action's name spells PNG in capitals, unlike the others.
            const QString name = size == 512 ? QStringLiteral("actExportPNG512")
                                             : QStringLiteral("actExportPng%1").arg(size);
            QAction *a = w.findChild<QAction *>(name);
            QVERIFY2(a, qPrintable(name));
            // The ampersand marks a menu mnemonic and is removed before comparing.
            QCOMPARE(QString(a->text()).remove(u'&'), QStringLiteral("Export: PNG-%1").arg(size));
            QCOMPARE(a->statusTip(), QStringLiteral("Export as PNG %1x%1 pix").arg(size));
            // Each action carries its pixel size in a dynamic property named tag.
            QCOMPARE(a->property("tag").toInt(), size);
        }
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot.
QTEST_MAIN(TestProjectCommands)
#include "tst_projectCommands.moc"
