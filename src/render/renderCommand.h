#pragma once

#include <QStringList>

class QTextStream;

// Exit codes of quorvel-render.
enum RenderExitCode : int {
    RenderSucceeded = 0,
    RenderFailed = 1,   // a file could not be read or written
    RenderBadUsage = 2, // the command line asks for something impossible
};

// Runs quorvel-render with `arguments` (the program name first). Results and help go to
// `out`; every error is one line on `err`. Needs a QGuiApplication for fonts.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
