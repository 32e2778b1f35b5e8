/*
 * Checks that TFileLauncher::Open hands a web address or an absolute file path to the desktop as
 * the matching URL, and refuses text holding no address. A recorder registered as the scheme's
 * handler catches the URL, so nothing is actually launched.
 */
#include "FileLauncher.h"
#include "quorvelVersion.h"

#include <QtTest>

#include <QDesktopServices>
#include <QUrl>

// Stands in for the desktop's handler of a scheme, so nothing is launched.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name, which is why it is a slot.
    void open(const QUrl &url) { urls.append(url); }
};

class TestFileLauncher : public QObject
{
    Q_OBJECT

private slots:
    void handsAddressesToTheDesktop_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web address")
            << "https" << QUORVEL_HOMEPAGE << QUrl(QStringLiteral(QUORVEL_HOMEPAGE));
        QTest::newRow("absolute file path")
            << "file"
            << "/dials/clock face 1.png"
            << QUrl::fromLocalFile(QStringLiteral("/dials/clock face 1.png"));
    }

    void handsAddressesToTheDesktop()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, path);
        QFETCH(QUrl, url);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        const bool opened = TFileLauncher::Open(path);
        // Unregistered before any check, so a failing check cannot leave the handler pointing at
        // this recorder once it is destroyed.
        QDesktopServices::unsetUrlHandler(scheme);
        QVERIFY(opened);
        QCOMPARE(recorder.urls, QList<QUrl>{url});
    }

    void refusesWhatIsNoAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    void refusesWhatIsNoAddress()
    {
        QFETCH(QString, path);
        QVERIFY(!TFileLauncher::Open(path));
    }
};

QTEST_MAIN(TestFileLauncher)
#include "tst_fileLauncher.moc"
