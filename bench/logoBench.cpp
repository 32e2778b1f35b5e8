// Eight PNG logos of 5600 x 5600 pixels, each a mostly flat picture of a few hundred kilobytes
// (within the 512 KiB a logo may hold, and together declaring far more pixels than a design's
// logos may hold): a project holding them drawn by quorvel-render at its default size, the
// whole process timed and its peak memory read from getrusage.

#include "benchRatios.h"
#include "faceLogo.h"
#include "pngWriter.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int LogoSide = 5600;
constexpr int LogoCount = 8;

// A flat colour with a few large shapes, distinct for each logo so that none is shared.
QByteArray bombPng(int which)
{
    QImage image(LogoSide, LogoSide, QImage::Format_RGB32);
    image.fill(qRgb(240, 236, 220 - which * 10));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30 + which * 25, 60, 140));
    painter.drawEllipse(QRect(400, 400, LogoSide - 800, LogoSide - 800));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(QRect(1200 + which * 100, 2400, 3200 - which * 200, 800));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writePng(image, buffer, nullptr))
        return {};
    return bytes;
}

struct Bombs
{
    QTemporaryDir dir;
    QString project;
    qint64 largestBytes = 0;
};

const Bombs &bombs()
{
    static Bombs made = [] {
        Bombs b;
        b.project = b.dir.filePath(QStringLiteral("bombs.kvorn"));
        QByteArray text = "edLogoCount=" + QByteArray::number(LogoCount) + '\n';
        for (int i = 0; i < LogoCount; ++i) {
            const QByteArray png = bombPng(i);
            b.largestBytes = std::max(b.largestBytes, qint64(png.size()));
            const QByteArray logo = "logo" + QByteArray::number(i + 1) + '.';
            text += logo + "edLogoData=" + logoData(png).toLatin1() + '\n';
            text += logo + "edLogoRadius=60\n";
            text += logo + "edLogoAngle=" + QByteArray::number(i * 45) + '\n';
            text += logo + "edLogoWidth=30\n";
        }
        QFile file(b.project);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            b.project.clear();
        return b;
    }();
    return made;
}

// Runs the command to its end; the wall time in ms and the peak memory in MiB, or false.
bool runProcess(const std::vector<std::string> &command, double *ms, double *peakMiB)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The render names the logos beyond the design's pixels; the table has no room for it.
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    *peakMiB = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void renderBombs(benchmark::State &state)
{
    const Bombs &b = bombs();
    if (b.project.isEmpty() || b.largestBytes == 0 || b.largestBytes > MaxLogoBytes) {
        state.SkipWithError("the logos could not be made within 512 KiB");
        return;
    }
    const std::string render = (QCoreApplication::applicationDirPath()
                                + QStringLiteral("/quorvel-render"))
                                   .toStdString();
    const std::string output = b.dir.filePath(QStringLiteral("bombs.png")).toStdString();
    double peak = 0;
    for (auto _ : state) {
        double ms = 0;
        double peakMiB = 0;
        if (!runProcess({render, b.project.toStdString(), "-o", output}, &ms, &peakMiB)) {
            state.SkipWithError("quorvel-render failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        peak = std::max(peak, peakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["logo_kB"] = double(b.largestBytes) / 1e3;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("logo-bombs/render", renderBombs)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return true;
}();

} // namespace

void RatioReporter::printLogoBombs() const
{
    const double ms = median("logo-bombs/render");
    if (std::isnan(ms))
        return;
    std::printf("\nEight %d x %d PNG logos of up to %.0f kB each, quorvel-render at 1024 px "
                "(medians of 5 runs)\n",
                LogoSide, LogoSide, median("logo-bombs/render#logo_kB"));
    std::printf("%-38s %8.0f ms  %6.1f MiB peak   (goal <= 3000 ms, <= 300 MiB)\n", "whole process",
                ms, median("logo-bombs/render#peak_MiB"));
}
