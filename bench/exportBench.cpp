// The 2048-pixel PNG export of every preset (and the dense dial) against QImage::save's
// defaults and against the floor: clearing a canvas, filtering and deflating the same pixels
// with the writer's own filter step and bands, and saving the bytes the same durable way as
// the export (written aside, synced, renamed, folder synced), with nothing drawn and no
// conversion to straight alpha. Export and floor are measured in turns, on all cores and on one
// (the benchmark's thread restricted to one core; the writer then starts no helpers). Then the
// files' sizes against QImage::save's at 512, 2048 and 8192 pixels.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialImage.h"
#include "pngWriter.h"
#include "saveFile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int ExportSize = 2048;

// Restricts the calling thread, and the threads it starts, to its first core while it lives.
class OneCore
{
public:
    explicit OneCore(bool on)
        : m_on(on)
    {
        if (!m_on || sched_getaffinity(0, sizeof m_all, &m_all) != 0) {
            m_on = false;
            return;
        }
        int first = 0;
        while (!CPU_ISSET(first, &m_all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        m_on = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore()
    {
        if (m_on)
            sched_setaffinity(0, sizeof m_all, &m_all);
    }
    OneCore(const OneCore &) = delete;
    OneCore &operator=(const OneCore &) = delete;

private:
    bool m_on;
    cpu_set_t m_all;
};

// quorvel-render's export: a new canvas each time.
void exportPngNewCanvas(benchmark::State &state, const std::string &design)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    const TDialScene scene = pngBenchScene(design);
    for (auto _ : state) {
        if (!writeImageFile(renderDialImage(scene, ExportSize), path, nullptr))
            state.SkipWithError("export failed");
    }
}

void qimageSave(benchmark::State &state, const std::string &design)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    const QImage image = renderDialImage(pngBenchScene(design), ExportSize);
    for (auto _ : state) {
        if (!image.save(path))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

// The straight rows the export would filter, worked out once.
QImage straightRows(const TDialScene &scene)
{
    const QImage drawn = renderDialImage(scene, ExportSize);
    QImage straight(ExportSize, ExportSize, QImage::Format_RGBA8888);
    for (int y = 0; y < ExportSize; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        uchar *to = straight.scanLine(y);
        for (int x = 0; x < ExportSize; ++x) {
            const QRgb c = qUnpremultiply(from[x]);
            const uchar rgba[] = {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c)),
                                  uchar(qAlpha(c))};
            std::memcpy(to + 4 * x, rgba, 4);
        }
    }
    return straight;
}

// The window's export (one canvas reused from export to export, written as every export is:
// aside, synced, renamed) against the floor, in turns.
void exportAgainstFloor(benchmark::State &state, const std::string &design, bool oneCore)
{
    const OneCore restricted(oneCore);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    const QString rawPath = dir.filePath(QStringLiteral("dial.raw"));
    const TDialScene scene = pngBenchScene(design);
    QImage canvas;
    const QImage straight = straightRows(scene);
    // Touched once here, so that no iteration pays for mapping fresh pages.
    QImage floorCanvas(ExportSize, ExportSize, QImage::Format_ARGB32_Premultiplied);
    floorCanvas.fill(Qt::transparent);
    const auto exportOnce = [&] {
        const QImage image = renderDialImage(scene, ExportSize, &canvas);
        if (!writeImageFile(image, path, nullptr))
            state.SkipWithError("export failed");
    };
    const auto floorOnce = [&] {
        floorCanvas.fill(Qt::transparent);
        QSaveFile file(rawPath);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("write failed");
        const bool written = deflatePngRows(
            ExportSize, ExportSize,
            [&](int y, unsigned char *rgba) {
                std::memcpy(rgba, straight.constScanLine(y), size_t(ExportSize) * 4);
            },
            [&](const unsigned char *data, size_t length) {
                return file.write(reinterpret_cast<const char *>(data), qint64(length))
                    == qint64(length);
            });
        if (!written || !commitSaveFile(file, nullptr))
            state.SkipWithError("write failed");
    };
    measureInTurns(state, exportOnce, floorOnce);
    state.counters["bytes"] = double(QFile(path).size());
}

const bool registered = [] {
    for (const std::string &design : pngBenchDesigns()) {
        auto add = [&](const std::string &name, auto function, auto... arguments) {
            benchmark::RegisterBenchmark((name + "/" + design).c_str(), function, design,
                                         arguments...)
                ->Unit(benchmark::kMillisecond)
                ->Apply(comparedRepetitions);
        };
        add("export-floor", exportAgainstFloor, false);
        add("export-floor-1core", exportAgainstFloor, true);
        add("qimage-save", qimageSave);
        if (isBenchDesign(design))
            add("export-new-canvas", exportPngNewCanvas);
    }
    return true;
}();

} // namespace

void printPngSizes()
{
    std::printf("\nPNG file size / QImage::save's (goal <= 1.0 for every preset at every size)\n");
    std::printf("%-28s %8s %8s %8s\n", "", "512", "2048", "8192");
    double worst = 0;
    for (const DialPreset &preset : dialPresets()) {
        std::printf("%-28s", preset.caption);
        for (const int pixels : {512, 2048, 8192}) {
            const QImage image = renderDialImage(dialScene(preset.design), pixels);
            QBuffer ours;
            QBuffer qts;
            ours.open(QIODevice::WriteOnly);
            qts.open(QIODevice::WriteOnly);
            if (!writePng(image, ours, nullptr) || !image.save(&qts, "png")) {
                std::printf(" %8s", "failed");
                continue;
            }
            const double ratio = double(ours.size()) / double(qts.size());
            worst = std::max(worst, ratio);
            std::printf(" %7.3fx", ratio);
        }
        std::printf("\n");
    }
    std::printf("%-28s %7.3fx\n", "largest", worst);
}
