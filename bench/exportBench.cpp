// The 2048-pixel export against QImage::save's defaults and against the floor: deflating the
// same pixels with the run-length strategy and writing the bytes, with no PNG around them.

#include "dialImage.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <zlib.h>

#include <vector>

namespace {

constexpr int ExportSize = 2048;

const char *presetName(int index)
{
    return index == 0 ? "Default" : "Grid 360";
}

TGridHelper presetGrid(int index)
{
    TGridHelper grid(200, 200);
    applyDesign(findDialPreset(QString::fromLatin1(presetName(index)))->design, grid);
    return grid;
}

QImage renderedImage(int index)
{
    TGridHelper grid = presetGrid(index);
    return renderDialImage(grid, ExportSize);
}

void BM_export(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    TGridHelper grid = presetGrid(int(state.range(0)));
    for (auto _ : state) {
        const QImage image = renderDialImage(grid, ExportSize);
        if (!writeImageFile(image, path, nullptr))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_qimageSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.png"));
    const QImage image = renderedImage(int(state.range(0)));
    for (auto _ : state) {
        if (!image.save(path))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_floorDeflateRle(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.raw"));
    const QImage rgba = renderedImage(int(state.range(0))).convertToFormat(QImage::Format_RGBA8888);
    const std::vector<unsigned char> pixels(rgba.constBits(),
                                            rgba.constBits() + rgba.sizeInBytes());
    // Touched once here, so that no iteration pays for mapping fresh pages.
    QByteArray out(int(compressBound(uLong(pixels.size()))), '\0');
    for (auto _ : state) {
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

void presets(benchmark::internal::Benchmark *b)
{
    b->ArgName("preset")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    b->Repetitions(3)->ReportAggregatesOnly(true);
}

} // namespace

// preset: 0 = Default, 1 = "Grid 360"; each at 2048 x 2048
BENCHMARK(BM_export)->Apply(presets);
BENCHMARK(BM_qimageSave)->Apply(presets);
BENCHMARK(BM_floorDeflateRle)->Apply(presets);
