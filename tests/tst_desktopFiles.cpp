/*
 * Checks the desktop integration files of the source data folder: the desktop entry, the AppStream
 * metainfo, the MIME package XML and the scalable icon. It runs the external validators on them,
 * compares the names they share, renders the icon and samples its pixels, installs the build under
 * a temporary prefix and lists the result, and runs the desktop database tools on that install.
 * The helpers start programs with DESTDIR removed, collect values from desktop or XML files by
 * key, and list files below a folder. Each test that needs installed files runs `install` into its
 * own fresh temporary prefix, and a test whose tool is not found on PATH is skipped.
 */
#include "fileHelpers.h"
#include "projectFile.h"
#include "quorvelVersion.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The application id from the build; it is the base name of each data file and the icon's name.
const QString AppId = QStringLiteral(QUORVEL_APP_ID);
const QString ProjectType = QStringLiteral("application/x-quorvel-project");

QString sourceFile(const QString &name)
{
    // `name` may hold subfolders, as the icon path does.
    return QStringLiteral(QUORVEL_DATA "/") + name;
}

QString iconPath()
{
    // Relative path of the icon, used both below the source data folder and below the installed
    // share folder.
    return QStringLiteral("icons/hicolor/scalable/apps/") + AppId + QStringLiteral(".svg");
}

// Runs a program to its end; the exit code, or -1 when it could not run or crashed.
int run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    // Merged so the output that the callers print on failure also holds what the program wrote to
    // stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A DESTDIR in the caller's environment would move every installed file below it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // waitForFinished returns false when the program never started, so that case also gives -1 and
    // leaves `output` untouched.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = process.readAll();
    return process.exitCode();
}

// The values of a desktop entry's main group by key, or of an XML file by element ("glob")
// and attribute ("glob@pattern"), in the order they appear. An XML error fails the test.
QMap<QString, QStringList> readValues(const QString &path)
{
    QMap<QString, QStringList> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot read ") + path), __FILE__, __LINE__);
        return values;
    }
    // Desktop entry: only the lines of the [Desktop Entry] group count, because `mainGroup` is
    // false until that header is seen. The line is split at its first '=', so "Exec=quorvel %f"
    // gives key "Exec" with value "quorvel %f". A line without '=', or one that starts with it, is
    // skipped.
    if (path.endsWith(QLatin1String(".desktop"))) {
        bool mainGroup = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                mainGroup = line == QLatin1String("[Desktop Entry]");
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (mainGroup && equals > 0)
                values[line.left(equals)].append(line.mid(equals + 1));
        }
        return values;
    }
    // XML: attributes are filed as element@attribute, so <glob pattern="*.kvorn"/> adds "*.kvorn"
    // under "glob@pattern". Non-blank text goes under the element that was opened last. Values are
    // appended in document order, so value(0) is the first occurrence.
    QXmlStreamReader xml(&file);
    QString element;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            element = xml.name().toString();
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                values[element + QLatin1Char('@') + attribute.name().toString()].append(
                    attribute.value().toString());
        } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            values[element].append(xml.text().trimmed().toString());
        }
    }
    if (xml.hasError())
        QTest::qFail(
            qPrintable(
                QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString())),
            __FILE__, __LINE__);
    return values;
}

// Every file below `folder`, by its path relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden files count too. Only files are listed, so an empty directory left by the install
    // does not show up.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted so the comparison with the expected list does not depend on the iteration order.
    files.sort();
    return files;
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

    // Installs this build below `prefix`, as `make install PREFIX=...` does.
    static void install(const QString &prefix)
    {
        QByteArray output;
        const int status = run(QStringLiteral(QUORVEL_CMAKE),
                               {QStringLiteral("--install"), QStringLiteral(QUORVEL_BUILD_DIR),
                                QStringLiteral("--prefix"), prefix},
                               &output);
        // A failed check here returns only from `install`, so the calling test goes on with its
        // own checks.
        QVERIFY2(status == 0, output.constData());
    }

