// Opening the settings store as the window does at start-up, with a settings file that has
// grown to many keys (other tools' keys, or years of remembered values).

#include "unitOptions.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRect>
#include <QTemporaryDir>

namespace {

void BM_optionsStartUp(benchmark::State &state)
{
    const int keys = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvel.ini"));
    QByteArray bytes("[COMMON]\nclient-id=ABCDEFGHIJKLMNOPQRST\n");
    for (int i = 0; i < keys; ++i)
        bytes += "key-" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    bytes += "[TFORMMAIN]\nexists=1\nleft=10\ntop=10\nwidht=900\nheight=600\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    file.close();

    for (auto _ : state) {
        TOptionsEngine options(path);
        QRect frame;
        options.loadForm(QStringLiteral("TFORMMAIN"), frame, true, true);
        benchmark::DoNotOptimize(options.readString(QStringLiteral("stats-url"), QString()));
        benchmark::DoNotOptimize(options.readString(QStringLiteral("stats-key"), QString()));
        benchmark::DoNotOptimize(options.readInt(QStringLiteral("send-statistics"), 1));
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_optionsStartUp)->ArgName("keys")->Arg(20)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
