/*
 * Tests TOptionsEngine, a store of sections and keys kept in a text settings file. The tests
 * cover: the client id made on first start or read from ordinary, odd or damaged files; window
 * geometry saved and restored per form section; keys matched without regard to letter case; writes
 * by another instance being seen and kept; number parsing and rounding; refused writes; and a path
 * where no file can be made. Each test gets its own numbered file under a temporary home, so no
 * test sees another's file.
 */
#include "fileHelpers.h"
#include "platforms.h"
#include "temporaryHome.h"
#include "unitOptions.h"

#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// A window class as the store sees it: only its name matters.
class TFormSample : public QObject
{
    Q_OBJECT
};

// A generated id: exactly twenty upper-case ASCII letters or digits.
const QRegularExpression GeneratedId(QStringLiteral("^[A-Z0-9]{20}$"));

QByteArray binaryGarbage()
{
    // A fixed seed gives the same 4096 bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(1978);
    QByteArray bytes(4096, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestOptionsEngine : public QObject
{
    Q_OBJECT

    // Settings files lie beside home; the default store looks inside it.
    TemporaryHome m_home{QStringLiteral("home")};
    // Raised on each settingsFile call, giving every file its own name.
    int m_fileCount = 0;

    // A fresh settings file name per call, holding bytes unless they are null.
    QString settingsFile(const QByteArray &bytes = QByteArray())
    {
        const QString name = m_home.tempFilePath(
            QStringLiteral("quorvel-%1.ini").arg(++m_fileCount));
        // A null array writes nothing and leaves the file missing. An empty but non-null array, as
        // in the empty-file row, writes an empty file.
        if (!bytes.isNull())
            writeFileBytes(name, bytes);
        return name;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Turned on before any test, so the standard locations this mode covers point away from
        // the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
    }

    void firstStartStoresOnlyANewId()
    {
        const QString file = settingsFile();
        TOptionsEngine options(file);
        QVERIFY(options.isFirstInstall());
        QVERIFY(options.creationError().isEmpty());
        QVERIFY2(GeneratedId.match(options.ClientID()).hasMatch(), qPrintable(options.ClientID()));
        // On first start only the new id is written: one section holding one key.
        QCOMPARE(readFileBytes(file),
                 "[COMMON]\nclient-id=" + options.ClientID().toLatin1() + '\n');

        TOptionsEngine other(settingsFile());
        // Each file gets its own generated id.
        QVERIFY(other.ClientID() != options.ClientID());
    }

    void nextStartReadsTheIdAndWritesNothing()
    {
        const QString file = settingsFile();
        const QString id = TOptionsEngine(file).ClientID();
        const QByteArray before = readFileBytes(file);
        TOptionsEngine options(file);
        QCOMPARE(options.ClientID(), id);
        QVERIFY(!options.isFirstInstall());
        QVERIFY(options.save());
        // Reading an existing id and saving again leaves the file byte for byte as it was.
        QCOMPARE(readFileBytes(file), before);
    }

    void storedIds_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("keptId"); // empty: a new id replaces it
        QTest::addColumn<bool>("firstInstall");
        // The stored id is taken as written, inner blank and all. Only empty, blank or
        // control-only values count as missing.
        QTest::newRow("any content kept")
            << QByteArray("[COMMON]\nclient-id=abc-1 2\n") << "abc-1 2" << false;
        QTest::newRow("other letter case")
            << QByteArray("[common]\nCLIENT-ID=XYZ\n") << "XYZ" << false;
        QTest::newRow("CR LF line ends")
            << QByteArray("[COMMON]\r\nclient-id=XYZ\r\n") << "XYZ" << false;
        QTest::newRow("empty id") << QByteArray("[COMMON]\nclient-id=\n") << "" << true;
        QTest::newRow("blank id") << QByteArray("[COMMON]\nclient-id= \t \n") << "" << true;
        QTest::newRow("control characters only")
            << QByteArray("[COMMON]\nclient-id=\x01\x02\n") << "" << true;
        // The id counts only inside the COMMON section. One in another section, or before any
        // header, is ignored.
        QTest::newRow("key in another section")
            << QByteArray("[OTHER]\nclient-id=XYZ\n") << "" << true;
        QTest::newRow("empty file") << QByteArray("") << "" << true;
        QTest::newRow("binary garbage") << binaryGarbage() << "" << true;
        // A broken header after the key does not undo the key already read.
        QTest::newRow("truncated section header")
            << QByteArray("[COMMON]\nclient-id=XYZ\n[TFORM") << "XYZ" << false;
        QTest::newRow("truncated key") << QByteArray("[COMMON]\nclie") << "" << true;
        QTest::newRow("keys before any section") << QByteArray("client-id=XYZ\n") << "" << true;
        QTest::newRow("duplicate key keeps the first")
            << QByteArray("[COMMON]\nclient-id=FIRST\nclient-id=SECOND\n") << "FIRST" << false;
        // A section name seen again, in any letter case, adds to the first section of that name.
        QTest::newRow("duplicate section continues the first")
            << QByteArray("[COMMON]\na=1\n[TFORMMAIN]\n[Common]\nclient-id=XYZ\n") << "XYZ"
            << false;
    }

    void storedIds()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, keptId);
        QFETCH(bool, firstInstall);
        const QString file = settingsFile(stored);
        TOptionsEngine options(file);
        QVERIFY(options.creationError().isEmpty());
        QCOMPARE(options.isFirstInstall(), firstInstall);
        // An empty keptId means the stored id was rejected, so a generated one must be in use.
        if (keptId.isEmpty())
            QVERIFY2(GeneratedId.match(options.ClientID()).hasMatch(),
                     qPrintable(options.ClientID()));
        else
            QCOMPARE(options.ClientID(), keptId);

        // Whatever the file held, the store goes on working on it.
        const QRect geometry(10, 20, 600, 450);
        // Writing and then reopening shows the store still produces a readable file, whatever it
        // started from.
        QVERIFY(options.saveForm(QStringLiteral("TFORMMAIN"), geometry, true, true));
        TOptionsEngine reopened(file);
        QCOMPARE(reopened.ClientID(), options.ClientID());
        QRect restored;
        QVERIFY(reopened.loadForm(QStringLiteral("TFORMMAIN"), restored, true, true));
        QCOMPARE(restored, geometry);
    }

    void loadForm_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("useSize");
        QTest::addColumn<bool>("usePosition");
        QTest::addColumn<QRect>("expected"); // null: nothing restored

        // The store reads and writes the width under the key widht, as written here.
        const QByteArray all = "left=10\ntop=20\nwidht=600\nheight=450\n";
        QTest::newRow("no section")
            << QByteArray("[COMMON]\nclient-id=X\n") << true << true << QRect();
        // Unless exists holds a non-zero integer, nothing is restored and loadForm returns false.
        QTest::newRow("exists missing") << "[TFORMMAIN]\n" + all << true << true << QRect();
        QTest::newRow("exists 0") << "[TFORMMAIN]\nexists=0\n" + all << true << true << QRect();
        QTest::newRow("exists not a number")
            << "[TFORMMAIN]\nexists=yes\n" + all << true << true << QRect();
        QTest::newRow("all stored")
            << "[TFORMMAIN]\nexists=1\n" + all << true << true << QRect(10, 20, 600, 450);
        QTest::newRow("any other exists value is true")
            << "[TFORMMAIN]\nexists=2\n" + all << true << true << QRect(10, 20, 600, 450);
        QTest::newRow("other letter case")
            << QByteArray("[tFormMain]\nEXISTS=1\nLeft=10\nTOP=20\nWidht=600\nHEIGHT=450\n") << true
            << true << QRect(10, 20, 600, 450);
        // A missing or unreadable coordinate falls back to its default: 50 for left and top, 500
        // for width and height.
        QTest::newRow("top missing")
            << QByteArray("[TFORMMAIN]\nexists=1\nleft=10\nwidht=600\nheight=450\n") << true << true
            << QRect(10, 50, 600, 450);
        QTest::newRow("top not a number")
            << QByteArray("[TFORMMAIN]\nexists=1\nleft=10\ntop=2O\nwidht=600\nheight=450\n") << true
            << true << QRect(10, 50, 600, 450);
        QTest::newRow("only exists")
            << QByteArray("[TFORMMAIN]\nexists=1\n") << true << true << QRect(50, 50, 500, 500);
        // A line named width is ignored, so the width takes its default of 500.
        QTest::newRow("width is not read")
            << QByteArray("[TFORMMAIN]\nexists=1\nwidth=900\nheight=450\n") << true << true
            << QRect(50, 50, 500, 450);
        // 99999999999 is beyond the int range, so left takes its default of 50.
        QTest::newRow("out of int range") << QByteArray("[TFORMMAIN]\nexists=1\nleft=99999999999\n")
                                          << true << true << QRect(50, 50, 500, 500);
        // Negative positions are kept as stored.
        QTest::newRow("negative position on a left screen")
            << QByteArray("[TFORMMAIN]\nexists=1\nleft=-1200\ntop=-5\n") << true << true
            << QRect(-1200, -5, 500, 500);
        QTest::newRow("blanks around names and values")
            << QByteArray("[ TFORMMAIN ]\n exists = 1 \nleft = 10\n") << true << true
            << QRect(10, 50, 500, 500);
        QTest::newRow("duplicate key keeps the first")
            << QByteArray("[TFORMMAIN]\nexists=1\nleft=10\nleft=99\n") << true << true
            << QRect(10, 50, 500, 500);
        // Parts not asked for keep their values from the initial rectangle (1, 2, 3, 4).
        QTest::newRow("position only")
            << "[TFORMMAIN]\nexists=1\n" + all << false << true << QRect(10, 20, 3, 4);
        QTest::newRow("size only")
            << "[TFORMMAIN]\nexists=1\n" + all << true << false << QRect(1, 2, 600, 450);
    }

    void loadForm()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, useSize);
        QFETCH(bool, usePosition);
        QFETCH(QRect, expected);
        // A COMMON section with an id comes first, so only the form section varies between rows.
        TOptionsEngine options(settingsFile("[COMMON]\nclient-id=X\n" + stored));
        const QRect initial(1, 2, 3, 4);
        QRect geometry = initial;
        // A null expected rectangle means loadForm must return false and leave the geometry at
        // initial.
        QCOMPARE(options.loadForm(QStringLiteral("TFORMMAIN"), geometry, useSize, usePosition),
                 !expected.isNull());
        QCOMPARE(geometry, expected.isNull() ? initial : expected);
    }

    void saveForm_data()
    {
        QTest::addColumn<bool>("useSize");
        QTest::addColumn<bool>("usePosition");
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("size and position")
            << true << true
            << QByteArray("[TFORMMAIN]\nexists=1\nleft=-10\ntop=20\nwidht=600\nheight=450\n");
        QTest::newRow("position only")
            << false << true << QByteArray("[TFORMMAIN]\nexists=1\nleft=-10\ntop=20\n");
        QTest::newRow("size only")
            << true << false << QByteArray("[TFORMMAIN]\nexists=1\nwidht=600\nheight=450\n");
        QTest::newRow("neither") << false << false << QByteArray("[TFORMMAIN]\nexists=1\n");
    }

    void saveForm()
    {
        QFETCH(bool, useSize);
        QFETCH(bool, usePosition);
        QFETCH(QByteArray, section);
        const QString file = settingsFile();
        TOptionsEngine options(file);
        // The engine writes a blank line between its COMMON section and the form section it adds.
        const QByteArray common = "[COMMON]\nclient-id=" + options.ClientID().toLatin1() + "\n\n";
        // A second save updates the keys in place.
        QVERIFY(
            options.saveForm(QStringLiteral("TFORMMAIN"), QRect(5, 5, 5, 5), useSize, usePosition));
        QVERIFY(options.saveForm(QStringLiteral("TFORMMAIN"), QRect(-10, 20, 600, 450), useSize,
                                 usePosition));
        QVERIFY(options.save());
        // Only the keys chosen by the flags appear, and they hold the second save's values.
        QCOMPARE(readFileBytes(file), common + section);
    }

    void keysIgnoreLetterCaseAndKeepTheirOrder()
    {
        const QString file = settingsFile(QByteArray("[COMMON]\nclient-id=X\n"));
        TOptionsEngine options(file);
        QVERIFY(options.saveString(QStringLiteral("Zoom-Level"), QStringLiteral("a")));
        QVERIFY(options.saveInt(QStringLiteral("alpha"), 1));
        // Updating a key written in another case keeps its first spelling and position, so
        // Zoom-Level stays before alpha with the new value.
        QVERIFY(options.saveString(QStringLiteral("ZOOM-LEVEL"), QStringLiteral("b")));
        QVERIFY(options.isKeyExists(QStringLiteral("zoom-level")));
        QCOMPARE(options.readString(QStringLiteral("zoom-LEVEL"), QString()), QStringLiteral("b"));
        // Each save reaches the file at once, with no call to save().
        QCOMPARE(readFileBytes(file), "[COMMON]\nclient-id=X\nZoom-Level=b\nalpha=1\n");
    }

    // The file is read once and kept, but what another instance writes is seen and kept.
    void anotherWriterIsSeenAndKept()
    {
        const QString file = settingsFile(QByteArray("[COMMON]\nclient-id=X\nshared=1\n"));
        TOptionsEngine mine(file);
        TOptionsEngine other(file);
        QCOMPARE(mine.readInt(QStringLiteral("shared"), 0), 1);
        QVERIFY(other.saveString(QStringLiteral("shared"), QStringLiteral("22")));
        // mine sees the other engine's write without reopening the file.
        QCOMPARE(mine.readInt(QStringLiteral("shared"), 0), 22);
        QVERIFY(mine.saveInt(QStringLiteral("mine"), 3));
        QCOMPARE(other.readInt(QStringLiteral("mine"), 0), 3);
        // Neither engine's write drops the other's key.
        QCOMPARE(readFileBytes(file), "[COMMON]\nclient-id=X\nshared=22\nmine=3\n");
    }

    // Many keys, repeated keys in other letter cases, and a section that comes back.
    void largeFilesReadLikeSmallOnes()
    {
        QByteArray bytes("[COMMON]\nclient-id=X\n");
        for (int i = 0; i < 20000; ++i)
            bytes += "key-" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        // KEY-7 repeats key-7 in another case, so the first value, 7, wins. [common] reopens
        // COMMON, so last is found there.
        bytes += "KEY-7=again\n[TFORMMAIN]\nexists=1\n[common]\nlast=end\n";
        TOptionsEngine options(settingsFile(bytes));
        QCOMPARE(options.ClientID(), QStringLiteral("X"));
        QCOMPARE(options.readString(QStringLiteral("key-7"), QString()), QStringLiteral("7"));
        QCOMPARE(options.readInt(QStringLiteral("Key-19999"), 0), 19999);
        QCOMPARE(options.readString(QStringLiteral("last"), QString()), QStringLiteral("end"));
        QRect frame;
        // The form section between the two COMMON parts is still found.
        QVERIFY(options.loadForm(QStringLiteral("TFORMMAIN"), frame, true, true));
    }

    void readFallsBackToDefaults_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << -1 << "default";
        // An empty value exists and reads as empty text, not as the default.
        QTest::newRow("empty") << QByteArray("key=") << -1 << "";
        // readInt takes only a whole decimal number, optionally signed and blank-padded; anything
        // else gives the default.
        QTest::newRow("not a number") << QByteArray("key=12abc") << -1 << "12abc";
        QTest::newRow("fraction") << QByteArray("key=2.5") << -1 << "2.5";
        QTest::newRow("hexadecimal") << QByteArray("key=0x10") << -1 << "0x10";
        QTest::newRow("negative") << QByteArray("key=-7") << -7 << "-7";
        // Blanks around the value are trimmed for text reads too.
        QTest::newRow("blank padded") << QByteArray("key=  42  ") << 42 << "42";
    }

    void readFallsBackToDefaults()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, number);
        QFETCH(QString, text);
        TOptionsEngine options(settingsFile("[COMMON]\nclient-id=X\n" + line + '\n'));
        // A row with no line adds only a line break, which leaves the key absent.
        QCOMPARE(options.isKeyExists(QStringLiteral("key")), !line.isEmpty());
        QCOMPARE(options.readInt(QStringLiteral("key"), -1), number);
        QCOMPARE(options.readString(QStringLiteral("key"), QStringLiteral("default")), text);
    }

    void saveIntRoundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("stored");
        // saveInt rounds a tie to the even neighbour: 2.5 stores 2 and 3.5 stores 4.
        QTest::newRow("2.5 down to even") << 2.5 << 2;
        QTest::newRow("3.5 up to even") << 3.5 << 4;
        QTest::newRow("-2.5 to even") << -2.5 << -2;
        // -0.5 rounds to zero and is written as 0.
        QTest::newRow("-0.5 to zero") << -0.5 << 0;
        QTest::newRow("below a half") << 2.4999 << 2;
        // Values past the int range are written as the int maximum, 2147483647.
        QTest::newRow("above int range") << 1e12 << std::numeric_limits<int>::max();
    }

    void saveIntRoundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, stored);
        const QString file = settingsFile(QByteArray("[COMMON]\nclient-id=X\n"));
        TOptionsEngine options(file);
        QVERIFY(options.saveInt(QStringLiteral("n"), float(value)));
        QCOMPARE(readFileBytes(file),
                 "[COMMON]\nclient-id=X\nn=" + QByteArray::number(stored) + '\n');
    }

    void keyAndSectionNames()
    {
        // getKey lower-cases both parts and joins them with a hyphen.
        QCOMPARE(TOptionsEngine::getKey(QStringLiteral("Client"), QStringLiteral("ID")),
                 QStringLiteral("client-id"));
        QCOMPARE(TOptionsEngine::getSection(QStringLiteral("TFormMain")),
                 QStringLiteral("TFORMMAIN"));
        const TFormSample form;
        // This overload takes the object's class name and upper-cases it.
        QCOMPARE(TOptionsEngine::getSection(form), QStringLiteral("TFORMSAMPLE"));
    }

    void unwritableFileIsReportedOnce()
    {
        const FileInTheWay blocker(settingsFile(), "not a folder");
        const QString file = blocker.below(QStringLiteral("Quorvel/x.ini"));
        // The path lies below the blocker, where the store reports that it cannot create the file;
        // the engine is still made.
        TOptionsEngine options(file);
        QCOMPARE(options.creationError(),
                 QStringLiteral("Can not create options file: ") + file
                     + QStringLiteral(", Need permissions for read and write files."));
        // An id is still generated, and the start counts as a first install.
        QVERIFY(GeneratedId.match(options.ClientID()).hasMatch());
        QVERIFY(options.isFirstInstall());

        // Later writes fail and name the file in lastError.
        QVERIFY(!options.saveForm(QStringLiteral("TFORMMAIN"), QRect(1, 2, 3, 4), true, true));
        QVERIFY2(options.lastError().contains(file), qPrintable(options.lastError()));
        QVERIFY(!options.saveString(QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(!options.save());
        // The failed write left nothing to read, so the default 7 comes back.
        QCOMPARE(options.readInt(QStringLiteral("k"), 7), 7);
        blocker.verifyKept();
    }

    void unsafeWritesAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // A line break in a value could add lines, here a second COMMON section with another id.
        QTest::newRow("line break in value") << "k"
                                             << "a\n[COMMON]\nclient-id=Z";
        QTest::newRow("carriage return in value") << "k"
                                                  << "a\rb";
        // Keys holding an equals sign, empty keys and bracketed keys are refused as well.
        QTest::newRow("equals sign in key") << "a=b"
                                            << "v";
        QTest::newRow("empty key") << ""
                                   << "v";
        QTest::newRow("key looking like a section") << "[k]"
                                                    << "v";
    }

    void unsafeWritesAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before("[COMMON]\nclient-id=X\n");
        const QString file = settingsFile(before);
        TOptionsEngine options(file);
        QVERIFY(!options.saveString(key, value));
        QVERIFY(options.lastError().contains(file));
        // A refused write leaves the file unchanged.
        QCOMPARE(readFileBytes(file), before);
        QVERIFY(options.saveString(QStringLiteral("k"), QStringLiteral("v")));
        // A later accepted write clears lastError.
        QVERIFY(options.lastError().isEmpty());
    }

    void defaultStoreOpensTheSettingsLocation()
    {
        getOptionsFolder(true);
        TOptionsEngine options;
        // The default store is named after the application, here the test program, and lies in
        // Documents/Quorvel under home.
        QCOMPARE(options.fileName(),
                 m_home.filePath(QStringLiteral("Documents/Quorvel/tst_optionsEngine.ini")));
        QVERIFY(options.creationError().isEmpty());
        QVERIFY(QFileInfo(options.fileName()).isFile());
    }
};

// No GUI is needed, so a core application runs the tests.
QTEST_GUILESS_MAIN(TestOptionsEngine)
#include "tst_optionsEngine.moc"
