// Drawing one dial onto an antialiased image, as a repaint of the window or an export does.

#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "painterCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

enum Design { Default, Grid360, Dense };

DialDesign designFor(Design which)
{
    switch (which) {
    case Grid360:
        return findDialPreset(QStringLiteral("Grid 360"))->design;
    case Dense: {
        DialDesign d = defaultDialPreset().design;
        d.gridCount = 50;
        d.dividersCount = 50;
        d.labels = true;
        return d;
    }
    case Default:
        break;
    }
    return defaultDialPreset().design;
}

void BM_draw(benchmark::State &state)
{
    const auto which = Design(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));

    TGridHelper grid(200, 200);
    applyDesign(designFor(which), grid);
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

void drawArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"design", "w", "h"});
    for (int design : {Default, Grid360, Dense}) {
        b->Args({design, 900, 550});
        b->Args({design, 2048, 2048});
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

// design: 0 = Default, 1 = "Grid 360", 2 = dense (50 marks, 50 dividers, labels on)
BENCHMARK(BM_draw)->Apply(drawArgs)->Repetitions(5)->ReportAggregatesOnly(true);
