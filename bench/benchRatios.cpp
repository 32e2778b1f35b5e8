/*
 * Collects each benchmark's median as the runs are reported and, after all runs, prints tables of
 * ratios beside their goals. measureInTurns times two callables alternately within each iteration
 * and reports their per-call times and ratio as counters. RatioReporter::ReportRuns keeps the
 * median, or the only run, of each benchmark under its function name and each counter under
 * "name#counter". printRatios, called once RunSpecifiedBenchmarks returns, looks those keys up by
 * name, so a lookup must spell a registered name exactly or its cell shows "-".
 */
#include "benchRatios.h"

#include "benchDesigns.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>

void comparedRepetitions(benchmark::internal::Benchmark *b)
{
    // Only the aggregates (mean, median, deviation) are reported, not the 15 runs; a MinTime
    // called after Apply, as the redraws' 0.2, replaces this 0.05.
    b->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
}

void measureInTurns(benchmark::State &state, const std::function<void()> &top,
                    const std::function<void()> &bottom, int run)
{
    using Clock = std::chrono::steady_clock;
    // Summed over all iterations; kAvgIterations below divides each sum by the iteration count.
    Clock::duration topTime{};
    Clock::duration bottomTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < run; ++i)
            top();
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < run; ++i)
            bottom();
        // Each iteration adds a per-call time: with run 8 and eight draws taking 40 ms, 5 ms is
        // added.
        topTime += (middle - start) / run;
        bottomTime += (Clock::now() - middle) / run;
    }
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    using benchmark::Counter;
    state.counters["top_ms"] = Counter(ms(topTime), Counter::kAvgIterations);
    state.counters["bottom_ms"] = Counter(ms(bottomTime), Counter::kAvgIterations);
    // A plain counter, so this is the ratio of the two totals, not an average of per-iteration
    // ratios; a zero bottom time gives infinity or NaN.
    state.counters["ratio"] = ms(topTime) / ms(bottomTime);
}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // A benchmark without repetitions yields one iteration run; with repetitions, only its
        // "median" aggregate is kept. Failed runs are left out.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (run.error_occurred || !(single || run.aggregate_name == "median"))
            continue;
        // The adjusted time is in the run's own unit; dividing by the multiplier gives seconds,
        // for example 2.5 in kMillisecond becomes 0.0025 s, stored as 2.5 ms.
        const double seconds = run.GetAdjustedRealTime()
            / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_medianMs[run.run_name.function_name] = seconds * 1e3;
        for (const auto &[name, counter] : run.counters)
            m_medianMs[run.run_name.function_name + '#' + name] = counter.value;
    }
    // Passed on unchanged, so the console output is what ConsoleReporter alone would print.
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::median(const std::string &name) const
{
    const auto it = m_medianMs.find(name);
    // A missing name yields NaN, which carries through every ratio built from it and makes the
    // isnan checks print "-".
    return it == m_medianMs.end() ? NAN : it->second;
}

bool RatioReporter::measuredPng() const
{
    // Keyed on the Default design's export-floor ratio; if that benchmark was filtered out or
    // failed, the PNG tables are skipped.
    return !std::isnan(median("export-floor/Default#ratio"));
}

void RatioReporter::printPngRatios() const
{
    if (!measuredPng())
        return;
    std::printf("\nPNG export 2048, medians of the same run: export / QImage::save (no drawing), "
                "export / floor\n");
    std::printf("%-28s %-22s %-22s %-22s %-22s\n", "", "/ save, all cores", "/ save, one core",
                "/ floor, all cores", "/ floor, one core");
    // Against QImage::save, the export's time from its turns with the floor; against the
    // floor, the ratio of those turns.
    const struct
    {
        const char *inTurns;
        bool toFloor;
    } columns[] = {{"export-floor/", false},
                   {"export-floor-1core/", false},
                   {"export-floor/", true},
                   {"export-floor-1core/", true}};
    // A NaN ratio never compares greater, so missing cells stay out of the maxima; when a column
    // has no cells, its "largest" prints 0.00.
    double worst[std::size(columns)] = {};
    for (const std::string &design : pngBenchDesigns()) {
        std::printf("%-28s", design.c_str());
        for (size_t i = 0; i < std::size(columns); ++i) {
            const std::string name = columns[i].inTurns + design + '#';
            const double top = median(name + "top_ms");
            // In the QImage::save columns, the export's per-call time from its turns is set
            // against the separately measured median of qimage-save.
            const double bottom = columns[i].toFloor ? median(name + "bottom_ms")
                                                     : median("qimage-save/" + design);
            const double ratio = columns[i].toFloor ? median(name + "ratio") : top / bottom;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.2fx (%.1f/%.1f ms)", ratio, top, bottom);
            std::printf(" %-22s", std::isnan(ratio) ? "-" : cell);
            if (ratio > worst[i])
                worst[i] = ratio;
        }
        std::printf("\n");
    }
    std::printf("%-28s", "largest");
    for (const double ratio : worst)
        std::printf(" %-22.2f", ratio);
    std::printf("\n%-28s %-22s %-22s %-22s %-22s\n", "goal", "<= 0.35", "<= 0.35", "", "<= 1.3");
}

