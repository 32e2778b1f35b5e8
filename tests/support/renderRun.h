#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of quorvel-render left: its exit status (-1 when it did not end by itself) and
// what it wrote on its standard output and error.
struct RenderRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs quorvel-render as a user would on a server: no display of any kind. `input` goes to its
// standard input, which is then closed.
inline RenderRun runRender(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVEL_RENDER), arguments);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    RenderRun run;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
