#pragma once

#include <QString>

class QTextStream;

// Runs each line of the batch file `path` ("-": standard input) as a command line of its
// own, in order, with whatever a command line takes. A line that fails reports its number and
// reason on `err` and the others still run. The files written are made durable together at
// the end, and only then replace the old ones. Returns the worst exit status of the lines.
int runRenderBatch(const QString &path, QTextStream &out, QTextStream &err);
