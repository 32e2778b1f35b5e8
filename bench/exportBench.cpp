// The 2048-pixel PNG export against QImage::save's defaults and against the floor: clearing a
// canvas, deflating the same pixels with the run-length strategy and writing the bytes, with
// no PNG around them and nothing drawn.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialImage.h"
#include "vectorState.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <zlib.h>

#include <vector>

namespace {

constexpr int ExportSize = 2048;

// The window's export: one canvas reused from export to export.
void exportPng(benchmark::State &state, BenchDesign which)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    TGridHelper grid = benchGrid(which);
    QImage canvas;
    for (auto _ : state) {
        const QImage image = renderDialImage(grid, ExportSize, &canvas);
        if (!writeImageFile(image, path, nullptr))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

// quorvel-render's export: a new canvas each time.
void exportPngNewCanvas(benchmark::State &state, BenchDesign which)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    TGridHelper grid = benchGrid(which);
    for (auto _ : state) {
        if (!writeImageFile(renderDialImage(grid, ExportSize), path, nullptr))
            state.SkipWithError("export failed");
    }
}

void qimageSave(benchmark::State &state, BenchDesign which)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    TGridHelper grid = benchGrid(which);
    const QImage image = renderDialImage(grid, ExportSize);
    for (auto _ : state) {
        if (!image.save(path))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void floor(benchmark::State &state, BenchDesign which)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.raw"));
    TGridHelper grid = benchGrid(which);
    const QImage rgba = renderDialImage(grid, ExportSize).convertToFormat(QImage::Format_RGBA8888);
    const std::vector<unsigned char> pixels(rgba.constBits(),
                                            rgba.constBits() + rgba.sizeInBytes());
    // Touched once here, so that no iteration pays for mapping fresh pages.
    QImage canvas(ExportSize, ExportSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QByteArray out(int(compressBound(uLong(pixels.size()))), '\0');
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        // The same clean vector state the export encodes in.
        clearUpperVectorState();
        z_stream zs{};
        deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE);
        zs.next_in = const_cast<Bytef *>(pixels.data());
        zs.avail_in = uInt(pixels.size());
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        const qint64 length = qint64(zs.total_out);
        deflateEnd(&zs);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(out.constData(), length) != length)
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

const bool registered = [] {
    for (BenchDesign which : BenchDesigns) {
        const std::string design = benchDesignName(which);
        benchmark::RegisterBenchmark(("export/" + design).c_str(), exportPng, which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("export-new-canvas/" + design).c_str(), exportPngNewCanvas,
                                     which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("qimage-save/" + design).c_str(), qimageSave, which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("floor/" + design).c_str(), floor, which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
    }
    return true;
}();

} // namespace
