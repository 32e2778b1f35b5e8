// Whole processes compared: quorvel-render writing a 2048-pixel PNG against the minimal Qt
// program that draws the same dial and calls QImage::save. Runs alternate, so a busy spell of
// the machine falls on both; the medians of wall time and the peak memory (getrusage) are
// printed with their ratios.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample
{
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

Sample runOnce(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Qt's start-up notes (a missing runtime folder) would clutter the table.
        if (FILE *null = std::freopen("/dev/null", "w", stderr); !null)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Sample sample;
    if (pid < 0)
        return sample;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return sample;
    sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    sample.peakMiB = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s QUORVEL-RENDER MINIMAL-SAVE OUTPUT-FOLDER [RUNS]\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[3];
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::vector<std::string> ours{argv[1], "--size", "2048", "-o", folder + "/ours.png"};
    const std::vector<std::string> minimal{argv[2], "2048", folder + "/minimal.png"};

    std::vector<double> oursMs, oursMiB, minimalMs, minimalMiB;
    for (int i = 0; i < runs; ++i) {
        const Sample a = runOnce(ours);
        const Sample b = runOnce(minimal);
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        oursMs.push_back(a.ms);
        oursMiB.push_back(a.peakMiB);
        minimalMs.push_back(b.ms);
        minimalMiB.push_back(b.peakMiB);
    }
    const double ms = median(oursMs), baseMs = median(minimalMs);
    std::printf("\nWhole process, 2048 x 2048 PNG of the Default dial (medians of %d runs each)\n",
                runs);
    std::printf("%-36s %8.1f ms  %6.1f MiB peak\n", "quorvel-render --size 2048", ms,
                median(oursMiB));
    std::printf("%-36s %8.1f ms  %6.1f MiB peak\n", "draw + QImage::save", baseMs,
                median(minimalMiB));
    std::printf("%-36s %8.2fx          (goal <= 0.5x; peak goal <= 40 MiB)\n",
                "quorvel-render / QImage::save", ms / baseMs);
    return 0;
}
