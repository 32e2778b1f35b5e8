// Redrawing the dial as the window does on every paint, onto an antialiased image.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialFrame.h"
#include "faceLogo.h"
#include "fusedRenderer.h"
#include "painterCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr QSize WindowSize(900, 550);

enum class Renderer { Split, Fused };

void drawOnce(TDialScene &scene, QPainter &painter, Renderer renderer)
{
    TPainterCanvas canvas(painter);
    if (renderer == Renderer::Split)
        scene.draw(canvas);
    else
        drawFused(scene, canvas);
}

// A dial laid out for `size` and an antialiased image to draw it on, as the window draws.
struct DrawTarget
{
    DrawTarget(TDialScene dial, const QSize &size)
        : scene(std::move(dial))
        , image(size, QImage::Format_ARGB32_Premultiplied)
    {
        scene.updateSize(float(size.width()), float(size.height()));
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }

    TDialScene scene;
    QImage image;
    QPainter painter;
};

QImage drawnImage(BenchDesign which, Renderer renderer)
{
    DrawTarget target(benchScene(which), WindowSize);
    drawOnce(target.scene, target.painter, renderer);
    target.painter.end();
    return target.image;
}

// The whole dial drawn straight onto an image, every mark and label rasterised.
void redraw(benchmark::State &state, BenchDesign which, int width, int height)
{
    DrawTarget target(benchScene(which), QSize(width, height));
    for (auto _ : state)
        drawOnce(target.scene, target.painter, Renderer::Split);
}

// The renderer against the fused one, drawing the same dial in turns.
void redrawPaired(benchmark::State &state, BenchDesign which)
{
    if (drawnImage(which, Renderer::Fused) != drawnImage(which, Renderer::Split)) {
        state.SkipWithError("the fused renderer draws other pixels");
        return;
    }
    DrawTarget target(benchScene(which), WindowSize);
    // In runs of a few draws each, so that each renderer works as it does on its own, from
    // caches of its own making.
    measureInTurns(
        state, [&] { drawOnce(target.scene, target.painter, Renderer::Split); },
        [&] { drawOnce(target.scene, target.painter, Renderer::Fused); }, 8);
}

// A paint of the window when nothing changed since the last one: the frame it keeps, copied to
// the screen.
void repaint(benchmark::State &state, BenchDesign which)
{
    QImage screen(WindowSize, QImage::Format_RGB32);
    QPainter onScreen(&screen);
    TDialFrame frame; // kept for the window's life, as the window keeps it
    const QColor background(0xF0, 0xF0, 0xF0);
    const DesignState design = initialDesignState(benchDesign(which));
    const TDialScene scene = dialScene(design);
    for (auto _ : state)
        onScreen.drawImage(QPointF(0, 0), frame.render(design, scene, WindowSize, 1, background));
}

// A maker's mark of about 64 KiB: a few hundred small shapes, as a traced logo has.
QByteArray markOf64KiB()
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 200\">";
    for (int i = 0; svg.size() < 64 * 1024 - 200; ++i) {
        const int x = (i * 37) % 380, y = (i * 53) % 180;
        svg += QStringLiteral("<path d=\"M%1 %2 l12 3 l-4 9 l-9 -2 z m2 2 l4 1 l-1 3 z\" "
                              "fill=\"#%3\" stroke=\"#202020\" stroke-width=\"0.5\"/>")
                   .arg(x)
                   .arg(y)
                   .arg((i * 2654435761u) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                   .toLatin1();
    }
    return svg + "</svg>";
}

// The VU meter bare, and with its legend and a logo: what a face's texts and logos cost.
void redrawVu(benchmark::State &state, bool dressed)
{
    DialDesign design = findDialPreset(QStringLiteral("VU meter"))->design;
    if (dressed) {
        design.logos.resize(1);
        design.logos.front().data = logoData(markOf64KiB());
        design.logos.front().radius = 45;
        design.logos.front().angle = 90;
        design.logos.front().width = 40;
    } else {
        design.texts.clear();
    }
    DrawTarget target(dialScene(design), WindowSize);
    for (auto _ : state)
        drawOnce(target.scene, target.painter, Renderer::Split);
}

void register900(const std::string &name, BenchDesign which)
{
    benchmark::RegisterBenchmark(name.c_str(), redraw, which, WindowSize.width(),
                                 WindowSize.height())
        ->Unit(benchmark::kMillisecond)
        ->Apply(comparedRepetitions)
        ->MinTime(0.2); // a redraw is short: enough of them to reach a steady state
}

const bool registered = [] {
    for (BenchDesign which : BenchDesigns) {
        register900(std::string("redraw/") + benchDesignName(which) + "/900x550", which);
        const std::string big = std::string("redraw/") + benchDesignName(which) + "/2048x2048";
        benchmark::RegisterBenchmark(big.c_str(), redraw, which, 2048, 2048)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions)
            ->MinTime(0.2);
    }
    register900("redraw/rich/900x550", BenchDesign::Rich);
    for (BenchDesign which : {BenchDesign::Default, BenchDesign::Dense, BenchDesign::Rich}) {
        const std::string paired = std::string("redraw-paired/") + benchDesignName(which)
            + "/900x550";
        benchmark::RegisterBenchmark(paired.c_str(), redrawPaired, which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions)
            ->MinTime(0.2);
        const std::string name = std::string("repaint/") + benchDesignName(which) + "/900x550";
        benchmark::RegisterBenchmark(name.c_str(), repaint, which)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions)
            ->MinTime(0.2);
    }
    for (const bool dressed : {false, true})
        benchmark::RegisterBenchmark(
            dressed ? "redraw-vu/dressed/900x550" : "redraw-vu/bare/900x550", redrawVu, dressed)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions)
            ->MinTime(0.2);
    return true;
}();

} // namespace
