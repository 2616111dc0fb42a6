// The day loader's own work on one loaded day (sorting, splitting, the tick
// tests, counting), on top of the store's query, must stay within 2 ms.

#include "core/checks/keyutil.h"
#include "core/dayquery/eventrenewoperation.h"
#include "core/foundation/clock.h"
#include "platform/ics/icsfolderstore.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

// A day of n events in three calendars, every third ticked, against a tick
// table that also holds two weeks of other days' ticks.
struct Day
{
    QList<CalendarEvent> events;
    KeyTable checks;
};

Day makeDay(int n)
{
    Day day;
    const QDate date = QDate::currentDate();
    const EventCalendar calendars[] = {EventCalendar("home", "Home", true), EventCalendar("work", "Work", true),
                                       EventCalendar("club", "Club", true)};
    for (int i = 0; i < n; ++i) {
        CalendarEvent event;
        CalendarEvent::StoreState state;
        state.eventIdentifier = QStringLiteral("%1:EVENT-%2").arg(calendars[i % 3].calendarIdentifier()).arg(i);
        event.setStoreState(state);
        event.setTitle(QStringLiteral("Event %1").arg((i * 7919) % n));
        event.setCalendar(calendars[i % 3]);
        const bool allDay = i % 10 == 0;
        event.setAllDay(allDay);
        const QDateTime start = allDay ? date.startOfDay() : QDateTime(date, QTime((i * 37) % 24, (i * 13) % 60));
        event.setStartDate(start);
        event.setEndDate(allDay ? QDateTime(date, QTime(23, 59, 59)) : start.addSecs(3600));
        if (i % 3 == 0)
            day.checks.insert(KeyUtil::getKeyWithEventIdentifier(state.eventIdentifier,
                                                                 KeyUtil::getTargetDate(start, start)),
                              "*");
        day.events.append(event);
    }
    for (int d = 1; d <= 14; ++d) {
        for (int i = 0; i < 30; ++i)
            day.checks.insert(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("home:OLD-%1").arg(i),
                                                                 date.addDays(-d).startOfDay()),
                              "*");
    }
    return day;
}

} // namespace

static void BM_LoadOneDay(benchmark::State &state)
{
    const Day day = makeDay(int(state.range(0)));
    for (auto _ : state) {
        EventRenewOperation operation;
        operation.buildLists(day.events, day.checks);
        benchmark::DoNotOptimize(operation.redEventCount());
    }
}
BENCHMARK(BM_LoadOneDay)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// One day of the generated 10,000-event calendar: the store's query alone, and
// the loader's own work on the events that query gave.
namespace {

const QDate kGeneratedDay(2026, 3, 2);

IcsFolderStore &generatedStore()
{
    static QTemporaryDir dir;
    static IcsFolderStore *store = [] {
        QString error;
        if (!CalendarGenerator::generate(dir.path(), 10000, 1, &error))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        return new IcsFolderStore(QStringList{dir.path()});
    }();
    return *store;
}

QList<CalendarEvent> generatedDay()
{
    const EventStore &store = generatedStore();
    return store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
        kGeneratedDay.startOfDay(), QDateTime(kGeneratedDay, QTime(23, 59, 59)), std::nullopt));
}

} // namespace

static void BM_GeneratedDayStoreQuery(benchmark::State &state)
{
    generatedDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(generatedDay());
}
BENCHMARK(BM_GeneratedDayStoreQuery)->Unit(benchmark::kMicrosecond);

static void BM_GeneratedDayLoaderOnTop(benchmark::State &state)
{
    const QList<CalendarEvent> events = generatedDay();
    const int dayOffset = int(QDate::currentDate().daysTo(kGeneratedDay));
    for (auto _ : state) {
        EventRenewOperation operation;
        operation.setFlgDayOffset(dayOffset);
        operation.buildLists(events, {});
        benchmark::DoNotOptimize(operation.redEventCount());
    }
    state.counters["events"] = double(events.size());
}
BENCHMARK(BM_GeneratedDayLoaderOnTop)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    Clock::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
