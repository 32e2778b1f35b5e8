/*
 * Runs a batch file through the render command one line at a time. run opens the file or standard
 * input and hands each line to runLine. runLine splits the line as a shell would and passes it to
 * runRenderLine with a "line N: " prefix and the shared TOutputBatch, so writes wait for the end.
 * At the end run lets the batch finish every file and reports each failure against the line that
 * wrote it.
 */
#include "renderBatch.h"

#include "dialImage.h"
#include "outputFile.h"
#include "renderCommand.h"
#include "shellWords.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class RenderBatch
{
public:
    RenderBatch(QTextStream &out, QTextStream &err)
        : m_out(out)
        , m_err(err)
    {}

    int run(const QString &path);

private:
    void runLine(const QByteArray &text);
    // The line number is printed only when above zero, so a failure to read the batch itself has
    // none; the highest status seen becomes the exit status.
    void report(int status, int line, const QString &message)
    {
        m_err << QCoreApplication::applicationName() << ": ";
        if (line > 0)
            m_err << "line " << line << ": ";
        m_err << message << Qt::endl;
        m_worst = std::max(m_worst, status);
    }

    QTextStream &m_out;
    QTextStream &m_err;
    TOutputBatch m_files;
    std::vector<int> m_lineOfFile; // the line that wrote each file, in order
    int m_line = 0;
    int m_worst = RenderSucceeded;
};

int RenderBatch::run(const QString &path)
{
    QFile file;
    bool opened = false;
    if (path == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    const auto unreadable = [&] {
        report(RenderFailed, 0,
               QStringLiteral("Can not read the batch \"%1\": %2").arg(path, file.errorString()));
    };
    if (!opened) {
        unreadable();
        return m_worst;
    }
    // Line by line, so that a batch may come down a pipe while it runs.
    for (;;) {
        const QByteArray text = file.readLine();
        // A blank line still holds its newline, so only the end of input or a read error gives an
        // empty array.
        if (text.isEmpty())
            break;
        runLine(text);
    }
    if (file.error() != QFileDevice::NoError)
        unreadable();
    // Each failure names its file's index in write order; m_lineOfFile turns that index back into
    // the line that wrote it.
    for (const TOutputBatch::Failure &failure : m_files.finish())
        report(RenderFailed, m_lineOfFile.at(failure.index),
               imageWriteError(failure.path, failure.reason));
    return m_worst;
}

void RenderBatch::runLine(const QByteArray &text)
{
    ++m_line;
    QStringList words;
    QString error;
    if (!splitShellWords(QString::fromUtf8(text), &words, &error)) {
        report(RenderBadUsage, m_line, error);
        return;
    }
    if (words.isEmpty())
        return; // a blank line or a comment
    // The parser takes the first word as the program's name, so the line's own words must start at
    // the second.
    words.prepend(QCoreApplication::applicationName());
    const std::size_t written = m_files.count();
    const int status = runRenderLine(
        words, m_out, m_err, RenderLineContext{QStringLiteral("line %1: ").arg(m_line), &m_files});
    if (m_files.count() > written)
        m_lineOfFile.push_back(m_line);
    m_worst = std::max(m_worst, status);
}

} // namespace

int runRenderBatch(const QString &path, QTextStream &out, QTextStream &err)
{
    RenderBatch batch(out, err);
    return batch.run(path);
}
