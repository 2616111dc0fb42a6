// The start of the plovik executable to today's list painted, offscreen, on
// an empty calendar and on generated calendars of 10,000 and 50,000 events
// (half of them repeating), run in turn (empty, 10k, 50k, empty, ...) so
// that each round's differences come from the same moments of the machine.
// Counters: the median and the fastest paint of each, and of each
// calendar's start minus the empty one's of the same round (ms); the
// machine's load when the runs began. The first start of each data folder
// (settings written, every calendar file parsed into the cache) is not
// counted: the figures are a user's later starts.

#include "bench/benchsupport.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 9;
const int kSizes[] = {0, 10000, 50000};

QString homeFor(int events)
{
    static QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home%1").arg(events);
    if (!QFile::exists(home + QStringLiteral("/data"))) {
        QString error;
        if (events > 0
            && !CalendarGenerator::generate(home + QStringLiteral("/data/calendars"), events, 1, &error, 50))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
    }
    return home;
}

// Milliseconds from the start of the process to today's list painted; -1
// when it did not report it.
double startToPaint(const QString &home)
{
    return benchsupport::startToTodayPainted(QStringLiteral(PLOVIK_EXECUTABLE), home, 60000).paintedMs;
}

void BM_StartToTodayPaintedBySize(benchmark::State &state)
{
    std::vector<QString> homes;
    for (int events : kSizes) {
        homes.push_back(homeFor(events));
        startToPaint(homes.back()); // the first start: settings, cache
    }
    state.counters["load"] = benchsupport::loadAverage();
    std::vector<std::vector<double>> paints(std::size(kSizes));
    std::vector<std::vector<double>> extra(std::size(kSizes));
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<double> times;
            for (const QString &home : homes)
                times.push_back(startToPaint(home));
            if (std::find(times.begin(), times.end(), -1.0) != times.end()) {
                state.SkipWithError("plovik did not report its first paint and end");
                return;
            }
            for (size_t i = 0; i < times.size(); ++i) {
                paints[i].push_back(times[i]);
                extra[i].push_back(times[i] - times[0]);
            }
        }
    }
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        const std::string size = std::to_string(kSizes[i] / 1000) + "k";
        state.counters["paint_" + size + "_median_ms"] = benchsupport::median(paints[i]);
        state.counters["paint_" + size + "_min_ms"] = benchsupport::minimum(paints[i]);
        if (i > 0) {
            state.counters["extra_" + size + "_median_ms"] = benchsupport::median(extra[i]);
            state.counters["extra_" + size + "_min_ms"] = benchsupport::minimum(extra[i]);
        }
    }
}
BENCHMARK(BM_StartToTodayPaintedBySize)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
