/*
 * Tests the settings path helpers and the font-list helpers. The path cases cover adding a
 * trailing '/', finding the executable's folder, spotting portable mode from a portable.ini beside
 * the executable, and where the options file and folder go. They also check when that folder is
 * created on disk. Most cases pass an explicit executable path and documents folder, each built in
 * its own folder under m_home so rows cannot see each other's files. The argument-free overloads
 * are checked against a Documents folder inside m_home. Font cases set a default locale per row
 * and restore the system locale afterwards.
 */
#include "fontNames.h"
#include "platforms.h"
#include "temporaryHome.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace {

// Creates an empty file at fileName, or empties an existing one, and fails the running test with
// the path in the message if it cannot be opened; the file is closed when the QFile leaves scope.
void touch(const QString &fileName)
{
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(fileName));
}

} // namespace

class TestPlatforms : public QObject
{
    Q_OBJECT

    // The argument-free routines look at the real documents folder: home is a sub-folder
    // here, beside the test cases' own folders.
    TemporaryHome m_home{QStringLiteral("home")};

    // A private folder per test case holding a (never run) executable's path.
    QString executableIn(const QString &folder, const QString &name = QStringLiteral("quorvel"))
    {
        // Makes every missing level of the folder; qFatal ends the whole run, because every later
        // check on this folder would be meaningless without it.
        const QString path = m_home.tempFilePath(folder);
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        // Only the path is returned; no file is written there, so the executable never exists on
        // disk.
        return path + QLatin1Char('/') + name;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Test mode sends Qt's writable standard locations to its test folders, away from the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    void trailingDelimiter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // includeTrailingDelimiter adds '/' only when the path does not already end in one, and
        // leaves an empty path empty.
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("root unchanged") << "/"
                                        << "/";
        QTest::newRow("ending in one unchanged") << "/a/b/"
                                                 << "/a/b/";
        QTest::newRow("one appended") << "/a/b"
                                      << "/a/b/";
        QTest::newRow("relative gets one too") << "a"
                                               << "a/";
    }

