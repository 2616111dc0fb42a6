// The whole start of the plovik executable on the generated calendar of
// 10,000 events (4 calendars, 1,000 repeating series), offscreen: from the
// process start to the moment it reports today's list painted (it ends
// right after; its ending is not counted). Counters give the phases the application logs, in milliseconds
// since its main(): the store opened, today's load applied, the first paint.
// The first start of each run writes its settings; runs after it are warm
// starts on the same data folder, as a user's second start is.

#include "bench/benchsupport.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir &home()
{
    static QTemporaryDir dir;
    static const bool generated = [] {
        QString error;
        if (!CalendarGenerator::generate(dir.path() + QStringLiteral("/data/calendars"), 10000, 1, &error))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        return true;
    }();
    Q_UNUSED(generated);
    return dir;
}

void BM_StartToTodayPainted(benchmark::State &state)
{
    static const QRegularExpression phases(
        QStringLiteral("store open (\\d+) ms, today's load (\\d+) ms, first paint (\\d+) ms"));
    double store = 0, load = 0, paint = 0;
    int counted = 0;
    for (auto _ : state) {
        const benchsupport::StartRun run =
            benchsupport::startToTodayPainted(QStringLiteral(PLOVIK_EXECUTABLE), home().path(), 30000);
        if (run.paintedMs < 0) {
            state.SkipWithError("plovik did not report its first paint and end");
            break;
        }
        state.SetIterationTime(run.paintedMs / 1e3);
        const auto match = phases.match(QString::fromUtf8(run.output));
        if (match.hasMatch()) {
            store += match.captured(1).toDouble();
            load += match.captured(2).toDouble();
            paint += match.captured(3).toDouble();
            ++counted;
        }
    }
    if (counted > 0) {
        state.counters["store_open_ms"] = store / counted;
        state.counters["today_load_ms"] = load / counted;
        state.counters["first_paint_ms"] = paint / counted;
    }
}
BENCHMARK(BM_StartToTodayPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    home();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
