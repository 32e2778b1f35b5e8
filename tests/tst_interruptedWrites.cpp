#include "endedProcess.h"
#include "fileHelpers.h"
#include "linkedSaveFile.h"

#include <QMap>
#include <QProcess>
#include <QtTest>

namespace {

// The names in a folder besides `kept`.
QStringList othersIn(const QString &folder, const QString &kept)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.removeAll(kept);
    return names;
}

bool isWholeOutput(const QByteArray &bytes, const QString &suffix)
{
    if (suffix == QLatin1String("dxf"))
        return bytes.trimmed().endsWith("\nEOF");
    return suffix == QLatin1String("svg") ? bytes.trimmed().endsWith("</svg>")
                                          : bytes.trimmed().endsWith("%%EOF");
}

// A dense dial takes a while to write.
const QStringList DenseDial{QStringLiteral("--preset"), QStringLiteral("Grid 360"),
                            QStringLiteral("--set"),    QStringLiteral("edGridCount=50"),
                            QStringLiteral("--set"),    QStringLiteral("edDividersCount=50")};

// The files in a folder (Qt may make a runtime folder in the temporary one on a bare server).
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// quorvel-render with a system temporary folder of its own, to see what it leaves there.
void startRender(QProcess &child, const QStringList &arguments, const QString &tempFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tempFolder);
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QUORVEL_RENDER), arguments);
}

bool renderWhole(const QStringList &arguments, const QString &tempFolder)
{
    QProcess child;
    startRender(child, arguments, tempFolder);
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit
        && child.exitCode() == 0;
}

// Kills a run after `ms` milliseconds; its process id.
qint64 killedAfter(const QStringList &arguments, const QString &tempFolder, qint64 ms)
{
    QProcess child;
    startRender(child, arguments, tempFolder);
    if (!child.waitForStarted())
        return 0;
    const qint64 pid = child.processId();
    QThread::msleep(ulong(ms));
    child.kill();
    child.waitForFinished();
    return pid;
}

} // namespace

// quorvel-render killed while it writes a vector file, again and again, at different moments:
// the output is always a whole file, old or new, and nothing else stays beside it once the
// next write is done.
class TestInterruptedWrites : public QObject
{
    Q_OBJECT

private slots:
    void killedVectorExportLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("svg") << "svg";
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("dxf") << "dxf";
    }
    void killedVectorExportLeavesNoTemporaryFile()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        QTemporaryDir temp; // the system's temporary folder, for the runs
        const QString name = QStringLiteral("out.") + suffix;
        const QString out = dir.filePath(name);
        const QStringList arguments = DenseDial + QStringList{QStringLiteral("--output"), out};
        auto render = [&] { return renderWhole(arguments, temp.path()); };
        QVERIFY(render());

        for (int attempt = 0; attempt < 12; ++attempt) {
            // Each attempt is killed a little later, to land at a different point of the write.
            const qint64 pid = killedAfter(arguments, temp.path(), attempt * 15);
            QVERIFY(pid > 0);
            QVERIFY2(isWholeOutput(readFileBytes(out), suffix),
                     qPrintable(QStringLiteral("attempt %1").arg(attempt)));
            // At most the killed writer's own passing name, which the next write removes.
            const QStringList others = othersIn(dir.path(), name);
            QVERIFY2(
                others.isEmpty()
                    || others
                        == QStringList{QFileInfo(LinkedSaveFile::passingName(out, pid)).fileName()},
                qPrintable(others.join(u',')));
        }
        // As a kill in that last instant would leave it.
        QFile left(LinkedSaveFile::passingName(out, endedProcessId()));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();

        QVERIFY(render());
        QCOMPARE(othersIn(dir.path(), name), QStringList());
        // Nothing is ever written into the system's temporary folder.
        QCOMPARE(filesIn(temp.path()), QStringList());
    }

    // Killed at each step of a write in turn, from the first file it opens to the last folder
    // it syncs: the output stays whole (the old file, or the new one, here the same), the
    // killed run leaves at most its own passing names beside it, and the next run removes
    // them; the system's temporary folder is never used.
    void killedAtEachStepLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<QString>("output"); // a file, or a folder for a gauge set
        QTest::newRow("dxf") << "out.dxf";
        QTest::newRow("gauge set") << "gauge";
    }
    void killedAtEachStepLeavesNoTemporaryFile()
    {
        QFETCH(QString, output);
        QTemporaryDir dir;
        QTemporaryDir temp;
        const bool set = output == QLatin1String("gauge");
        const QString target = dir.filePath(output);
        const QString folder = set ? target : dir.path();
        const QStringList arguments{QStringLiteral("--preset"),
                                    QStringLiteral("S-meter"),
                                    QStringLiteral("--set"),
                                    QStringLiteral("cbPointerShape=lance"),
                                    QStringLiteral("--size"),
                                    QStringLiteral("128"),
                                    set ? QStringLiteral("--sprites") : QStringLiteral("--output"),
                                    target};
        QVERIFY(renderWhole(arguments, temp.path()));
        QStringList names = othersIn(folder, QString());
        names.sort();
        QMap<QString, QByteArray> whole;
        for (const QString &name : names)
            whole.insert(name, readFileBytes(QDir(folder).filePath(name)));

        constexpr int MostSteps = 400;
        QStringList passing;
        int step = 1;
        for (; step < MostSteps; ++step) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TMPDIR"), temp.path());
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVEL_KILL_AT_STEP));
            env.insert(QStringLiteral("QUORVEL_STEP_FOLDER"), dir.path());
            env.insert(QStringLiteral("QUORVEL_KILL_AT_STEP"), QString::number(step));
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
            child.setProcessEnvironment(env);
            child.start(QStringLiteral(QUORVEL_RENDER), arguments);
            QVERIFY(child.waitForStarted());
            const qint64 pid = child.processId();
            QVERIFY(child.waitForFinished(60000));
            if (child.exitStatus() == QProcess::NormalExit) {
                QCOMPARE(child.exitCode(), 0);
                break;
            }
            const QString at = QStringLiteral("killed at step %1").arg(step);
            for (auto it = whole.cbegin(); it != whole.cend(); ++it)
                QVERIFY2(readFileBytes(QDir(folder).filePath(it.key())) == it.value(),
                         qPrintable(at + u' ' + it.key()));
            // Its own passing names, or those of a run killed before that this one was
            // killed too early to reach.
            for (const QString &name : whole.keys())
                passing << LinkedSaveFile::passingName(name, pid);
            for (const QString &name : othersIn(folder, QString()))
                QVERIFY2(whole.contains(name) || passing.contains(name),
                         qPrintable(at + u' ' + name));
        }
        QVERIFY2(step > 3 && step < MostSteps, qPrintable(QString::number(step)));
        QStringList after = othersIn(folder, QString());
        after.sort();
        QCOMPARE(after, names);
        QCOMPARE(filesIn(temp.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInterruptedWrites)
#include "tst_interruptedWrites.moc"
