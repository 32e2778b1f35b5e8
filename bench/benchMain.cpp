#include "benchRatios.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <vector>

// Text measuring and drawing need a GUI application; run headless unless told otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Repetitions of different benchmarks are interleaved, so that a slow spell of a busy
    // machine spreads over all of them instead of spoiling one comparison.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (char *arg : args)
        given = given || std::strncmp(arg, "--benchmark_enable_random_interleaving", 38) == 0;
    if (!given)
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    if (reporter.measuredPng())
        printPngSizes();
    benchmark::Shutdown();
    return 0;
}
