/*
 * Tests the about dialog: its texts on every construction, the homepage being an https address,
 * which keys and clicks close it and with what result, and what a click on the homepage does. Link
 * opening and failure reporting are injected as callbacks, so no browser or message box is
 * involved. The last test drives the static execute helper and checks the window's parent and its
 * removal after each run.
 */
#include "dialogWatch.h"
#include "form_about.h"
#include "quorvelVersion.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Homepage = QStringLiteral(QUORVEL_HOMEPAGE);

template <typename T> T *control(const QWidget &window, const char *name)
{
    // Controls are looked up by object name. qFatal ends the run at once, so a renamed control
    // fails loudly instead of through a null pointer.
    T *c = window.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestFormAbout : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "lblTitle"
                               << "About";
        QTest::newRow("description")
            << "lblDescription"
            << "The best program for building complex grids, rulers and lattices. With simple "
               "settings, you can build a grid for a clock, speedometer, thermometer or other "
               "tool.";
        QTest::newRow("version caption") << "Label1"
                                         << "Version:";
        QTest::newRow("version") << "lblVersion"
                                 << "1.0";
        QTest::newRow("homepage caption") << "Label2"
                                          << "Homepage:";
        QTest::newRow("homepage") << "lblHomepage" << Homepage;
    }

    void texts()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        // Every opening is a fresh window with the same texts.
        for (int opening = 0; opening < 2; ++opening) {
            TFormAbout about;
            QCOMPARE(about.windowTitle(), QStringLiteral("About - Quorvel"));
            QCOMPARE(control<QLabel>(about, qPrintable(label))->text(), text);
            QCOMPARE(control<QPushButton>(about, "Button1")->text(), QStringLiteral("Close"));
        }
    }

    void homepageIsAWebAddress()
    {
        // StrictMode makes the URL invalid when it holds characters or escapes the standard does
        // not allow.
        const QUrl url(Homepage, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("escape cancels") << int(Qt::Key_Escape) << true;
        // Return and Enter do not press Close here; only Escape ends the dialog.
        QTest::newRow("return does nothing") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad enter does nothing") << int(Qt::Key_Enter) << false;
        QTest::newRow("letter does nothing") << int(Qt::Key_A) << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        TFormAbout about;
        about.show();
        // Keys reach the window through its only focusable control.
        QTest::keyClick(control<QPushButton>(about, "Button1"), Qt::Key(key));
        // result() only means something once the dialog has closed, hence that check only in the
        // closing rows.
        QCOMPARE(about.isVisible(), !closes);
        if (closes)
            QCOMPARE(about.result(), int(QDialog::Rejected));
    }

    void closeButtonAccepts()
    {
        TFormAbout about;
        about.show();
        QTest::mouseClick(control<QPushButton>(about, "Button1"), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void linkClick_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("browser opens the link") << true;
        QTest::newRow("no browser") << false;
    }

    void linkClick()
    {
        QFETCH(bool, opened);
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A known text lets the test tell whether the dialog copied the link.
        clipboard->setText(QStringLiteral("before"));
        QStringList requested;
        QStringList reports;
        TFormAbout about;
        // The opener records the address and returns the row's outcome in place of a real browser
        // launch.
        about.setLinkOpener([&](const QString &address) {
            requested.append(address);
            return opened;
        });
        about.setFailureReporter([&](QWidget *parent, const QString &message) {
            // The failure message must be parented to the dialog itself.
            QCOMPARE(parent, &about);
            reports.append(message);
        });
        about.show();

        QTest::mouseClick(control<QLabel>(about, "lblHomepage"), Qt::LeftButton);

        QCOMPARE(requested, QStringList{Homepage});
        // The dialog stays open after the click, whether the link opened or not.
        QVERIFY(about.isVisible());
        if (opened) {
            QVERIFY(reports.isEmpty());
            QCOMPARE(clipboard->text(), QStringLiteral("before"));
        } else {
            QCOMPARE(reports,
                     QStringList{QStringLiteral("Can not open link: ") + Homepage
                                 + QStringLiteral(", Link copied to clipboard, try to "
                                                  "launch web browser and use this link.")});
            QCOMPARE(clipboard->text(), Homepage);
        }
    }

    void otherLabelsAreNoLinks()
    {
        int requests = 0;
        TFormAbout about;
        // The comma operator counts the call, then reports success.
        about.setLinkOpener([&](const QString &) { return ++requests, true; });
        about.show();
        QTest::mouseClick(control<QLabel>(about, "lblVersion"), Qt::LeftButton);
        // A right click on the homepage label must not count as following the link.
        QTest::mouseClick(control<QLabel>(about, "lblHomepage"), Qt::RightButton);
        QCOMPARE(requests, 0);
    }

    void executeMakesAFreshWindowEachTime()
    {
        QWidget owner;
        for (int opening = 0; opening < 2; ++opening) {
            int result = -1;
            // The first callback gets the open dialog and presses Close; the second makes the
            // execute call while the dialog is watched.
            whileDialogOpen<TFormAbout>(
                owner, nullptr,
                [&](TFormAbout *about) {
                    QCOMPARE(about->parentWidget(), &owner);
                    control<QPushButton>(*about, "Button1")->click();
                },
                [&] { result = TFormAbout::execute(&owner); });
            QCOMPARE(result, int(QDialog::Accepted));
            // No TFormAbout child may remain under the owner after execute returns.
            QVERIFY(owner.findChildren<TFormAbout *>().isEmpty());
        }
    }
};

QTEST_MAIN(TestFormAbout)
#include "tst_formAbout.moc"
