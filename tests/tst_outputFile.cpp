#include "fileHelpers.h"
#include "outputFile.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Writes `bytes` as an output, alone or in a batch; fails the calling test when it cannot.
void writeOutput(const QString &path, const QByteArray &bytes, TOutputBatch *batch)
{
    TOutputFile file(path, batch);
    QString reason;
    QVERIFY2(file.open(&reason), qPrintable(reason));
    QCOMPARE(file.device().write(bytes), bytes.size());
    QVERIFY2(file.commit(&reason), qPrintable(reason));
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    // Old files stay as they were until the batch ends; then every new one is in place.
    void aBatchPutsFilesInPlaceAtItsEnd()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.png"));
        const QString fresh = dir.filePath(QStringLiteral("fresh.svg"));
        writeFileBytes(old, "old");
        TOutputBatch batch;
        writeOutput(old, "new", &batch);
        writeOutput(fresh, "fresh", &batch);
        QCOMPARE(batch.count(), std::size_t(2));
        QCOMPARE(readFileBytes(old), QByteArray("old"));
        QVERIFY(!QFile::exists(fresh));

        QVERIFY(batch.finish().empty());
        QCOMPARE(readFileBytes(old), QByteArray("new"));
        QCOMPARE(readFileBytes(fresh), QByteArray("fresh"));
        QCOMPARE(filesIn(dir), (QStringList{"fresh.svg", "old.png"}));
    }

    // A later line writing the same file wins, as it would run after the other.
    void theLastOfOneNameWins()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        TOutputBatch batch;
        writeOutput(path, "first", &batch);
        writeOutput(path, "second", &batch);
        QVERIFY(batch.finish().empty());
        QCOMPARE(readFileBytes(path), QByteArray("second"));
        QCOMPARE(filesIn(dir), QStringList{"dial.png"});
    }

    // As a file saved alone: an existing file keeps its permissions, a new one gets the
    // umask's.
    void permissionsAreThoseOfASave()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.png"));
        const QString alone = dir.filePath(QStringLiteral("alone.png"));
        const QString fresh = dir.filePath(QStringLiteral("fresh.png"));
        writeFileBytes(kept, "old");
        QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
        writeOutput(alone, "alone", nullptr);
        TOutputBatch batch;
        writeOutput(kept, "new", &batch);
        writeOutput(fresh, "new", &batch);
        QVERIFY(batch.finish().empty());
        QCOMPARE(modeOf(kept), 0600);
        QCOMPARE(modeOf(fresh), modeOf(alone));
    }

    // What can not be put in place at the end is named, its old file left as it was and
    // nothing left aside; the others are put in place.
    void theEndNamesWhatItCouldNotPutInPlace()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked.png"));
        const QString fine = dir.filePath(QStringLiteral("fine.png"));
        TOutputBatch batch;
        writeOutput(fine, "fine", &batch);
        writeOutput(blocked, "new", &batch);
        // A folder with something in it takes the name before the end.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("blocked.png/inside")));
        const std::vector<TOutputBatch::Failure> failures = batch.finish();
        QCOMPARE(failures.size(), std::size_t(1));
        QCOMPARE(failures[0].index, std::size_t(1));
        QCOMPARE(failures[0].path, blocked);
        QVERIFY(!failures[0].reason.isEmpty());
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
        QCOMPARE(readFileBytes(fine), QByteArray("fine"));
        QCOMPARE(filesIn(dir), QStringList{"fine.png"});
    }

    // A batch that never ends (its run broken off) leaves every old file and nothing aside.
    void aBatchNotEndedChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        writeFileBytes(path, "old");
        {
            TOutputBatch batch;
            writeOutput(path, "new", &batch);
            TOutputFile dropped(dir.filePath(QStringLiteral("dropped.png")), &batch);
            QVERIFY(dropped.open(nullptr));
            dropped.device().write("half");
        }
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        QCOMPARE(filesIn(dir), QStringList{"dial.png"});
    }

    void anUnwritableFolderFailsAtOnce_data()
    {
        QTest::addColumn<bool>("batched");
        QTest::newRow("alone") << false;
        QTest::newRow("in a batch") << true;
    }
    void anUnwritableFolderFailsAtOnce()
    {
        QFETCH(bool, batched);
        QTemporaryDir dir;
        const FileInTheWay file(dir.filePath(QStringLiteral("afile")));
        TOutputBatch batch;
        TOutputFile output(file.below(QStringLiteral("dial.png")), batched ? &batch : nullptr);
        QString reason;
        QVERIFY(!output.open(&reason));
        QVERIFY2(reason.contains(QStringLiteral("Not a directory")), qPrintable(reason));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        TOutputFile folder(dir.filePath(QStringLiteral("afolder")), batched ? &batch : nullptr);
        QVERIFY(!folder.open(&reason) || !folder.commit(&reason));
        QVERIFY(batch.finish().empty());
        file.verifyKept();
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("afolder"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputFile.moc"
