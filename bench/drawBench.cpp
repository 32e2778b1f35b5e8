// Redrawing the dial as the window does on every paint, onto an antialiased image.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "painterCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

void redraw(benchmark::State &state, BenchDesign which, int width, int height)
{
    TDialScene grid = benchScene(which);
    grid.updateSize(float(width), float(height));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (auto _ : state) {
        TPainterCanvas canvas(painter);
        grid.draw(canvas);
    }
}

const bool registered = [] {
    for (BenchDesign which : BenchDesigns) {
        for (const QSize size : {QSize(900, 550), QSize(2048, 2048)}) {
            const std::string name = std::string("redraw/") + benchDesignName(which) + "/"
                + std::to_string(size.width()) + "x" + std::to_string(size.height());
            benchmark::RegisterBenchmark(name.c_str(), redraw, which, size.width(), size.height())
                ->Unit(benchmark::kMillisecond)
                ->Apply(comparedRepetitions)
                ->MinTime(0.2); // a redraw is short: enough of them to reach a steady state
        }
    }
    benchmark::RegisterBenchmark("redraw/rich/900x550", redraw, BenchDesign::Rich, 900, 550)
        ->Unit(benchmark::kMillisecond)
        ->Apply(comparedRepetitions)
        ->MinTime(0.2);
    return true;
}();

} // namespace
