/*
 * Tests the batch mode of the renderer. splitShellWords is checked on its own against shell
 * quoting rules and the messages it gives for broken quoting. Batches are then written to a
 * temporary folder or piped on standard input, run through runRender in a child process, and
 * judged by the files they leave, their error lines and their exit codes. Tests that change the
 * working directory set it back before they compare, because the working directory is shared by
 * the whole process.
 */
#include "fileHelpers.h"
#include "renderRun.h"
#include "shellWords.h"

#include <QtTest>

namespace {

// A line of a batch, and the same command line alone, as a shell gives it, but for the output
// file it writes.
struct Job
{
    // The line as it appears in the batch, writing its output under batch/ relative to the working
    // directory.
    QString line;
    // The same words alone, ending in -o so that the test can append the output path for a single
    // run.
    QStringList arguments;
    // The file's bare name: the batch writes it as batch/<name>, the single run at the top of the
    // shared folder, so the two files can be compared byte for byte.
    QString output;
};

} // namespace

// The QTemporaryDir is made once with the test object and shared by every slot, so files from one
// test stay for the next; tests that must see an empty folder make their own QTemporaryDir.
class TestRenderBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString out(const QString &name) const { return dir.filePath(name); }

    // Writes the lines as UTF-8 joined by '\n' and ends with a '\n', so an empty list gives a file
    // holding only "\n", and returns the file's path.
    QString writeBatch(const QString &name, const QStringList &lines) const
    {
        const QString path = out(name);
        writeFileBytes(path, lines.join(u'\n').toUtf8() + '\n');
        return path;
    }

    // Stderr split into its non-empty lines, so a trailing newline does not count as an extra
    // error.
    static QStringList errorLines(const RenderRun &run)
    {
        return run.err.split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void splitsAsAShellQuotes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("blanks and tabs") << " -o \t a.png  " << QStringList{"-o", "a.png"};
        QTest::newRow("single quotes keep all") << "--preset 'Clock - 01' 'a\\b\"c'"
                                                << QStringList{"--preset", "Clock - 01", "a\\b\"c"};
        QTest::newRow("double quotes")
            << "--set \"edLabelSuffix= km/h\" \"say \\\"hi\\\" \\\\ \\$ \\x\""
            << QStringList{"--set", "edLabelSuffix= km/h", "say \"hi\" \\ $ \\x"};
        QTest::newRow("backslash outside quotes")
            << "a\\ b.png \\'x\\\" \\#" << QStringList{"a b.png", "'x\"", "#"};
        QTest::newRow("parts make one word")
            << "--set=edLabelSuffix=\" bar\"'s'x" << QStringList{"--set=edLabelSuffix= barsx"};
        QTest::newRow("empty words") << "-o \"\" ''" << QStringList{"-o", "", ""};
        QTest::newRow("a comment") << "  # --size 5" << QStringList{};
        QTest::newRow("a comment after words") << "-o a.png # b.png" << QStringList{"-o", "a.png"};
        QTest::newRow("# inside a word") << "-o a#b.png" << QStringList{"-o", "a#b.png"};
        QTest::newRow("blank") << "   " << QStringList{};
        QTest::newRow("a line end") << "-o a.png\r\n" << QStringList{"-o", "a.png"};
        QTest::newRow("not ASCII")
            << "--set 'edLabelSuffix=°'" << QStringList{"--set", "edLabelSuffix=°"};
    }
    void splitsAsAShellQuotes()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        // The list starts with a stale word, so the comparison also proves that a successful split
        // replaces the list rather than appending to it.
        QStringList split{QStringLiteral("left over")};
        QString error;
        QVERIFY2(splitShellWords(line, &split, &error), qPrintable(error));
        QCOMPARE(split, words);
    }

    void refusesBrokenQuoting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("single") << "-o 'a.png"
                                << "a single quote is not closed.";
        QTest::newRow("double") << "--set \"a=\\\""
                                << "a double quote is not closed.";
        QTest::newRow("backslash at the end") << "-o a.png \\"
                                              << "the line ends in a backslash.";
    }
    void refusesBrokenQuoting()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        QStringList words;
        QString reason;
        // A broken line must return false and set the reason to exactly the expected sentence.
        QVERIFY(!splitShellWords(line, &words, &reason));
        QCOMPARE(reason, error);
    }

    // Each line draws what the same command line draws on its own, to the byte, whatever the
    // lines before it drew.
    void linesWriteWhatSingleRunsWrite()
    {
        const QString project = QStringLiteral(QUORVEL_FIXTURES "/projects/mixed-rules.kvorn");
        const QList<Job> jobs{
            {QStringLiteral("--preset \"Grid 360\" --size 300 -o 'batch/grid 360.png'"),
             {"--preset", "Grid 360", "--size", "300", "-o"},
             QStringLiteral("grid 360.png")},
            {QStringLiteral(
                 "--set edLabelSuffix=\" km/h\" --set edLabelEnd=220 -o batch/suffix.png"),
             {"--set", "edLabelSuffix= km/h", "--set", "edLabelEnd=220", "-o"},
             QStringLiteral("suffix.png")},
            {QStringLiteral("'%1' --black --size 200 -o 'batch/black.bmp'").arg(project),
             {project, "--black", "--size", "200", "-o"},
             QStringLiteral("black.bmp")},
            {QStringLiteral("--preset 'Speedometer km/h + mph' --size 700 -o 'batch/dual.png'"),
             {"--preset", "Speedometer km/h + mph", "--size", "700", "-o"},
             QStringLiteral("dual.png")},
            {QStringLiteral("--preset 'Clock - Roman' --diameter-mm 80 -o 'batch/roman.svg'"),
             {"--preset", "Clock - Roman", "--diameter-mm", "80", "-o"},
             QStringLiteral("roman.svg")}};
        QStringList lines{QStringLiteral("# variants of dials"), QString()};
        for (const Job &job : jobs)
            lines << job.line;
        const QString batch = writeBatch(QStringLiteral("jobs.txt"), lines);

        // The same names in another folder: an SVG's title is its file's name.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("batch")));
        // Relative outputs such as batch/grid 360.png must land in the shared folder, so the batch
        // runs with that folder as the working directory.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const RenderRun run = runRender({QStringLiteral("--batch"), batch});
        QDir::setCurrent(cwd);
        // Designs that still draw may be warned about, with their line; nothing fails.
        for (const QString &said : run.err.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(QRegularExpression(QStringLiteral("^quorvel-render: line \\d+: warning: "))
                         .match(said)
                         .hasMatch(),
                     qPrintable(said));
        // Warnings alone leave the exit code at 0.
        QCOMPARE(run.exitCode, 0);
        for (const Job &job : jobs) {
            // The single run writes to the top of the shared folder under the same bare name,
            // because an SVG's title is taken from its file name, so the bytes match only if the
            // names match.
            QCOMPARE(runRender(QStringList(job.arguments) << out(job.output)).exitCode, 0);
            const QByteArray alone = readFileBytes(out(job.output));
            QVERIFY2(!alone.isEmpty(), qPrintable(job.output));
            QVERIFY2(readFileBytes(out(QStringLiteral("batch/") + job.output)) == alone,
                     qPrintable(job.output));
        }
    }

    // A line that fails says which, and why; the lines after it still run, and the exit
    // status is the worst of them all.
    void aFailingLineLeavesTheOthers_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("a project not there")
            << "nowhere.kvorn -o two.png" << 1
            << "line 3: Can not load the project \"nowhere.kvorn\"";
        QTest::newRow("a wrong size")
            << "--size 0 -o two.png" << 2 << "line 3: the size must be a whole number of pixels";
        QTest::newRow("an unknown option")
            << "--colour red -o two.png" << 2 << "line 3: Unknown option 'colour'";
        QTest::newRow("broken quoting")
            << "-o 'two.png" << 2 << "line 3: a single quote is not closed.";
        QTest::newRow("a batch in a batch")
            << "--batch other.txt" << 2 << "line 3: a line of a batch can not run a batch.";
    }
    void aFailingLineLeavesTheOthers()
    {
        QFETCH(QString, failing);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QTemporaryDir here;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(here.path());
        // two.png exists beforehand holding "old"; the failing line names it, and the test later
        // proves it was neither overwritten nor removed.
        writeFileBytes(QStringLiteral("two.png"), "old");
        const RenderRun run = runRender(
            {QStringLiteral("--batch"),
             writeBatch(QStringLiteral("failing.txt"),
                        {QStringLiteral("--size 64 -o one.png"), QStringLiteral("# the next fails"),
                         failing, QStringLiteral("--size 64 -o three.png")})});
        const QStringList files = QDir(here.path()).entryList(QDir::Files, QDir::Name);
        // Read through a relative path, so this must come before the working directory is set
        // back.
        const QByteArray two = readFileBytes(QStringLiteral("two.png"));
        QDir::setCurrent(cwd);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(errorLines(run).size(), 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("quorvel-render: ") + message),
                 qPrintable(run.err));
        // Sorted by name; one.png and three.png exist although the line between them failed.
        QCOMPARE(files, (QStringList{"one.png", "three.png", "two.png"}));
        QCOMPARE(two, QByteArray("old"));
    }

    // One line failing to write, another not; the worst status of several lines.
    void anUnwritableOutput()
    {
        // A plain file stands where a folder would have to be, so the output path below it cannot
        // be created.
        const FileInTheWay file(out(QStringLiteral("a file")));
        const QString below = file.below(QStringLiteral("dial.png"));
        QString quotedBelow = below;
        quotedBelow.replace(u' ', QStringLiteral("\\ "));
        const RenderRun run = runRender(
            {QStringLiteral("--batch"),
             writeBatch(
                 QStringLiteral("unwritable.txt"),
                 {QStringLiteral("--size 64 -o ") + quotedBelow,
                  QStringLiteral("--size 64 -o '%1'").arg(out(QStringLiteral("fine.png"))),
                  QStringLiteral("--size x -o '%1'").arg(out(QStringLiteral("never.png")))})});
        QCOMPARE(run.exitCode, 2);
        const QStringList errors = errorLines(run);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.at(0).startsWith(
                     QStringLiteral("quorvel-render: line 1: Can not write the image \"%1\"")
                         .arg(below)),
                 qPrintable(errors.at(0)));
        QVERIFY2(errors.at(1).startsWith(QStringLiteral("quorvel-render: line 3: ")),
                 qPrintable(errors.at(1)));
        file.verifyKept();
        QVERIFY(QImage(out(QStringLiteral("fine.png"))).size() == QSize(64, 64));
        QVERIFY(!QFile::exists(out(QStringLiteral("never.png"))));
        // Nothing is left aside.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("fine.png.*")}, QDir::Files),
                 QStringList());
    }

    void readsStandardInput()
    {
        // Two lines with a blank line between them; the paths are quoted because "piped 1.png"
        // holds a space.
        const QByteArray lines = "--size 48 -o '" + out(QStringLiteral("piped 1.png")).toUtf8()
            + "'\n\n--preset 'Clock - 02' --size 48 -o '"
            + out(QStringLiteral("piped 2.png")).toUtf8() + "'\n";
        // "-" makes the batch read from standard input, which runRender fills with the given
        // bytes.
        const RenderRun run = runRender({QStringLiteral("--batch"), QStringLiteral("-")}, lines);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(out(QStringLiteral("piped 1.png"))).size(), QSize(48, 48));
        QCOMPARE(QImage(out(QStringLiteral("piped 2.png"))).size(), QSize(48, 48));
    }

    void anEmptyBatchDoesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines and comments") << QByteArray("\n   \n# nothing to do\n\t\n");
    }
    void anEmptyBatchDoesNothing()
    {
        QFETCH(QByteArray, content);
        const QTemporaryDir here;
        const QString path = QDir(here.path()).filePath(QStringLiteral("empty.txt"));
        writeFileBytes(path, content);
        // The same content is given once as a file and once through "-" on standard input; both
        // runs must be silent and succeed.
        for (const QString &file : {path, QStringLiteral("-")}) {
            const RenderRun run = runRender({QStringLiteral("--batch"), file}, content);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.err, QString());
            QCOMPARE(run.out, QString());
        }
        // Nothing besides the batch file appears in the folder.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{"empty.txt"});
    }

    void refusesABatchItCannotRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A batch that cannot be read exits with 1; --batch combined with any other argument exits
        // with 2.
        QTest::newRow("no such file") << QStringList{"--batch", "no-such-batch.txt"} << 1
                                      << "Can not read the batch \"no-such-batch.txt\"";
        QTest::newRow("a folder") << QStringList{"--batch", "."} << 1
                                  << "Can not read the batch \".\"";
        QTest::newRow("with other options")
            << QStringList{"--batch", "-", "--size", "64"} << 2 << "--batch takes nothing else";
        QTest::newRow("with a project")
            << QStringList{"--batch", "-", "a.kvorn"} << 2 << "--batch takes nothing else";
    }
    void refusesABatchItCannotRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Standard input holds a line that would write never.png, so a refused batch that still
        // ran it would leave that file in the working directory.
        const RenderRun run = runRender(arguments, "-o never.png\n");
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(errorLines(run).size(), 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("quorvel-render: ") + message),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(QStringLiteral("never.png")));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot with its data rows; the moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRenderBatch)
#include "tst_renderBatch.moc"
