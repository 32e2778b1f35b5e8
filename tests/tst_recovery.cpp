#include "designRecovery.h"
#include "dialDocument.h"
#include "dialogWatch.h"
#include "dialPresets.h"
#include "endedProcess.h"
#include "fileHelpers.h"
#include "isolatedSettings.h"
#include "main.h"
#include "processStamp.h"
#include "projectFile.h"
#include "recoveryCopy.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <QUndoStack>

#ifdef Q_OS_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const DialDesign &presetDesign(const char *name)
{
    return findDialPreset(QString::fromLatin1(name))->design;
}

// What the child window edits: the dual speedometer with 17 main marks on ring 1.
DialDesign editedDesign()
{
    DialDesign d = presetDesign("Speedometer km/h + mph");
    d.rings.front().gridCount = 17;
    return d;
}

// Runs a window that opens `project` (none when empty) and edits it, and kills it the way a
// crash would once its recovery copy is written; *copy is where that copy lies.
void editAndKill(const QString &project, QString *copy)
{
    QProcess child;
    child.start(QStringLiteral(QUORVEL_EDIT_AND_WAIT),
                project.isEmpty() ? QStringList() : QStringList{project});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    for (int wait = 0; wait < 8 && !child.canReadLine() && child.state() == QProcess::Running;
         ++wait)
        child.waitForReadyRead(15000);
    *copy = QString::fromLocal8Bit(child.readLine()).trimmed();
    child.kill(); // SIGKILL: nothing runs on the way out
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(!copy->isEmpty(), child.readAllStandardError().constData());
}

// The title as the platform shows it.
QString shownTitle(TFormMain &w)
{
    w.winId();
    return w.windowHandle()->title();
}

// Whether `w` asks about any recovery copy.
bool offersAnything(TFormMain &w)
{
    const DialogWatch<QMessageBox> watch(w, "RecoveryBox", [](QMessageBox *) {});
    w.offerRecovery();
    return watch.seen();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedSettings> settings;

private slots:
    void init() { settings = std::make_unique<IsolatedSettings>(); }
    void cleanup() { settings.reset(); }

    // A copy holds the project's lines, the file they belong to and the time; opened as a
    // project by mistake, it draws its design.
    void copyReadsBackAsWritten()
    {
        QTemporaryDir dir;
        RecoveryCopy copy;
        copy.stamp = QStringLiteral("boot:42");
        copy.projectFile = QStringLiteral("/home/u/Zifferbl\u00e4tter/Uhr \u00e4.kvorn");
        copy.changed = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3), Qt::UTC);
        copy.lines = projectLines(editedDesign());
        const QString path = dir.filePath(recoveryFileName(4321, 2));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("4321-2.kvorn"));
        writeFileBytes(path, encodeRecoveryCopy(copy));

        RecoveryCopy read;
        QVERIFY(readRecoveryCopy(path, &read));
        QCOMPARE(read.path, path);
        QCOMPARE(read.pid, qint64(4321));
        QCOMPARE(read.stamp, copy.stamp);
        QCOMPARE(read.projectFile, copy.projectFile);
        QCOMPARE(read.changed, copy.changed);
        QCOMPARE(read.lines, copy.lines);
        QCOMPARE(read.designName(), QStringLiteral("Uhr \u00e4.kvorn"));
        read.projectFile.clear();
        QCOMPARE(read.designName(), QStringLiteral("Untitled"));

        DialDesign opened = defaultDialPreset().design;
        applyProjectLines(decodeProjectText(readFileBytes(path)), opened);
        QCOMPARE(opened, editedDesign());

        // A project file is no copy, nor is a copy under another name.
        const QString plain = dir.filePath(QStringLiteral("7-1.kvorn"));
        writeFileBytes(plain, encodeProjectText(copy.lines));
        QVERIFY(!readRecoveryCopy(plain, &read));
        const QString renamed = dir.filePath(QStringLiteral("gauge.kvorn"));
        QVERIFY(QFile::copy(path, renamed));
        QVERIFY(!readRecoveryCopy(renamed, &read));
    }

    // Copies of a process that still runs are not offered; those of one that has ended are,
    // even when a later process got its id, newest first.
    void onlyCopiesOfEndedProcessesAreOffered()
    {
        QTemporaryDir dir;
        const qint64 self = QCoreApplication::applicationPid();
        const qint64 ended = endedProcessId();
        auto write = [&](qint64 pid, int n, const QString &stamp, int day) {
            RecoveryCopy copy;
            copy.stamp = stamp;
            copy.changed = QDateTime(QDate(2024, 3, day), QTime(12, 0), Qt::UTC);
            copy.lines = projectLines(defaultDialPreset().design);
            writeFileBytes(dir.filePath(recoveryFileName(pid, n)), encodeRecoveryCopy(copy));
        };
        write(self, 1, ownProcessStamp(), 9);
        write(ended, 1, QStringLiteral("boot:1"), 7);
        write(ended, 2, QString(), 8);
#ifdef Q_OS_LINUX
        write(self, 2, QStringLiteral("an earlier boot:123"), 6);
#endif
        QStringList offered;
        for (const RecoveryCopy &copy : orphanedRecoveryCopies(dir.path()))
            offered << QFileInfo(copy.path).fileName();
        QStringList expected{recoveryFileName(ended, 2), recoveryFileName(ended, 1)};
#ifdef Q_OS_LINUX
        expected << recoveryFileName(self, 2);
#endif
        QCOMPARE(offered, expected);
    }

    // A window killed a moment ago may wait for its parent to take note of its end: its copy
    // is offered all the same.
    void killedButNotReapedCountsAsEnded()
    {
#ifndef Q_OS_LINUX
        QSKIP("process states are read from /proc");
#else
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0)
            ::_exit(0);
        const QString stat = QStringLiteral("/proc/%1/stat").arg(child);
        for (int i = 0; i < 10000 && !readFileBytes(stat).contains(") Z "); ++i)
            QThread::usleep(100);
        const bool running = isProcessRunning(child);
        ::waitpid(child, nullptr, 0);
        QVERIFY(!running);
