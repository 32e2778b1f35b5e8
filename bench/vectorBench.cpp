// Vector export of a whole file at 100 mm against drawing the same dial straight onto
// QSvgGenerator and QPdfWriter, saved the same durable way (written aside, synced, renamed,
// folder synced): what the export does beyond that is its overhead. The durable save itself
// is measured apart, against a plain write of the same bytes. Files for cutters (labels as
// outlines, DXF) are compared with the SVG of text labels.

#include "benchDesigns.h"
#include "benchRatios.h"
#include "dialOutput.h"
#include "painterCanvas.h"
#include "saveFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Every run draws the dial at this size. paintSvg turns it into 100 × 100 = 10000 SVG units, and
// paintPdf into a page of ceil(100 / 25.4 × 72) = 284 points.
constexpr double DiameterMm = 100;
// The side of the square the grid is drawn into by drawStraight. The SVG view box and the PDF
// scale both stretch this square over the dial's size.
constexpr qreal LayoutUnits = 1024;

// Times writeDialFile writing to one path over and over. Afterwards the "bytes" counter records
// the size of that file, so formats and label modes compare by output size as well as by time.
void exportVector(benchmark::State &state, BenchDesign which, const char *suffix, LabelMode labels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.") + QString::fromLatin1(suffix));
    TGridHelper grid = benchGrid(which);
    DialOutputOptions options;
    options.diameterMm = DiameterMm;
    options.labels = labels;
    for (auto _ : state) {
        if (!writeDialFile(grid, path, options, nullptr))
            state.SkipWithError("export failed");
    }
    // Read once after the loop, from the file the last iteration wrote.
    state.counters["bytes"] = double(QFile(path).size());
}

// Sizes the grid to the LayoutUnits square and draws it through TPainterCanvas. Callers set up the
// device's mapping first, so the square covers the dial.
void drawStraight(TGridHelper &grid, QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    grid.setSizeW(float(LayoutUnits));
    grid.setSizeH(float(LayoutUnits));
    TPainterCanvas canvas(painter);
    grid.draw(canvas);
}

void paintSvg(QIODevice &file, TGridHelper &grid)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // At 2540 dots per inch there are 100 dots per mm, so a size of 10000 units is 100 mm.
    svg.setResolution(2540);
    const int units = int(std::lround(DiameterMm * 100));
    svg.setSize(QSize(units, units));
    svg.setViewBox(QRectF(0, 0, LayoutUnits, LayoutUnits));
    QPainter painter(&svg);
    drawStraight(grid, painter);
}

void paintPdf(QIODevice &file, TGridHelper &grid)
{
    QPdfWriter pdf(&file);
    pdf.setResolution(1200);
    // Rounded up to whole points, so the 100 mm dial fits on the page.
    const int points = int(std::ceil(DiameterMm / 25.4 * 72));
    pdf.setPageLayout(
        QPageLayout(QPageSize(QSize(points, points), QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    // At 1200 dpi, 100 mm is about 4724.4 device units. Scaling by 4724.4 / 1024 ≈ 4.61 maps the
    // layout square onto that.
    const qreal side = DiameterMm / 25.4 * 1200;
    painter.scale(side / LayoutUnits, side / LayoutUnits);
    drawStraight(grid, painter);
}

// The export against the same dial drawn straight onto the device and saved durably as the
// export saves, in turns.
void exportAgainstStraight(benchmark::State &state, BenchDesign which, const char *suffix,
                           void (*paint)(QIODevice &, TGridHelper &))
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("dial.") + QString::fromLatin1(suffix));
    const QString plain = dir.filePath(QStringLiteral("straight.") + QString::fromLatin1(suffix));
    TGridHelper grid = benchGrid(which);
    // Each side draws from a grid of its own, so the size drawStraight sets never reaches the grid
    // the export draws.
    TGridHelper straightGrid = benchGrid(which);
    DialOutputOptions options;
    options.diameterMm = DiameterMm;
    measureInTurns(
        state,
        [&] {
            if (!writeDialFile(grid, ours, options, nullptr))
                state.SkipWithError("export failed");
        },
        [&] {
            // QSaveFile keeps the bytes aside until committed. commitSaveFile then finishes the
            // save, so both sides pay for the same kind of save.
            QSaveFile file(plain);
            file.open(QIODevice::WriteOnly);
            paint(file, straightGrid);
            commitSaveFile(file, nullptr);
        });
}

// What saving durably costs beside a plain write, for a file the size of an SVG dial.
void durableSave(benchmark::State &state, bool durable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dial.svg"));
    // 20000 bytes, the "20 kB" in the names registered below.
    const QByteArray bytes(20000, 'x');
    for (auto _ : state) {
        if (durable) {
            writeFileAtomically(path, bytes, nullptr);
        } else {
            // The plain case truncates and rewrites the same file in place on each iteration.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                state.SkipWithError("write failed");
        }
    }
}

// Registers at static initialisation through a lambda that runs once. Every benchmark is reported
// in milliseconds with comparedRepetitions applied. Each design in BenchDesigns gets a text-label
// SVG run and SVG and PDF runs set against the straight drawing.
const bool registered = [] {
    for (BenchDesign which : BenchDesigns) {
        const std::string design = benchDesignName(which);
        benchmark::RegisterBenchmark(("svg/" + design).c_str(), exportVector, which, "svg",
                                     LabelMode::Text)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("svg-in-turns/" + design).c_str(), exportAgainstStraight,
                                     which, "svg", paintSvg)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("pdf-in-turns/" + design).c_str(), exportAgainstStraight,
                                     which, "pdf", paintPdf)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
    }
    // The text-label SVG run of ClockRoman, which the outline SVG and DXF runs of that design
    // below are set against.
    benchmark::RegisterBenchmark("svg/Clock - Roman", exportVector, BenchDesign::ClockRoman, "svg",
                                 LabelMode::Text)
        ->Unit(benchmark::kMillisecond)
        ->Apply(comparedRepetitions);
    for (BenchDesign which : {BenchDesign::ClockRoman, BenchDesign::Dense}) {
        const std::string design = benchDesignName(which);
        benchmark::RegisterBenchmark(("svg-outlines/" + design).c_str(), exportVector, which, "svg",
                                     LabelMode::Outlines)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
        benchmark::RegisterBenchmark(("dxf/" + design).c_str(), exportVector, which, "dxf",
                                     LabelMode::Text)
            ->Unit(benchmark::kMillisecond)
            ->Apply(comparedRepetitions);
    }
    // The plain and durable save runs write identical bytes, so their difference is the cost of
    // the durable save.
    benchmark::RegisterBenchmark("save/plain 20 kB", durableSave, false)
        ->Unit(benchmark::kMillisecond)
        ->Apply(comparedRepetitions);
    benchmark::RegisterBenchmark("save/durable 20 kB", durableSave, true)
        ->Unit(benchmark::kMillisecond)
        ->Apply(comparedRepetitions);
    return true;
}();

} // namespace
