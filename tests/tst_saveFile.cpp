#include "fileHelpers.h"
#include "saveFile.h"

#include <QtTest>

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
        QVERIFY2(writeFileAtomically(path, "new", &reason), qPrintable(reason));
        QCOMPARE(readFileBytes(path), QByteArray("new"));
#ifdef Q_OS_LINUX
        QVERIFY(syncFolderOf(path));
        // No folder there: nothing to sync, and no harm done.
        QVERIFY(!syncFolderOf(path + QStringLiteral("/below/b.txt")));
#endif
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_saveFile.moc"
