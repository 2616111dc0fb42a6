// The calendar store on a generated calendar of 10,000 events in 4 calendars
// (1,000 repeating series): the resident memory of the open store, opening
// the roots (on every core, and with one reading thread), one day's query
// from a warm store, 42 consecutive day queries, a save plus commit of one
// occurrence, a rescan after changes by another program, the time a file
// rewritten in place in a calendar of 50,000 files takes to show, and the
// open beside records of commits that another device left in a folder.

#include "bench/benchsupport.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsworkers.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const QDate kDay(2026, 3, 2);

QTemporaryDir &calendarDir()
{
    static QTemporaryDir dir;
    static const bool generated = [] {
        QString error;
        if (!CalendarGenerator::generate(dir.path(), 10000, 1, &error))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        return true;
    }();
    Q_UNUSED(generated);
    return dir;
}

IcsFolderStore &warmStore()
{
    static IcsFolderStore *store = new IcsFolderStore(QStringList{calendarDir().path()});
    return *store;
}

QList<CalendarEvent> dayQuery(const EventStore &store, const QDate &day)
{
    return store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt));
}

IcsFolderStore::Options withReadThreads(int threads)
{
    IcsFolderStore::Options options;
    options.readThreads = threads;
    return options;
}

// The resident memory of the process with the store open and one day asked
// for, before any other benchmark has opened and closed stores.
void BM_ResidentOpenStore(benchmark::State &state)
{
    std::unique_ptr<IcsFolderStore> store;
    for (auto _ : state) {
        store = std::make_unique<IcsFolderStore>(QStringList{calendarDir().path()});
        dayQuery(*store, kDay);
    }
    state.counters["rss_mb_open_store"] = benchsupport::residentMegabytes();
}
BENCHMARK(BM_ResidentOpenStore)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening on every core; each round also opens with one reading thread, so
// that the two figures come from the same moments of a noisy machine.
void BM_OpenRoots(benchmark::State &state)
{
    // What a user waits for is the open; closing the store is timed apart.
    const QString root = calendarDir().path();
    double oneThreadSeconds = 0;
    double closeSeconds = 0;
    for (auto _ : state) {
        auto store = std::make_unique<IcsFolderStore>(QStringList{root});
        benchmark::DoNotOptimize(store->calendarsForEntityType(EventStore::EntityTypeEvent));
        state.PauseTiming();
        auto closing = std::chrono::steady_clock::now();
        store.reset();
        closeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
        const auto started = std::chrono::steady_clock::now();
        store = std::make_unique<IcsFolderStore>(QStringList{root}, withReadThreads(1));
        benchmark::DoNotOptimize(store->calendarsForEntityType(EventStore::EntityTypeEvent));
        oneThreadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["threads"] = IcsWorkers::defaultThreads();
    state.counters["one_thread_ms"] = oneThreadSeconds * 1000 / double(state.iterations());
    state.counters["close_ms"] = closeSeconds * 1000 / double(state.iterations());
    // After all those opens and closes.
    IcsFolderStore store(QStringList{root});
    dayQuery(store, kDay);
    state.counters["rss_mb_then"] = benchsupport::residentMegabytes();
}
BENCHMARK(BM_OpenRoots)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Opening beside the same calendar with 20,000 records of commits lying in
// one of its folders (another device's, carried by a sync tool): they are
// left alone, so the open takes as long as without them. In turn, so that
// both figures come from the same moments of a noisy machine.
void BM_OpenWithForeignRecords(benchmark::State &state)
{
    static QTemporaryDir dir;
    static const bool generated = [] {
        QString error;
        if (!CalendarGenerator::generate(dir.path(), 10000, 1, &error))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        const QStringList calendars = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QString folder = dir.path() + QLatin1Char('/') + calendars.value(0);
        for (int i = 0; i < 20000; ++i) {
            QFile record(folder + QStringLiteral("/.plovik-%1.commit").arg(i));
            if (record.open(QIODevice::WriteOnly))
                record.write("PLOVIK-COMMIT 1\ncreate .plovik-1.tmp a.ics 1\nend\n");
        }
        return true;
    }();
    Q_UNUSED(generated);
    double withoutSeconds = 0;
    for (auto _ : state) {
        auto store = std::make_unique<IcsFolderStore>(QStringList{dir.path()});
        benchmark::DoNotOptimize(store->calendarsForEntityType(EventStore::EntityTypeEvent));
        state.PauseTiming();
        store.reset();
        const auto started = std::chrono::steady_clock::now();
        store = std::make_unique<IcsFolderStore>(QStringList{calendarDir().path()});
        benchmark::DoNotOptimize(store->calendarsForEntityType(EventStore::EntityTypeEvent));
        withoutSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["without_records_ms"] = withoutSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_OpenWithForeignRecords)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DayQueryWarm(benchmark::State &state)
{
    IcsFolderStore &store = warmStore();
    dayQuery(store, kDay);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<CalendarEvent> events = dayQuery(store, kDay);
        found = events.size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_DayQueryWarm)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_42DayQueries(benchmark::State &state)
{
    IcsFolderStore &store = warmStore();
    for (int i = 0; i < 42; ++i)
        dayQuery(store, kDay.addDays(i));
    for (auto _ : state) {
        for (int i = 0; i < 42; ++i)
            benchmark::DoNotOptimize(dayQuery(store, kDay.addDays(i)));
    }
}
BENCHMARK(BM_42DayQueries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveAndCommitOccurrence(benchmark::State &state)
{
    IcsFolderStore &store = warmStore();
    int round = 0;
    for (auto _ : state) {
        CalendarEvent target;
        for (const CalendarEvent &event : dayQuery(store, kDay)) {
            if (event.hasRecurrenceRules()) {
                target = event;
                break;
            }
        }
        target.setTitle(QStringLiteral("Changed %1").arg(++round));
        StoreError error;
        if (!store.saveEvent(target, EventSpan::ThisEvent, false, &error) || !store.commit(&error)) {
            state.SkipWithError(qPrintable(error.localizedDescription()));
            break;
        }
    }
}
BENCHMARK(BM_SaveAndCommitOccurrence)->Unit(benchmark::kMillisecond);

// A rescan after another program changed a hundred files of a calendar of its
// own: every file is stamped again, the changed ones are read again.
void BM_RescanAfterForeignChanges(benchmark::State &state)
{
    static QTemporaryDir dir;
    QString error;
    if (!CalendarGenerator::generate(dir.path(), 10000, 2, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    IcsFolderStore store(QStringList{dir.path()});
    // The folder watch would take the changes in on its own while the loop
    // waits for the refresh: it is kept out of what is timed.
    store.setAnnounceDelay(3600 * 1000);
    QStringList changed;
    const QDir calendar(dir.path() + QStringLiteral("/calendar1"));
    for (const QString &name : calendar.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name).mid(0, 100))
        changed.append(calendar.filePath(name));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const QString &path : std::as_const(changed)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray text = file.readAll();
            file.close();
            text.replace("SUMMARY:", "SUMMARY:" + QByteArray::number(round) + " ");
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                continue;
            file.write(text);
        }
        state.ResumeTiming();
        // Up to the end of the refresh, which reads behind the call.
        bool refreshed = false;
        const QMetaObject::Connection connection =
            QObject::connect(&store, &EventStore::sourcesRefreshed, [&refreshed] { refreshed = true; });
        store.refreshSourcesIfNecessary();
        while (!refreshed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(connection);
    }
    state.counters["changed_files"] = double(changed.size());
}
BENCHMARK(BM_RescanAfterForeignChanges)->Unit(benchmark::kMillisecond)->Iterations(5);

// A file of a calendar of 50,000 files rewritten in place (open, write,
// truncate: no new entry in the folder), from the end of the write to the
// store's change signal: the watch hears the write and names the file, which
// alone is stamped and read again behind the main thread.
void BM_InPlaceRewriteNoticed(benchmark::State &state)
{
    static QTemporaryDir dir;
    const QString calendar = dir.path() + QStringLiteral("/calendar/");
    QDir().mkpath(calendar);
    for (int i = 0; i < 50000; ++i) {
        QFile file(calendar + QStringLiteral("e%1.ics").arg(i, 5, 10, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly))
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VEVENT\r\nUID:e"
                       + QByteArray::number(i) + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Event 0\r\nDTSTART:"
                       + QDate(2026, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                       + "T120000\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    IcsFolderStore store(QStringList{dir.path()});
    dayQuery(store, kDay);
    bool changed = false;
    QObject::connect(&store, &EventStore::storeChanged, [&] { changed = true; });
    const QString target = calendar + QStringLiteral("e25000.ics");
    int round = 0;
    for (auto _ : state) {
        QFile file(target);
        if (!file.open(QIODevice::ReadWrite)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        QByteArray text = file.readAll();
        text.replace("SUMMARY:Event " + QByteArray::number(round), "SUMMARY:Event " + QByteArray::number(round + 1));
        ++round;
        file.seek(0);
        file.write(text);
        file.resize(text.size());
        file.close();
        changed = false;
        const auto start = std::chrono::steady_clock::now();
        while (!changed && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!changed)
            state.SkipWithError("not noticed within 60 s");
    }
}
BENCHMARK(BM_InPlaceRewriteNoticed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    calendarDir();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
