#pragma once

#include <QStringList>

class QTextStream;
class TOutputBatch;

// Exit codes of quorvel-render.
enum RenderExitCode : int {
    RenderSucceeded = 0,
    RenderFailed = 1,   // a file could not be read or written
    RenderBadUsage = 2, // the command line asks for something impossible
};

// Runs quorvel-render with `arguments` (the program name first). Results and help go to
// `out`; every error is one line on `err`. Needs a QGuiApplication for fonts.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether a command line run so far asked for Qt's own messages with --verbose.
bool renderVerbose();

// A line of a batch: its messages start with `where` ("line 3: "), and the files it writes
// wait in `batch` to be made durable with the others.
struct RenderLineContext
{
    QString where;
    TOutputBatch *batch = nullptr;
};
int runRenderLine(const QStringList &arguments, QTextStream &out, QTextStream &err,
                  const RenderLineContext &context);
