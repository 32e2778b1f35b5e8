// Redrawing the dial as the window does on every paint, onto an antialiased image.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialFrame.h"
#include "dialOutput.h"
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

enum class Paint { Memo, Straight };

// A paint of the window: its frame drawn through the memo it keeps, then copied to the
// screen; or, for comparison, the dial drawn straight onto the screen. With `moving`, every
// mark moves a little between paints (a slider being dragged), which is the worst case for
// the memo: nothing in it can be used.
struct Window
{
    TDialFrame frame; // kept for the window's life, as the window keeps it
    int paints = 0;
};

void repaint(benchmark::State &state, BenchDesign which, Paint paint, bool moving, Window *window)
{
    QImage screen(WindowSize, QImage::Format_RGB32);
    QPainter onScreen(&screen);
    TDialFrame &frame = window->frame;
    const QColor background(0xF0, 0xF0, 0xF0);
    const DialDesign design = benchDesign(which);
    TDialScene scene = dialScene(design);
    for (auto _ : state) {
        if (moving) {
            DialDesign moved = design;
            moved.angleStart += 0.01 * (++window->paints % 1000);
            scene = dialScene(moved);
        }
        if (paint == Paint::Memo) {
            onScreen.drawImage(QPointF(0, 0), frame.render(scene, WindowSize, 1, background));
        } else {
            onScreen.fillRect(screen.rect(), background);
            paintDial(scene, onScreen, QRectF(screen.rect()), QSizeF(WindowSize));
        }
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
    const struct
    {
        const char *name;
        Paint paint;
        bool moving;
    } paints[] = {{"repaint/", Paint::Memo, false},
                  {"repaint-moving/", Paint::Memo, true},
                  {"straight-moving/", Paint::Straight, true}};
    for (BenchDesign which : {BenchDesign::Dense, BenchDesign::Rich}) {
        for (const auto &p : paints) {
            const std::string name = p.name + std::string(benchDesignName(which)) + "/900x550";
            benchmark::RegisterBenchmark(name.c_str(), repaint, which, p.paint, p.moving,
                                         new Window)
                ->Unit(benchmark::kMillisecond)
                ->Apply(comparedRepetitions)
                ->MinTime(0.2);
        }
    }
    return true;
}();

} // namespace
