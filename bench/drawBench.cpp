// Redrawing the dial as the window does on every paint, onto an antialiased image.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialFrame.h"
#include "painterCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr QSize WindowSize(900, 550);

// The whole dial drawn straight onto an image, every mark and label rasterised.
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

// A paint of the window: its frame drawn through the memo it keeps, then copied to the
// screen. With `moving`, every mark moves a little between paints (a slider being dragged),
// which is the worst case for the memo: nothing in it can be used.
void repaint(benchmark::State &state, BenchDesign which, bool moving)
{
    QImage screen(WindowSize, QImage::Format_RGB32);
    QPainter onScreen(&screen);
    TDialFrame frame;
    const QColor background(0xF0, 0xF0, 0xF0);
    const DialDesign design = benchDesign(which);
    TDialScene scene = dialScene(design);
    int paints = 0;
    for (auto _ : state) {
        if (moving) {
            DialDesign moved = design;
            moved.angleStart += 0.01 * (++paints % 1000);
            scene = dialScene(moved);
        }
        onScreen.drawImage(QPointF(0, 0), frame.render(scene, WindowSize, 1, background));
    }
}

const bool registered = [] {
    for (BenchDesign which : BenchDesigns) {
        for (const QSize size : {WindowSize, QSize(2048, 2048)}) {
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
    for (BenchDesign which : {BenchDesign::Dense, BenchDesign::Rich}) {
        for (const bool moving : {false, true}) {
            const std::string name = std::string(moving ? "repaint-moving/" : "repaint/")
                + benchDesignName(which) + "/900x550";
            benchmark::RegisterBenchmark(name.c_str(), repaint, which, moving)
                ->Unit(benchmark::kMillisecond)
                ->Apply(comparedRepetitions)
                ->MinTime(0.2);
        }
    }
    return true;
}();

} // namespace
