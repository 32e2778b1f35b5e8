/*
 * Tests that a file is written whole or not at all. writeFileAtomically and writeFileLinked are
 * each given a path, the bytes and a QString for the reason, and return false when they fail. The
 * tests check the file's bytes and then list the folder, so that any file left next to the target
 * fails the test. A linked write keeps the old file's permissions and writes through a symbolic
 * link. On a full disk the failure shows at LinkedSaveFile::commit, and the next write removes the
 * passing file of an ended process.
 */
#include "endedProcess.h"
#include "fileHelpers.h"
#include "linkedSaveFile.h"
#include "saveFile.h"
#include "tinyVolume.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The names in a folder, sorted.
QStringList namesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file shows. Sorting by
    // name lets the tests compare whole lists.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Owner, group and others, without the "user" bits that repeat the owner's or the others'.
const auto AllClasses = QFile::Permissions::fromInt(0x7077);

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesWholeAndSyncsTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        writeFileBytes(path, "old");
        QString reason;
        // On failure the reason text is printed with the test.
        QVERIFY2(writeFileAtomically(path, "new", &reason), qPrintable(reason));
        QCOMPARE(readFileBytes(path), QByteArray("new"));
#ifdef Q_OS_LINUX
        // This check runs only on Linux: true when the folder exists and is synced, false when
        // there is no folder.
        QVERIFY(syncFolderOf(path));
        // No folder there: nothing to sync, and no harm done.
        QVERIFY(!syncFolderOf(path + QStringLiteral("/below/b.txt")));
#endif
    }

    // A linked write leaves the new file and nothing else, whether it makes the file or
    // replaces one; a replaced file keeps its permissions, a link keeps pointing at it.
    void linkedWriteLeavesNothingElse_data()
    {
        QTest::addColumn<QString>("before"); // "", "file" or "link"
        QTest::newRow("new file") << "";
        QTest::newRow("over an older file") << "file";
        QTest::newRow("through a link") << "link";
    }
    void linkedWriteLeavesNothingElse()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dial.svg"));
        const QString target = dir.filePath(QStringLiteral("target.svg"));
        // Entries are listed sorted, so dial.svg comes before target.svg.
        QStringList expected{QStringLiteral("dial.svg")};
        if (before == QLatin1String("file")) {
            writeFileBytes(path, "old");
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        } else if (before == QLatin1String("link")) {
            writeFileBytes(target, "old");
            // path becomes a symbolic link to target, and the write must go through it.
            QVERIFY(QFile::link(target, path));
            expected << QStringLiteral("target.svg");
        }
        QString reason;
        QVERIFY2(writeFileLinked(path, "new", &reason), qPrintable(reason));
        QCOMPARE(readFileBytes(path), QByteArray("new"));
        // The folder holds only the expected names, so no temporary file was left.
        QCOMPARE(namesIn(dir.path()), expected);
        if (before == QLatin1String("file"))
            QCOMPARE(QFile::permissions(path) & AllClasses,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        if (before == QLatin1String("link")) {
            QVERIFY(QFileInfo(path).isSymLink());
            // The link is still a link, and the new bytes reached its target.
            QCOMPARE(readFileBytes(target), QByteArray("new"));
        }
    }

    void linkedWriteFailsAndKeepsTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing/dial.svg"
                                        << "No such file";
        QTest::newRow("below a regular file") << "afile/dial.svg"
                                              << "Not a directory";
        QTest::newRow("a folder in the way") << "afolder"
                                             << "folder";
    }
    void linkedWriteFailsAndKeepsTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // afile is a regular file so that the row below a regular file hits it; after the failed
        // write, verifyKept checks it once more.
        const FileInTheWay afile(dir.filePath(QStringLiteral("afile")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        // The listing is taken after afile and afolder exist; a failed write must leave it the
        // same.
        const QStringList before = namesIn(dir.path());
        QString why;
        QVERIFY(!writeFileLinked(dir.filePath(name), "new", &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(namesIn(dir.path()), before);
        afile.verifyKept();
    }

    void linkedWriteOnAFullDiskKeepsTheFile()
    {
        TinyVolume volume(64);
        // Without a small mountable volume the test is skipped, not failed.
        if (!volume.isMounted())
            QSKIP("cannot mount a small file system here");
        const QString path = volume.path(QStringLiteral("dial.svg"));
        writeFileBytes(path, "old");
        volume.fill();
        LinkedSaveFile file(path);
        QString reason;
        QVERIFY2(file.open(&reason), qPrintable(reason));
        const QByteArray block(64 * 1024, 'x');
        // The return values of write are not checked; the failure must show at commit.
        for (int i = 0; i < 4; ++i)
            file.device().write(block);
        QVERIFY(!file.commit(&reason));
        QVERIFY2(reason.contains(QStringLiteral("the disk is full.")), qPrintable(reason));
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        // Only the filler file and the old file remain: the failed commit left no partial file.
        QCOMPARE(namesIn(volume.path(QString())),
                 (QStringList{QStringLiteral(".filler"), QStringLiteral("dial.svg")}));
    }

    // What a killed writer left (its passing name) goes at the next write of the same file;
    // nothing else does, whatever its name.
    void nextWriteRemovesWhatEndedWritersLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dial.svg"));
        writeFileBytes(path, "old");
        // A process id that is no longer running, to stand for a writer that was killed.
        const qint64 ended = endedProcessId();
        // Another process writing the same file right now.
        QProcess writer;
        // A live process to own a passing name that is still in use; it is killed at the end.
        writer.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(writer.waitForStarted());
        const qint64 running = writer.processId();
        const QString left = LinkedSaveFile::passingName(path, ended);
        // The passing name is the path, then ".quorvel-", then the process id.
        QCOMPARE(left, path + QStringLiteral(".quorvel-%1").arg(ended));
        writeFileBytes(left, "half");
        // The kept files are the running writer's passing name, other suffixes, and an ended
        // writer's passing name for another file.
        const QStringList kept{
            QFileInfo(LinkedSaveFile::passingName(path, running)).fileName(), // under way
            QStringLiteral("dial.svg.backup"), QStringLiteral("dial.svg.quorvel-x1"),
            QStringLiteral("dial.svg.AbCdEf"),
            QFileInfo(LinkedSaveFile::passingName(dir.filePath(QStringLiteral("other.svg")), ended))
                .fileName()};
        for (const QString &name : kept)
            writeFileBytes(dir.filePath(name), "keep");

        QString reason;
        QVERIFY2(writeFileLinked(path, "new", &reason), qPrintable(reason));
        QCOMPARE(readFileBytes(path), QByteArray("new"));
        // Only the ended writer's file of this same path is gone.
        QVERIFY(!QFileInfo::exists(left));
        for (const QString &name : kept)
            QCOMPARE(readFileBytes(dir.filePath(name)), QByteArray("keep"));
        writer.kill();
        writer.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_saveFile.moc"
