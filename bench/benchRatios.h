#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Every measurement that enters a comparison runs 15 times, interleaved at random with the
// others (see main), and is compared by its median.
void comparedRepetitions(benchmark::internal::Benchmark *b);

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
    double median(const std::string &name) const;

    std::map<std::string, double> m_medianMs;
};
