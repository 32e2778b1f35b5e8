/*
 * Runs the main window against a local statistics server and isolated settings, checking which
 * reports go out and when, how the window stores and restores its geometry, how a settings folder
 * that cannot be written is reported, and how the About window opens. init gives each test fresh
 * settings with the statistics URL pointing at a newly listening StatServer and sending switched
 * on. Every test builds TFormMain only after that. Several build a second window in the same test
 * to check what the first one stored when it closed or was destroyed.
 */
#include "cloudStats.h"
#include "dialogWatch.h"
#include "fileHelpers.h"
#include "form_about.h"
#include "isolatedSettings.h"
#include "main.h"
#include "statServer.h"
#include "temporaryHome.h"
#include "unitOptions.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

namespace {

// Shows the window and waits until it is the active one, which makes the start-up reports.
void showActive(TFormMain &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Returns the ea query item of a recorded target, which these tests compare with names such as
// install and start. An empty string comes back when the target has no such item.
QString eventOf(const QString &target)
{
    return QUrlQuery(QUrl(target).query()).queryItemValue(QStringLiteral("ea"));
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedSettings> settings;
    // Held by pointer so each test gets a new server whose record starts empty.
    std::unique_ptr<StatServer> stats;

private slots:
    void init()
    {
        settings = std::make_unique<IsolatedSettings>();
        stats = std::make_unique<StatServer>();
        // QVERIFY returns from init, so a server that cannot listen stops the test before its URL
        // is stored.
        QVERIFY(stats->listen());
        settings->set(QStringLiteral("stats-url"), stats->url());
        // Each test starts opted in; optOutSendsNothingAndIsKept relies on the action being
        // checked at first.
        settings->set(QStringLiteral("send-statistics"), QStringLiteral("1"));
    }

    void cleanup()
    {
        // Released in reverse order of creation: server first, then settings.
        stats.reset();
        settings.reset();
    }

    void firstRunReportsCheckInstallStart()
    {
        {
            TFormMain w;
            // Counting from the size taken before showing keeps earlier requests out of the three
            // that are checked.
            const int before = int(stats->targets().size());
            showActive(w);
            // QTRY_COMPARE polls because the requests arrive after activation, in order: a target
            // carrying em=auth, then install, then start carrying the client id held by the
            // options.
            QTRY_COMPARE(int(stats->targets().size()), before + 3);
            const QStringList sent = stats->targets().mid(before);
            QVERIFY(sent[0].contains(QStringLiteral("em=auth")));
            QCOMPARE(eventOf(sent[1]), QStringLiteral("install"));
            QCOMPARE(eventOf(sent[2]), QStringLiteral("start"));
            QVERIFY(sent[2].contains(QStringLiteral("ci=") + w.options()->ClientID()));

            // Coming back to the window reports nothing more.
            w.activateWindow();
            // A short fixed wait and then an exact count, so a repeated activation must add no
            // report.
            QTest::qWait(50);
            QCOMPARE(int(stats->targets().size()), before + 3);
        }
        // The next run knows its client id: check and start only.
        TFormMain again;
        // The second window finds the client id the first one stored, so install is left out and
        // only two requests follow.
        const int before = int(stats->targets().size());
        showActive(again);
        QTRY_COMPARE(int(stats->targets().size()), before + 2);
        QCOMPARE(eventOf(stats->targets().last()), QStringLiteral("start"));
    }

    void exportIsReportedEvenWhenCancelled()
    {
        TFormMain w;
        showActive(w);
        // Waits for the start-up events to settle at two, so the export's event is counted on its
        // own.
        QTRY_COMPARE(int(stats->events().size()), 2);
        // The save dialog is rejected as soon as it opens, yet the export event with value 2048 is
        // still expected.
        whileDialogOpen(
            w, "SaveDialog1", [](QFileDialog *d) { d->reject(); },
            [&] { w.findChild<QAction *>(QStringLiteral("actExportPng2048"))->trigger(); });
        QTRY_COMPARE(int(stats->events().size()), 3);
        QVERIFY(stats->events().last().contains(QStringLiteral("ea=export-png")));
        QVERIFY(stats->events().last().contains(QStringLiteral("ev=2048")));
    }

    void optOutSendsNothingAndIsKept()
    {
        {
            TFormMain w;
            QAction *send = w.findChild<QAction *>(QStringLiteral("actSendStatistics"));
            // The action starts checked because init stored 1; unchecking it must write 0 at once,
            // before the window is shown.
            QVERIFY(send->isCheckable() && send->isChecked());
            send->setChecked(false);
            QCOMPARE(settings->get(QStringLiteral("send-statistics")), QStringLiteral("0"));
            showActive(w);
            // An export while opted out, which must send nothing either.
            whileDialogOpen(
                w, "SaveDialog1", [](QFileDialog *d) { d->reject(); },
                [&] { w.findChild<QAction *>(QStringLiteral("actExportPNG512"))->trigger(); });
        }
        TFormMain again;
        // A new window reads the stored 0 and starts with the action unchecked.
        QVERIFY(!again.findChild<QAction *>(QStringLiteral("actSendStatistics"))->isChecked());
        showActive(again);
        // A fixed wait rather than QTRY, because the check is that no request arrives at all from
        // either window.
        QTest::qWait(200);
        QCOMPARE(stats->targets(), QStringList());
    }

    void quittingDoesNotWaitForAHungEndpoint()
    {
        // The check request gets no answer, so the window is still waiting for it when it is
        // deleted.
        stats->checkReply = {StatServer::Answer::Hang, {}};
        auto *w = new TFormMain;
        showActive(*w);
        QTRY_COMPARE(int(stats->checks().size()), 1);
        delete w;                 // with the check still under way
        stats->releaseHeld("ok"); // an answer after the end reaches nobody
        QTest::qWait(50);
        // No events, not even start, reach the server once the window is gone before the check was
        // answered.
        QCOMPARE(int(stats->events().size()), 0);
    }

    void geometryComesBack()
    {
        QRect saved;
        {
            TFormMain w;
            w.show();
            w.resize(700, 500);
            w.move(40, 30);
            // The resize is waited for; the stored rectangle is what the window reports after
            // that.
            QTRY_COMPARE(w.size(), QSize(700, 500));
            saved = QRect(w.pos(), w.size());
            w.close();
        }
        // Under the TFORMMAIN group the settings record that a geometry exists, with width 700
        // under the key widht.
        QCOMPARE(settings->get(QStringLiteral("exists"), QStringLiteral("TFORMMAIN")),
                 QStringLiteral("1"));
        QCOMPARE(settings->get(QStringLiteral("widht"), QStringLiteral("TFORMMAIN")),
                 QStringLiteral("700"));
        TFormMain again;
        // The new window takes the stored position and size at construction, before it is shown.
        QCOMPARE(QRect(again.pos(), again.size()), saved);
    }

    void geometryIsKeptOnScreenAndAboveTheMinimum()
    {
        // Stored values far off screen and below the minimum size.
        settings->set(QStringLiteral("exists"), QStringLiteral("1"), QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("left"), QStringLiteral("-9000"), QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("top"), QStringLiteral("-9000"), QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("widht"), QStringLiteral("300"), QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("height"), QStringLiteral("200"), QStringLiteral("TFORMMAIN"));
        TFormMain w;
        // The stored 300x200 comes back as the 555x444 this test expects as the minimum, and the
        // position stored as -9000,-9000 is moved so that the window at least overlaps the primary
        // screen.
        QCOMPARE(w.size(), QSize(555, 444));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(
            QRect(w.pos(), w.size())));
    }

    // Stored at a smaller scale factor, or on a larger screen, a window comes back wholly on
    // the screen.
    void geometryIsClampedToTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings->set(QStringLiteral("exists"), QStringLiteral("1"), QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("left"), QString::number(screen.right() - 300),
                      QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("top"), QString::number(screen.bottom() - 200),
                      QStringLiteral("TFORMMAIN"));
        // The width is 400 more than the screen and the left edge lies 300 in from the right. The
        // window must be narrowed to the screen's width and moved so it fits wholly, while the
        // height of 559 fits and is kept.
        settings->set(QStringLiteral("widht"), QString::number(screen.width() + 400),
                      QStringLiteral("TFORMMAIN"));
        settings->set(QStringLiteral("height"), QStringLiteral("559"), QStringLiteral("TFORMMAIN"));
        TFormMain w;
        // On failure the message prints the geometry the window actually got.
        QVERIFY2(screen.contains(QRect(w.pos(), w.size())),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w.x())
                                .arg(w.y())
                                .arg(w.width())
                                .arg(w.height())));
        QCOMPARE(w.size(), QSize(screen.width(), 559));
    }

    void maximisedStateComesBack()
    {
        QRect normal;
        {
            TFormMain w;
            w.show();
            w.resize(700, 500);
            w.move(40, 30);
            QTRY_COMPARE(w.size(), QSize(700, 500));
            normal = QRect(w.pos(), w.size());
            // Maximising after the normal geometry is set; the stored width must remain the normal
            // 700, not the maximised width.
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            w.close();
        }
        QCOMPARE(settings->get(QStringLiteral("maximized"), QStringLiteral("TFORMMAIN")),
                 QStringLiteral("1"));
        QCOMPARE(settings->get(QStringLiteral("widht"), QStringLiteral("TFORMMAIN")),
                 QStringLiteral("700"));
        {
            TFormMain again;
            // The maximised state is already in windowState before show.
            QVERIFY(again.windowState() & Qt::WindowMaximized);
            again.show();
            QTRY_VERIFY(again.isMaximized());
            // showNormal returns to the normal size stored before maximising.
            again.showNormal();
            QTRY_COMPARE(again.size(), normal.size());
            again.close();
        }
        // Closing from the normal state stores 0, so the third window starts unmaximised.
        QCOMPARE(settings->get(QStringLiteral("maximized"), QStringLiteral("TFORMMAIN")),
                 QStringLiteral("0"));
        TFormMain normalAgain;
        QVERIFY(!(normalAgain.windowState() & Qt::WindowMaximized));
    }

    void unwritableSettingsAreReportedOnce()
    {
        // The settings folder lies below a regular file: nothing can be created there.
        const TemporaryHome home;
        const FileInTheWay documents(home.filePath(QStringLiteral("Documents")));

        QStringList shown;
        // Run every 20 ms, this records and accepts each visible message box, so modal boxes
        // opened during construction or close cannot block the test.
        auto closeBoxes = [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                    shown << box->text();
                    box->accept();
                }
            }
        };
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, closeBoxes);
        timer.start(20);
        {
            TFormMain w;
            // A client id is still there although no settings file could be created.
            QVERIFY(!w.options()->ClientID().isEmpty());
            // Not shown: without a settings file the statistics would go to the real endpoint.
            w.close(); // storing the geometry fails too, but the user has been told already
        }
        // Exactly one box over both construction and close.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("Can not create options file: ")),
                 qPrintable(shown.first()));
        QVERIFY(
            shown.first().endsWith(QStringLiteral(", Need permissions for read and write files.")));
        documents.verifyKept();
    }

    void aboutOpensAFreshWindow()
    {
        TFormMain w;
        // Two rounds: each trigger must open a new TFormAbout, found by type because no object
        // name is given.
        for (int i = 0; i < 2; ++i) {
            whileDialogOpen<TFormAbout>(
                w, nullptr,
                [](TFormAbout *about) {
                    QCOMPARE(about->windowTitle(), QStringLiteral("About - Quorvel"));
                    about->reject();
                },
                [&] { w.findChild<QAction *>(QStringLiteral("actAbout"))->trigger(); });
            // Once rejected, no TFormAbout child remains, so the second round cannot reuse the
            // first.
            QVERIFY(!w.findChild<TFormAbout *>()); // gone once closed
        }
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