    void trailingDelimiter()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(includeTrailingDelimiter(path), expected);
    }

    void appFolder_data()
    {
        QTest::addColumn<QString>("subFolder");
        QTest::addColumn<QString>("expected");
        // getAppFolder takes the executable's folder, "/opt/q/", and adds the sub-folder with
        // exactly one trailing '/', so "data" and "data/" give the same result.
        QTest::newRow("own folder") << ""
                                    << "/opt/q/";
        QTest::newRow("sub folder") << "data"
                                    << "/opt/q/data/";
        QTest::newRow("sub folder with delimiter") << "data/"
                                                   << "/opt/q/data/";
    }

    void appFolder()
    {
        QFETCH(QString, subFolder);
        QFETCH(QString, expected);
        QCOMPARE(getAppFolder(subFolder, QStringLiteral("/opt/q/quorvel")), expected);
    }

    void portableMode_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("portable");
        // Only a portable.ini that resolves to a file counts: a directory of that name or a
        // symlink whose target is missing leaves the program in documents mode.
        QTest::newRow("no marker") << "none" << false;
        QTest::newRow("marker file") << "file" << true;
        QTest::newRow("folder named portable.ini") << "folder" << false;
        QTest::newRow("link to a marker file") << "link" << true;
        QTest::newRow("dangling link") << "dangling" << false;
    }

    void portableMode()
    {
        QFETCH(QString, marker);
        QFETCH(bool, portable);
        // Each row gets its own "portable-<marker>/bin" folder, so a marker left by an earlier row
        // cannot change a later one.
        const QString exe = executableIn(QStringLiteral("portable-") + marker
                                         + QStringLiteral("/bin"));
        // With an empty sub-folder this is the executable's folder ending in '/', so markerPath is
        // ".../portable-file/bin/portable.ini" for the "file" row.
        const QString appFolder = getAppFolder(QString(), exe);
        const QString markerPath = appFolder + QStringLiteral("portable.ini");
        if (marker == QLatin1String("file"))
            touch(markerPath);
        else if (marker == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(markerPath));
        else if (marker == QLatin1String("link") || marker == QLatin1String("dangling")) {
            const QString target = appFolder + QStringLiteral("target.ini");
            if (marker == QLatin1String("link"))
                touch(target);
            // Makes markerPath a symlink to target; for the "dangling" row the target was never
            // touched, so the link points nowhere.
            QVERIFY(QFile::link(target, markerPath));
        }
        // The documents folder is only a path here; whether it exists after the calls below shows
        // whether anything was created.
        const QString documents = m_home.tempFilePath(QStringLiteral("portable-") + marker
                                                      + QStringLiteral("/docs"));

        QCOMPARE(isPortable(exe), portable);
        // A portable program keeps its options beside the executable; otherwise they go in a
        // "Quorvel/" sub-folder of documents.
        const QString folder = portable ? appFolder : documents + QStringLiteral("/Quorvel/");
        QCOMPARE(getOptionsFileName(exe, documents), folder + QStringLiteral("quorvel.ini"));
        QCOMPARE(getOptionsFolder(true, exe, documents), folder);
        // Portable mode creates nothing, whatever it is asked.
        QCOMPARE(QFileInfo(documents).exists(), !portable);
    }

    void fileNameFollowsExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("fileName");
        // The options file takes the executable's file name with only its last extension replaced
        // by ".ini", e.g. "quorvel.v2.bin" gives "quorvel.v2.ini".
        QTest::newRow("plain") << "quorvel"
                               << "quorvel.ini";
        QTest::newRow("renamed") << "dialmaker"
                                 << "dialmaker.ini";
        QTest::newRow("extension replaced") << "quorvel.bin"
                                            << "quorvel.ini";
        QTest::newRow("only the last extension") << "quorvel.v2.bin"
                                                 << "quorvel.v2.ini";
    }

    void fileNameFollowsExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QString, fileName);
        const QString documents = m_home.tempFilePath(QStringLiteral("names"));
        QCOMPARE(getOptionsFileName(QStringLiteral("/opt/q/") + executable, documents),
                 documents + QStringLiteral("/Quorvel/") + fileName);
    }

    void folderIsMadeOnlyOnRequest()
    {
        const QString exe = executableIn(QStringLiteral("create/bin"));
        // The documents path lies several missing levels deep, so a request to create must make
        // all of them.
        const QString documents = m_home.tempFilePath(QStringLiteral("create/no/such/docs"));
        const QString folder = documents + QStringLiteral("/Quorvel/");
        // With false the same path comes back, but nothing is made on disk.
        QCOMPARE(getOptionsFolder(false, exe, documents), folder);
        QVERIFY(!QFileInfo::exists(documents));
        QCOMPARE(getOptionsFolder(true, exe, documents), folder);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void unknownDocumentsFolderMeansHome_data()
    {
        QTest::addColumn<QString>("documents");
        // An empty or relative documents path is not used; the folder falls back to the home
        // folder, and the result must be absolute.
        QTest::newRow("none") << "";
        QTest::newRow("relative") << "Documents";
    }

    void unknownDocumentsFolderMeansHome()
    {
        QFETCH(QString, documents);
        const QString folder = getOptionsFolder(false, QStringLiteral("/opt/q/quorvel"), documents);
        QCOMPARE(folder, includeTrailingDelimiter(QDir::homePath()) + QStringLiteral("Quorvel/"));
        QVERIFY(QDir::isAbsolutePath(folder));
    }

    void runningProgramUsesDocumentsFolder()
    {
        // The argument-free overloads use the running test binary, so the file name follows it
        // ("tst_platforms.ini") and the folder is the Documents folder inside m_home.
        const QString folder = m_home.filePath(QStringLiteral("Documents/Quorvel/"));
        QVERIFY(!isPortable());
        QCOMPARE(getOptionsFileName(), folder + QStringLiteral("tst_platforms.ini"));
        QCOMPARE(getOptionsFolder(true), folder);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void fontRepeatsCollapse_data()
    {
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("locale");
        QTest::newRow("nothing reported") << QStringList() << QStringList() << "C";
        QTest::newRow("case runs collapse, later returns stay")
            << QStringList{"Arial", "Arial", "ARIAL", "Verdana", "Arial"}
            << QStringList{"Arial", "Verdana", "Arial"} << "C";
        QTest::newRow("first spelling kept")
            << QStringList{"dejavu sans", "DejaVu Sans"} << QStringList{"dejavu sans"} << "C";
        QTest::newRow("longer name is another family")
            << QStringList{"Arial", "Arial Black", "Arial "}
            << QStringList{"Arial", "Arial Black", "Arial "} << "C";
        QTest::newRow("accents count, C locale")
            << QStringList{"Cafe", "Café", "CAFÉ"} << QStringList{"Cafe", "Café"} << "C";
        QTest::newRow("accents count, French locale")
            << QStringList{"Cafe", "Café", "CAFÉ"} << QStringList{"Cafe", "Café"} << "fr_FR";
        QTest::newRow("turkish locale, I still folds to i")
            << QStringList{"Arial", "ARIAL", "Inter", "inter"} << QStringList{"Arial", "Inter"}
            << "tr_TR";
        QTest::newRow("not sorted")
            << QStringList{"Zapf", "Arial"} << QStringList{"Zapf", "Arial"} << "C";
    }

    void fontRepeatsCollapse()
    {
        QFETCH(QStringList, reported);
        QFETCH(QStringList, listed);
        QFETCH(QString, locale);
        // The default locale is process-wide; the scope guard puts the system locale back even
        // when a QCOMPARE returns early.
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        QCOMPARE(collapseCaseRepeats(reported), listed);
        // TFontsList built from the same names must list exactly what collapseCaseRepeats returns.
        QCOMPARE(TFontsList(reported).asList(), listed);
    }

    void foundriesAreDropped()
    {
        // Only a trailing " [..]" after a name is taken as a foundry, so both Nimbus Sans entries
        // become one family, while brackets in the middle or a name made only of brackets stay.
        const QStringList reported{"Nimbus Sans [urw]", "Nimbus Sans [UKWN]", "P052 [urw]",
                                   "Ode [to] joy", "[odd]"};
        QCOMPARE(TFontsList(reported).asList(),
                 (QStringList{"Nimbus Sans", "P052", "Ode [to] joy", "[odd]"}));
    }

    void installedFamiliesAreListed()
    {
        // Runs against the machine's own fonts, so only membership is checked; the search ignores
        // case because a collapsed run keeps only its first spelling.
        const QStringList installed = QFontDatabase::families();
        const QStringList listed = TFontsList().asList();
        QCOMPARE(listed.isEmpty(), installed.isEmpty());
        for (const QString &family : installed)
            QVERIFY2(listed.contains(withoutFoundry(family), Qt::CaseInsensitive),
                     qPrintable(family));
        for (const QString &family : listed)
            QVERIFY2(!family.endsWith(u']'), qPrintable(family));
    }
};

QTEST_MAIN(TestPlatforms)
#include "tst_platforms.moc"