#endif
    }

    // The copy is there exactly while the design has unsaved changes, names the file the
    // design belongs to, and never touches that file.
    void copyFollowsUnsavedChanges()
    {
        QTemporaryDir folder;
        QTemporaryDir projects;
        const QString project = projects.filePath(QStringLiteral("a.kvorn"));
        TDialDocument document;
        auto keeper = std::make_unique<TDesignRecovery>(&document, folder.path());
        keeper->setDelayMs(0);
        QSignalSpy written(keeper.get(), &TDesignRecovery::written);
        auto copy = [&] {
            RecoveryCopy read;
            if (!readRecoveryCopy(keeper->copyPath(), &read))
                return RecoveryCopy();
            return read;
        };

        const QDateTime before = QDateTime::currentDateTimeUtc();
        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(written.wait());
        const QString path = keeper->copyPath();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(),
                 recoveryFileName(QCoreApplication::applicationPid(), 1));
        QCOMPARE(copy().lines, projectLines(presetDesign("Clock - 01")));
        QCOMPARE(copy().projectFile, QString());
        QCOMPARE(copy().stamp, ownProcessStamp());
        // The time of the change, which the user knows, not of the copy.
        QVERIFY(copy().changed >= before && copy().changed <= after);

        document.markSaved(project); // saved: nothing to keep
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(keeper->copyPath(), QString());

        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        QVERIFY(written.wait());
        QCOMPARE(copy().projectFile, project);
        QCOMPARE(copy().lines, projectLines(presetDesign("Clock - 02")));
        QVERIFY(!QFileInfo::exists(project));

        document.undoStack()->undo(); // back to what was saved
        QVERIFY(!QFileInfo::exists(path));

        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 03")));
        QVERIFY(written.wait());
        document.reset(defaultDialPreset().design); // discarded for a new design
        QVERIFY(!QFileInfo::exists(path));

        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 03")));
        QVERIFY(written.wait());
        keeper.reset(); // the program's clean exit
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void unwritableFolderIsSaidOnce()
    {
        QTemporaryDir dir;
        const FileInTheWay inTheWay(dir.filePath(QStringLiteral("recovery")));
        TDialDocument document;
        TDesignRecovery keeper(&document, inTheWay.below(QStringLiteral("copies")));
        keeper.setDelayMs(0);
        QSignalSpy failed(&keeper, &TDesignRecovery::failed);
        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        QVERIFY(failed.wait());
        QVERIFY2(failed.first().first().toString().contains(QStringLiteral("recovery copy")),
                 qPrintable(failed.first().first().toString()));
        document.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        QVERIFY(!keeper.writeNow());
        QCOMPARE(failed.size(), 1);
        inTheWay.verifyKept();
    }

    // A window killed with unsaved changes offers them at the next start: recovered, they
    // are marked unsaved and belong to their file; discarded, they are gone. Either way the
    // project file is as it was, and the question comes once.
    void killedWindowOffersItsEditBack_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("recover");
        QTest::newRow("untitled, recovered") << false << true;
        QTest::newRow("saved project, recovered") << true << true;
        QTest::newRow("untitled, discarded") << false << false;
        QTest::newRow("saved project, discarded") << true << false;
    }
    void killedWindowOffersItsEditBack()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, recover);
        QTemporaryDir projects;
        QString project;
        QByteArray saved;
        if (withFile) {
            project = projects.filePath(QStringLiteral("gauge.kvorn"));
            writeFileBytes(project, encodeProjectText(projectLines(presetDesign("Clock - 01"))));
            saved = readFileBytes(project);
        }
        QString left;
        editAndKill(project, &left);
        if (QTest::currentTestFailed())
            return;
        RecoveryCopy copy;
        QVERIFY(readRecoveryCopy(left, &copy));
        QCOMPARE(copy.projectFile, project);

        TFormMain w;
        QString asked;
        whileDialogOpen<QMessageBox>(
            w, "RecoveryBox",
            [&](QMessageBox *box) {
                asked = box->text() + u'\n' + box->informativeText();
                const QString answer = recover ? QStringLiteral("Recover")
                                               : QStringLiteral("Discard");
                for (QAbstractButton *button : box->buttons()) {
                    QVERIFY(!QKeySequence::mnemonic(button->text()).isEmpty());
                    if (QString(button->text()).remove(u'&') == answer)
                        button->click();
                }
            },
            [&] { w.offerRecovery(); });
        QVERIFY2(
            asked.contains(withFile ? QStringLiteral("gauge.kvorn") : QStringLiteral("Untitled")),
            qPrintable(asked));
        QVERIFY2(
            asked.contains(QLocale().toString(copy.changed.toLocalTime(), QLocale::ShortFormat)),
            qPrintable(asked));
        QVERIFY(!QFileInfo::exists(left));
        if (withFile)
            QCOMPARE(readFileBytes(project), saved);

        if (recover) {
            QCOMPARE(w.document()->design(), editedDesign());
            QVERIFY(w.document()->isModified());
            QCOMPARE(w.document()->filePath(), project);
            QCOMPARE(shownTitle(w),
                     withFile ? QStringLiteral("gauge.kvorn* - Quorvel - 1.0")
                              : QStringLiteral("Untitled* - Quorvel - 1.0"));
            // Kept by this process now, as any unsaved change is.
            QVERIFY(QFileInfo::exists(w.recovery()->copyPath()));
            if (withFile) {
                w.document()->undoStack()->undo(); // the file as it was saved
                QCOMPARE(w.document()->design(), presetDesign("Clock - 01"));
                QVERIFY(!w.document()->isModified());
            }
        } else {
            QCOMPARE(w.document()->design(), defaultDialPreset().design);
            QVERIFY(!w.document()->isModified());
            QCOMPARE(shownTitle(w), QStringLiteral("Quorvel - 1.0"));
        }
        // Nothing more to offer: a running window's copy is its own.
        TFormMain next;
        QVERIFY(!offersAnything(next));
    }

    // Escape and the title bar's close decide later: the window starts with a new design, the
    // copy is left as it was, and the next start offers it again.
    void escapeOrCloseDecidesLater_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("title bar's close") << false;
    }
    void escapeOrCloseDecidesLater()
    {
        QFETCH(bool, escape);
        RecoveryCopy copy;
        copy.stamp = QStringLiteral("boot:1");
        copy.changed = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3), Qt::UTC);
        copy.lines = projectLines(editedDesign());
        const QString left
            = QDir(recoveryFolder(true)).filePath(recoveryFileName(endedProcessId(), 1));
        writeFileBytes(left, encodeRecoveryCopy(copy));
        const QByteArray bytes = readFileBytes(left);
        const QDateTime modified = QFileInfo(left).lastModified();
        {
            TFormMain w;
            whileDialogOpen<QMessageBox>(
                w, "RecoveryBox",
                [&](QMessageBox *box) {
                    if (escape)
                        QTest::keyClick(box, Qt::Key_Escape);
                    else
                        box->close();
                    QVERIFY(!box->isVisible());
                },
                [&] { w.offerRecovery(); });
            QCOMPARE(w.document()->design(), defaultDialPreset().design);
            QVERIFY(!w.document()->isModified());
        }
        QCOMPARE(readFileBytes(left), bytes);
        QCOMPARE(QFileInfo(left).lastModified(), modified);
        TFormMain next;
        QVERIFY(offersAnything(next));
    }

    // While no copy can be written the status bar keeps a sign, whatever it says meanwhile,
    // whose tooltip names the folder; it goes once a copy is written again (tried without a
    // further change) or once the design is saved.
    void unprotectedChangesAreMarked_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("folder back") << false;
        QTest::newRow("design saved") << true;
    }
    void unprotectedChangesAreMarked()
    {
        QFETCH(bool, save);
        const QString folder = recoveryFolder(false);
        TFormMain w;
        w.recovery()->setDelayMs(0);
        w.recovery()->setRetryMs(20);
        auto *sign = w.findChild<QWidget *>(QStringLiteral("RecoveryWarning"));
        QVERIFY(sign);
        QVERIFY(!sign->isVisibleTo(&w));

        // A file where the folder belongs: no copy can be made below it.
        const FileInTheWay inTheWay(folder);
        QSignalSpy failed(w.recovery(), &TDesignRecovery::failed);
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        QVERIFY(failed.wait());
        QVERIFY(sign->isVisibleTo(&w));
        QVERIFY2(sign->toolTip().contains(QDir::toNativeSeparators(folder).toHtmlEscaped()),
                 qPrintable(sign->toolTip()));
        w.statusBar()->showMessage(QStringLiteral("Saved elsewhere"));
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        QVERIFY(!w.recovery()->writeNow());
        QVERIFY(sign->isVisibleTo(&w));
        QCOMPARE(failed.size(), 1); // said once

        if (save) {
            QTemporaryDir projects;
            QString error;
            QVERIFY2(w.saveProject(projects.filePath(QStringLiteral("a.kvorn")), &error),
                     qPrintable(error));
            QVERIFY(!sign->isVisibleTo(&w));
            inTheWay.verifyKept();
            return;
        }
        QVERIFY(QFile::remove(folder));
        QSignalSpy written(w.recovery(), &TDesignRecovery::written);
        QVERIFY(written.wait());
        QVERIFY(!sign->isVisibleTo(&w));
        RecoveryCopy kept;
        QVERIFY(readRecoveryCopy(w.recovery()->copyPath(), &kept));
        QCOMPARE(kept.lines, projectLines(presetDesign("Clock - 02")));
    }

    // Closed without an answer, the question comes again at the next start.
    void unansweredCopyStays()
    {
        QString left;
        editAndKill(QString(), &left);
        if (QTest::currentTestFailed())
            return;
        {
            TFormMain w;
            QVERIFY(offersAnything(w)); // the watch closes the question unanswered
            QCOMPARE(w.document()->design(), defaultDialPreset().design);
        }
        QVERIFY(QFileInfo::exists(left));
        TFormMain again;
        QVERIFY(offersAnything(again));
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
