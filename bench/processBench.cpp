// Whole processes compared, each pair of programs run by turns so that a busy spell of the
// machine falls on both; medians of wall time, and the peak memory (getrusage):
// - quorvel-render writing a 2048-pixel PNG against the minimal Qt program that draws the same
//   dial and calls QImage::save;
// - the peak memory of quorvel-render --size 8192 for every preset, against the raw image;
// - 100 variants of a dial written by one quorvel-render --batch against 100 processes, and
//   whether each file is the same, byte for byte;
// - the first paint of Quorvel's window against that of a bare QMainWindow, and of one that
//   shows a menu and a line of text.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One child run; ok is set only after wait4 returns this child and it exited with status 0, so a
// failed pipe, fork or wait leaves ms and peakMiB at 0 and ok false.
struct Sample
{
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
    std::string out; // standard output
};

// compareFirstPaint subtracts this value from the number a child prints, so both must count
// nanoseconds on CLOCK_MONOTONIC.
long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Forks and execs the command, sending its stderr to /dev/null and its stdout into a pipe. The
// wall time runs from before fork to after wait4, so it includes exec, start-up and reading the
// output.
Sample runOnce(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    Sample sample;
    // output[0] is the read end, kept by the parent; output[1] is the write end, given to the
    // child as its stdout.
    int output[2];
    if (pipe(output) != 0)
        return sample;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Qt's start-up notes (a missing runtime folder) would clutter the table.
        if (FILE *null = std::freopen("/dev/null", "w", stderr); !null)
            _exit(126);
        // The child closes both pipe ends once stdout holds the copy, so only the duplicated
        // descriptor keeps the write end open.
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its write end, or read below would never see end of file and the parent
    // would block after the child exits.
    close(output[1]);
    // The pipe is already open when fork fails, so its read end is closed here before returning.
    if (pid < 0) {
        close(output[0]);
        return sample;
    }
    char buffer[4096];
    // All output is drained before wait4, so a child that writes more than the pipe holds cannot
    // stall on a full pipe. A read error ends the loop the same way as end of file.
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        sample.out.append(buffer, size_t(n));
    close(output[0]);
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

// Takes a copy to sort. For an even count it returns the upper middle value, e.g. {3,1,4,2} sorts
// to {1,2,3,4} and index 4/2 = 2 gives 3. An empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A missing or unreadable file yields an empty string.
std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Always returns false, so callers can write return failed(...), and main's && chain stops at the
// first failure.
bool failed(const char *what)
{
    std::fprintf(stderr, "a run failed: %s\n", what);
    return false;
}

struct Programs
{
    std::string render;
    std::string minimalSave;
    std::string firstPaint;
    std::string bareWindow;
};

// The two programs run in turn within each iteration. One failed run of either ends the whole
// comparison. The ratio divides the medians, not the runs.
bool compareExport(const Programs &bin, const std::string &folder, int runs)
{
    const std::vector<std::string> ours{bin.render, "--size", "2048", "-o", folder + "/ours.png"};
    const std::vector<std::string> minimal{bin.minimalSave, "2048", folder + "/minimal.png"};
    std::vector<double> oursMs, oursMiB, minimalMs, minimalMiB;
    for (int i = 0; i < runs; ++i) {
        const Sample a = runOnce(ours);
        const Sample b = runOnce(minimal);
        if (!a.ok || !b.ok)
            return failed("2048 export");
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
    return true;
}

bool comparePeakMemory(const Programs &bin, const std::string &folder)
{
    // 8192 * 8192 pixels * 4 bytes = 268435456 bytes, i.e. 256 MiB.
    constexpr double RawMiB = 8192.0 * 8192 * 4 / (1024 * 1024);
    // Every preset name is read from the renderer's own output, one per line.
    const Sample list = runOnce({bin.render, "--list-presets"});
    if (!list.ok)
        return failed("--list-presets");
    std::printf("\nPeak memory of quorvel-render --size 8192 / the raw image (%.0f MiB)\n", RawMiB);
    double largest = 0;
    size_t from = 0;
    // Only lines ending in '\n' are taken, so a last name without a newline is not run. Every
    // preset writes the same large.png, overwriting the previous one.
    for (size_t end; (end = list.out.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string preset = list.out.substr(from, end - from);
        const Sample run = runOnce(
            {bin.render, "--preset", preset, "--size", "8192", "-o", folder + "/large.png"});
        if (!run.ok)
            return failed(preset.c_str());
        // Keeps the worst ratio over all presets for the summary line.
        largest = std::max(largest, run.peakMiB / RawMiB);
        std::printf("%-36s %6.1f MiB  %.3fx\n", preset.c_str(), run.peakMiB, run.peakMiB / RawMiB);
    }
    std::printf("%-36s %18.3fx (goal <= 1.10x)\n", "largest", largest);
    return true;
}

bool compareBatch(const Programs &bin, const std::string &folder, int rounds)
{
    constexpr int Variants = 100;
    const std::string batchFile = folder + "/variants.txt";
    {
        std::ofstream batch(batchFile);
        for (int i = 0; i < Variants; ++i)
            batch << "--set edLabelEnd=" << 100 + i << " -o '" << folder << "/batch-" << i
                  << ".png'\n";
    }
    std::vector<double> batchMs, singleMs;
    int differing = 0;
    // Each round times one batch process, then the 100 single processes. singleMs holds the sum of
    // those 100 times, so the two medians compare like with like.
    for (int round = 0; round < rounds; ++round) {
        const Sample batch = runOnce({bin.render, "--batch", batchFile});
        if (!batch.ok)
            return failed("--batch");
        batchMs.push_back(batch.ms);
        double total = 0;
        for (int i = 0; i < Variants; ++i) {
            const Sample single = runOnce({bin.render, "--set",
                                           "edLabelEnd=" + std::to_string(100 + i), "-o",
                                           folder + "/single-" + std::to_string(i) + ".png"});
            if (!single.ok)
                return failed("a variant");
            total += single.ms;
        }
        singleMs.push_back(total);
        // round == 0 in the condition limits the byte comparison to the first round. Later rounds
        // write the same file names again.
        for (int i = 0; i < Variants && round == 0; ++i) {
            const std::string a = fileBytes(folder + "/batch-" + std::to_string(i) + ".png");
            // An empty batch file counts as differing even when the single file is empty too.
            if (a.empty() || a != fileBytes(folder + "/single-" + std::to_string(i) + ".png"))
                ++differing;
        }
    }
    const double ms = median(batchMs), baseMs = median(singleMs);
    std::printf("\n%d variants (--set edLabelEnd=N, 1024 px), medians of %d rounds\n", Variants,
                rounds);
    std::printf("%-36s %8.0f ms\n", "one quorvel-render --batch", ms);
    std::printf("%-36s %8.0f ms\n", "100 processes", baseMs);
    std::printf("%-36s %8.2fx          (goal <= 0.25x)\n", "--batch / processes", ms / baseMs);
    std::printf("%-36s %8d          (goal 0)\n", "files not the same as alone", differing);
    return true;
}

bool compareFirstPaint(const Programs &bin, const std::string &folder, int runs)
{
    const std::string home = folder + "/home";
    // All three programs receive the same home folder as their first argument.
    const std::vector<std::string> programs[] = {
        {bin.firstPaint, home}, {bin.bareWindow, home}, {bin.bareWindow, home, "--text"}};
    // One list of times per program, indexed like programs.
    std::vector<double> ms[std::size(programs)];
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < std::size(programs); ++p) {
            // Taken before runOnce forks, so the time includes fork and exec.
            const long long start = monotonicNs();
            const Sample run = runOnce(programs[p]);
            // The child must print the paint time as a leading integer. Output that does not parse
            // gives 0, which fails the painted <= start check.
            const long long painted = std::atoll(run.out.c_str());
            if (!run.ok || painted <= start)
                return failed("first paint");
            // Nanoseconds to milliseconds.
            ms[p].push_back(double(painted - start) / 1e6);
        }
    }
    const double ours = median(ms[0]), bare = median(ms[1]), text = median(ms[2]);
    std::printf("\nFirst paint of the window after the process starts (medians of %d runs each)\n",
                runs);
    std::printf("%-36s %8.1f ms\n", "quorvel", ours);
    std::printf("%-36s %8.1f ms\n", "bare QApplication + QMainWindow", bare);
    std::printf("%-36s %8.1f ms\n", "  the same with a menu and a text", text);
    std::printf("%-36s %8.2fx          (goal <= 1.5x)\n", "quorvel / bare window", ours / bare);
    std::printf("%-36s %8.2fx\n", "quorvel / bare window with text", ours / text);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BIN-FOLDER OUTPUT-FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string binFolder = argv[1];
    const Programs bin{binFolder + "/quorvel-render", binFolder + "/quorvel-minimal-save",
                       binFolder + "/quorvel-first-paint", binFolder + "/quorvel-bare-window"};
    const std::string folder = argv[2];
    // A non-numeric RUNS parses as 0 and is raised to 1. Without it the default is 15.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    // Set before any fork, so every child started through execv inherits it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The long comparisons take fewer rounds.
    const int rounds = std::max(1, runs / 5);
    // The comparisons run in this order, and && skips the rest once one returns false.
    const bool ok = compareExport(bin, folder, runs) && comparePeakMemory(bin, folder)
        && compareBatch(bin, folder, rounds) && compareFirstPaint(bin, folder, runs);
    return ok ? 0 : 1;
}
