// One day's query over 600 small files (about 2.4 MB) of 20 series repeating
// every second each, beside one honest daily series: the store is opened on
// them and asked for one day, as a start would. The work and memory are
// bounded by the block's budget, not by the number of files. Figures: the
// process's CPU time on every thread (the reading threads included), the
// peak resident memory of the process's first round, as a start has it, and
// of any round (VmHWM, reset before each), and what the process keeps after
// the store is gone (freed memory the allocator's per-thread arenas hold on
// to; with MALLOC_ARENA_MAX=1 it stays flat from round to round).

#include "bench/benchsupport.h"
#include "platform/ics/icsfolderstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

const QDate kDay(2026, 3, 4);

QByteArray secondlyFile(int file)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    for (int i = 0; i < 20; ++i) {
        text += "BEGIN:VEVENT\r\nUID:secondly-" + QByteArray::number(file * 20 + i)
                + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Secondly\r\nDTSTART:20260101T000000Z\r\n"
                  "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

QTemporaryDir &hostileDir()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        const QString calendar = dir.path() + QStringLiteral("/calendar/");
        QDir().mkpath(calendar);
        qint64 bytes = 0;
        QFile honest(calendar + QStringLiteral("a-sentinel.ics"));
        if (honest.open(QIODevice::WriteOnly))
            bytes += honest.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:sentinel\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Sentinel\r\n"
                                  "DTSTART:20260301T120000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n");
        for (int file = 0; file < 600; ++file) {
            QFile out(calendar + QStringLiteral("s%1.ics").arg(file, 3, 10, QLatin1Char('0')));
            if (out.open(QIODevice::WriteOnly))
                bytes += out.write(secondlyFile(file));
        }
        std::fprintf(stderr, "600 files, %.2f MB\n", double(bytes) / (1024.0 * 1024.0));
        return true;
    }();
    Q_UNUSED(written);
    return dir;
}

// The peak resident memory counts from now on (Linux: "5" to clear_refs).
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_DayQueryOverManySecondlyFiles(benchmark::State &state)
{
    IcsFolderStoreOptions options;
    options.createMissing = false;
    qsizetype found = 0;
    double peak = 0;
    static double firstPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        state.ResumeTiming();
        {
            IcsFolderStore store(QStringList{hostileDir().path()}, options);
            const QList<CalendarEvent> events = store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                kDay.startOfDay(), QDateTime(kDay, QTime(23, 59, 59)), std::nullopt));
            found = events.size();
            benchmark::DoNotOptimize(events);
        }
        const double roundPeak = benchsupport::statusMegabytes("VmHWM:");
        if (firstPeak == 0)
            firstPeak = roundPeak;
        peak = std::max(peak, roundPeak);
    }
    state.counters["occurrences"] = double(found);
    state.counters["first_peak_rss_mb"] = firstPeak;
    state.counters["peak_rss_mb"] = peak;
    state.counters["rss_mb_after"] = benchsupport::statusMegabytes("VmRSS:");
}
BENCHMARK(BM_DayQueryOverManySecondlyFiles)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

// The store's warnings (one per file cut, one for the block) are not the figure.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    hostileDir();
    qInstallMessageHandler(quiet);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