private slots:
    // Each row gives a validator's name and its arguments, which point at a file in the source
    // data folder.
    void validatorsAcceptTheFiles_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry")
            << "desktop-file-validate" << QStringList{sourceFile(AppId + ".desktop")};
        // --strict fails on warnings and notes too; only pedantic hints pass.
        QTest::newRow("AppStream metainfo")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", "--strict", sourceFile(AppId + ".metainfo.xml")};
    }

    void validatorsAcceptTheFiles()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP(qPrintable(tool + " is not installed"));
        QByteArray output;
        const int status = run(program, arguments, &output);
        // A validator that cannot be run or that crashes gives -1 and fails here, printing
        // whatever output there is.
        QVERIFY2(status == 0, output.constData());
        // desktop-file-validate reports warnings yet exits with 0.
        QVERIFY2(!output.contains("warning"), output.constData());
    }

    // The desktop matches the entry, the icon, the MIME type and the metainfo only by name.
    void filesAgreeOnNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString entry = AppId + ".desktop";
        const QString mime = AppId + ".xml";
        const QString metainfo = AppId + ".metainfo.xml";
        // Each row gives a file, a key in the form readValues builds, and the expected first value
        // under that key.
        QTest::newRow("entry command") << entry << "Exec"
                                       << "quorvel %f";
        QTest::newRow("entry icon") << entry << "Icon" << AppId;
        QTest::newRow("entry type") << entry << "MimeType" << ProjectType + ";";
        QTest::newRow("MIME type") << mime << "mime-type@type" << ProjectType;
        QTest::newRow("MIME glob")
            << mime << "glob@pattern" << QStringLiteral("*.") + QLatin1String(ProjectFileSuffix);
        QTest::newRow("MIME icon") << mime << "icon@name" << AppId;
        QTest::newRow("metainfo id") << metainfo << "id" << AppId;
        QTest::newRow("metainfo launchable") << metainfo << "launchable" << entry;
        QTest::newRow("metainfo type") << metainfo << "mediatype" << ProjectType;
        // Only the first <release> element is compared, so the newest release has to be listed
        // first in the metainfo.
        QTest::newRow("newest release") << metainfo << "release@version" << QUORVEL_VERSION;
        // A 128 by 128 viewBox lets the rendering test below map one icon unit to one pixel.
        QTest::newRow("icon file") << iconPath() << "svg@viewBox"
                                   << "0 0 128 128";
    }

    void filesAgreeOnNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QMap<QString, QStringList> values = readValues(sourceFile(file));
        // A missing key gives an empty list, and value(0) then gives an empty string, so the
        // failure message shows what was found.
        QCOMPARE(values.value(key).value(0), expected);
    }

    void iconIsADarkFaceRingedWithLightMarks()
    {
        QSvgRenderer renderer(sourceFile(iconPath()));
        QVERIFY(renderer.isValid());
        // The size matches the icon's viewBox, so the centre is pixel (64, 64).
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();

        // The pixel at `radius` from the centre, `degrees` clockwise from twelve o'clock.
        const auto at = [&image](double degrees, double radius) {
            const double a = qDegreesToRadians(degrees);
            return image.pixel(int(std::floor(64 + radius * std::sin(a))),
                               int(std::floor(64 - radius * std::cos(a))));
        };
        // A transparent corner shows that the face is round and does not fill the square.
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        QCOMPARE(qAlpha(at(0, 0)), 255);
        QVERIFY(qGray(at(0, 0)) < 64);
        // There are 24 steps of 15 degrees. At radius 50 each mark must be light and the midpoint
        // halfway to the next mark dark. At radius 40 light is expected only at 0, 90, 180 and 270
        // degrees.
        for (int degrees = 0; degrees < 360; degrees += 15) {
            QVERIFY2(qGray(at(degrees, 50)) > 160, qPrintable(QString::number(degrees)));
            QVERIFY2(qGray(at(degrees + 7.5, 50)) < 64, qPrintable(QString::number(degrees)));
            // Only the quarters reach inwards.
            QCOMPARE(qGray(at(degrees, 40)) > 160, degrees % 90 == 0);
        }
    }

    void installPutsEachFileInItsPlace()
    {
        // The folder is removed when `prefix` goes out of scope, so each run starts empty.
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        install(prefix.path());
        const QString bin = QStringLiteral(QUORVEL_INSTALL_BINDIR "/");
        const QString share = QStringLiteral(QUORVEL_INSTALL_DATADIR "/");
        // The PDF module where the program looks for it.
        const QString module = QDir::cleanPath(bin + QUORVEL_MODULE_DIR "/quorvel-pdf.so");
        QStringList expected{
            bin + "quorvel",
            bin + "quorvel-render",
            module,
            share + "applications/" + AppId + ".desktop",
            share + iconPath(),
            share + "metainfo/" + AppId + ".metainfo.xml",
            share + "mime/packages/" + AppId + ".xml",
        };
        // Sorted the same way filesBelow sorts its list, so QCOMPARE checks both the set of files
        // and their number.
        expected.sort();
        // Nothing else: no test programs, no benchmarks.
        QCOMPARE(filesBelow(prefix.path()), expected);
        // Both programs must keep their execute permission after the install.
        QVERIFY(QFileInfo(prefix.filePath(bin + "quorvel")).isExecutable());
        QVERIFY(QFileInfo(prefix.filePath(bin + "quorvel-render")).isExecutable());
    }

    // What the desktop reads is the databases built from the installed files, not the files.
    void databasesLearnTheProjectType_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("line");
        const QString share = QStringLiteral(QUORVEL_INSTALL_DATADIR "/");
        // Each row gives the tool, the installed folder it runs on, the database file it writes
        // there, and one whole line that file must contain. In globs2 a line is
        // weight:type:pattern.
        QTest::newRow("MIME glob") << "update-mime-database" << share + "mime"
                                   << "globs2"
                                   << "50:" + ProjectType + ":*.kvorn";
        QTest::newRow("MIME icon") << "update-mime-database" << share + "mime"
                                   << "icons" << ProjectType + ":" + AppId;
        QTest::newRow("application") << "update-desktop-database" << share + "applications"
                                     << "mimeinfo.cache" << ProjectType + "=" + AppId + ".desktop;";
    }

    void databasesLearnTheProjectType()
    {
        QFETCH(QString, tool);
        QFETCH(QString, folder);
        QFETCH(QString, database);
        QFETCH(QString, line);
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP(qPrintable(tool + " is not installed"));
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        install(prefix.path());
        QByteArray output;
        // The tool gets the installed folder as its only argument and writes its database inside
        // that folder.
        const int status = run(program, {prefix.filePath(folder)}, &output);
        QVERIFY2(status == 0, output.constData());
        const QString text = QString::fromUtf8(
            readFileBytes(prefix.filePath(folder + "/" + database)));
        // The text is split into lines and must contain `line` exactly; on failure the whole
        // database is printed.
        QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(text));
    }
};

QTEST_MAIN(TestDesktopFiles)
#include "tst_desktopFiles.moc"
