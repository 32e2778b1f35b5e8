#include "endedProcess.h"
#include "fileHelpers.h"
#include "linkedSaveFile.h"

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
    return suffix == QLatin1String("svg") ? bytes.trimmed().endsWith("</svg>")
                                          : bytes.trimmed().endsWith("%%EOF");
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
    }
    void killedVectorExportLeavesNoTemporaryFile()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        const QString name = QStringLiteral("out.") + suffix;
        const QString out = dir.filePath(name);
        // A dense dial takes a while to write.
        const QStringList arguments{
            QStringLiteral("--preset"), QStringLiteral("Grid 360"),
            QStringLiteral("--set"),    QStringLiteral("edGridCount=50"),
            QStringLiteral("--set"),    QStringLiteral("edDividersCount=50"),
            QStringLiteral("--output"), out};
        auto render = [&] {
            QProcess child;
            child.start(QStringLiteral(QUORVEL_RENDER), arguments);
            return child.waitForFinished(60000) && child.exitCode() == 0;
        };
        QVERIFY(render());

        for (int attempt = 0; attempt < 12; ++attempt) {
            QProcess child;
            child.start(QStringLiteral(QUORVEL_RENDER), arguments);
            QVERIFY(child.waitForStarted());
            const qint64 pid = child.processId();
            // Each attempt is killed a little later, to land at a different point of the write.
            QThread::msleep(ulong(attempt) * 15);
            child.kill();
            QVERIFY(child.waitForFinished());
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
    }
};

QTEST_GUILESS_MAIN(TestInterruptedWrites)
#include "tst_interruptedWrites.moc"
