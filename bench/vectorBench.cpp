// Vector export of a whole file at 100 mm: SVG and PDF, Default and "Grid 360".

#include "dialOutput.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const char *presetName(int index)
{
    return index == 0 ? "Default" : "Grid 360";
}

void exportVector(benchmark::State &state, const char *suffix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.") + QString::fromLatin1(suffix));
    TGridHelper grid(200, 200);
    applyDesign(findDialPreset(QString::fromLatin1(presetName(int(state.range(0)))))->design, grid);
    DialOutputOptions options;
    for (auto _ : state) {
        if (!writeDialFile(grid, path, options, nullptr))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_exportSvg(benchmark::State &state)
{
    exportVector(state, "svg");
}

void BM_exportPdf(benchmark::State &state)
{
    exportVector(state, "pdf");
}

} // namespace

// preset: 0 = Default, 1 = "Grid 360"
BENCHMARK(BM_exportSvg)->ArgName("preset")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exportPdf)->ArgName("preset")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
