#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

// Every measurement that enters a comparison runs 15 times, interleaved at random with the
// others (see main), and is compared by its median.
void comparedRepetitions(benchmark::internal::Benchmark *b);

// Runs `top` and `bottom` in turns, `run` calls of each per iteration, each side timed on its
// own: a slow spell of a shared machine falls on both alike, where the medians of two
// benchmarks run at different moments can differ by a third from it alone. Reports the time
// per call of each side ("top_ms", "bottom_ms") and their ratio ("ratio"); the reporter keeps
// the medians as "name#top_ms" and so on.
void measureInTurns(benchmark::State &state, const std::function<void()> &top,
                    const std::function<void()> &bottom, int run = 1);

// The PNG files' sizes against QImage::save's, for every preset at 512, 2048 and 8192 pixels.
void printPngSizes();

// Prints what the console reporter prints and keeps each benchmark's median, and the median
// of each of its counters as "name#counter"; at the end,
// printRatios() sets the comparisons out beside their goals.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    void printRatios() const;
    // Whether the PNG export was among the measurements.
    bool measuredPng() const;

private:
    void printPngRatios() const;
    // Eight huge PNG logos drawn by quorvel-render: its time and peak memory (logoBench.cpp).
    void printLogoBombs() const;
    double median(const std::string &name) const;

    std::map<std::string, double> m_medianMs;
};
