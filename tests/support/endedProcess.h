#pragma once

#include <QProcess>

// The id of a process that has ended.
inline qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999;
}