void RatioReporter::printRatios() const
{
    struct Comparison
    {
        const char *title;
        const char *inTurns;
        const char *goal;
    };
    // The PNG table is printed first and only when measuredPng() holds; the other tables always
    // print, with "-" cells.
    printPngRatios();
    const Comparison comparisons[] = {
        {"SVG 100 mm / straight QSvgGenerator", "svg-in-turns/", "<= 1.1"},
        {"PDF 100 mm / straight QPdfWriter", "pdf-in-turns/", "<= 1.1"},
    };
    std::printf("\nComparisons (medians of the same run)\n");
    std::printf("%-38s %-20s %-20s %-20s goal\n", "", "Default", "Grid 360", "dense");
    for (const Comparison &c : comparisons) {
        std::printf("%-38s", c.title);
        for (BenchDesign which : BenchDesigns) {
            const std::string name = c.inTurns + std::string(benchDesignName(which)) + '#';
            const double ratio = median(name + "ratio");
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.2fx (%.1f/%.1f ms)", ratio, median(name + "top_ms"),
                          median(name + "bottom_ms"));
            std::printf(" %-20s", std::isnan(ratio) ? "-" : cell);
        }
        std::printf(" %s\n", c.goal);
    }
    std::printf("%-38s", "redraw 900 x 550");
    for (BenchDesign which : BenchDesigns) {
        // Names are built from benchDesignName, so Grid360 looks up "redraw/Grid 360/900x550".
        const double ms = median("redraw/" + std::string(benchDesignName(which)) + "/900x550");
        char cell[64];
        std::snprintf(cell, sizeof cell, "%.2f ms", ms);
        std::printf(" %-20s", std::isnan(ms) ? "-" : cell);
    }
    std::printf(" (everything rasterised)\n");
    const double rich = median("redraw/rich/900x550");
    const double dense = median("redraw/dense/900x550");
    // "%*s" with 44 pads the line with 44 spaces to line up the goal; a missing median prints
    // "nan" here, since this line has no isnan check.
    std::printf("%-38s %.2fx (%.2f/%.2f ms)%*s <= 2\n", "redraw 900 x 550 rich / dense",
                rich / dense, rich, dense, 44, "");
    // The renderer against the fused one it replaced, drawing in turns in one benchmark.
    std::printf("%-38s", "redraw 900 x 550 / fused renderer");
    // These literals must match benchDesignName's strings for Default, Dense and Rich, the designs
    // registered for the paired and repaint benchmarks.
    for (const char *design : {"Default", "dense", "rich"}) {
        const std::string paired = "redraw-paired/" + std::string(design) + "/900x550#";
        const double ratio = median(paired + "ratio");
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s %.3fx (%.2f/%.2f)", design, ratio,
                      median(paired + "top_ms"), median(paired + "bottom_ms"));
        std::printf(" %-27s", std::isnan(ratio) ? "-" : cell);
    }
    std::printf(" <= 1.05\n");
    // A paint of an unchanged window.
    std::printf("%-38s", "unchanged window repaint 900 x 550");
    for (const char *design : {"Default", "dense", "rich"}) {
        const double ms = median("repaint/" + std::string(design) + "/900x550");
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s %.3f ms", design, ms);
        std::printf(" %-27s", std::isnan(ms) ? "-" : cell);
    }
    std::printf(" <= 0.2 ms\n");
    const double dressed = median("redraw-vu/dressed/900x550");
    const double bare = median("redraw-vu/bare/900x550");
    std::printf("%-38s %.2fx (%.2f/%.2f ms)%*s <= 1.5\n", "VU meter + legend + 64 KiB logo / bare",
                dressed / bare, dressed, bare, 44, "");
    // Files for cutters against the SVG of text labels.
    const struct
    {
        const char *title;
        const char *top;
    } cutters[] = {{"SVG outlines / SVG text", "svg-outlines/"}, {"DXF / SVG text", "dxf/"}};
    for (const auto &c : cutters) {
        std::printf("%-38s", c.title);
        for (const char *design : {"Clock - Roman", "dense"}) {
            // Plain benchmark medians without "#", in milliseconds; the isnan test on top / bottom
            // covers either side missing.
            const double top = median(c.top + std::string(design));
            const double bottom = median("svg/" + std::string(design));
            char cell[64];
            std::snprintf(cell, sizeof cell, "%s %.2fx (%.1f/%.1f ms)", design, top / bottom, top,
                          bottom);
            std::printf(" %-34s", std::isnan(top / bottom) ? "-" : cell);
        }
        std::printf(" <= 2\n");
    }
    // Printed raw, with no goal; a missing benchmark prints "nan".
    std::printf("%-38s %.2f ms durable, %.2f ms plain\n", "saving 20 kB (in the vector figures)",
                median("save/durable 20 kB"), median("save/plain 20 kB"));
    printLogoBombs();
}
