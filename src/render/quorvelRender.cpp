#include "quorvelVersion.h"
#include "renderCommand.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {
QtMessageHandler defaultHandler = nullptr;

// Starting Qt on a bare server warns about session facilities a renderer never uses (such
// as a missing runtime folder); that noise would bury the tool's own one-line messages.
void quietStartup(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// Qt's own warnings while it draws (an SVG logo's element it skips, an image plugin's
// complaint) mean little to a user of the tool and would bury its own one-line messages, which
// it writes itself; --verbose lets them through.
void quietUnlessVerbose(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!renderVerbose()) {
        quietStartup(type, context, message);
        return;
    }
    if (defaultHandler)
        defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}
} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs no window system: unless told otherwise, run without any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietStartup);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quietUnlessVerbose);
    QGuiApplication::setApplicationName(QStringLiteral("quorvel-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return runRenderCommand(QGuiApplication::arguments(), out, err);
}
