// The mini calendar's marks: counting the 42 days of a six-week grid over the
// generated 10,000-event calendar, as the application does it (day query over
// the selected calendars through the wrapper, the wrapper's ticks, the serial
// queue and the hand-over to the main thread, the local zone read once at
// start), must stay within 3 ms.

#include "bench/benchsupport.h"
#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/dayquery/calendardotsoperation.h"
#include "core/dayquery/dayquery.h"
#include "core/foundation/clock.h"
#include "core/foundation/serialqueue.h"
#include "core/interfaces/plovikappdelegatedelegate.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "platform/ics/icsfolderstore.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFirstDay = -3; // a Sunday-first grid seen on a Wednesday
constexpr int kDays = 42;

class FixedClock final : public Clock
{
protected:
    QDateTime currentDateTime() const override { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); }
};

// The generated calendar behind the wrapper, every calendar chosen, and
// every third event of each grid day ticked.
class GeneratedCalendar
{
public:
    static GeneratedCalendar &instance()
    {
        static GeneratedCalendar *calendar = new GeneratedCalendar;
        return *calendar;
    }

    std::shared_ptr<EventStore> store;
    QList<EventCalendar> calendars;
    int ticks = 0;

private:
    GeneratedCalendar()
    {
        QString error;
        if (!CalendarGenerator::generate(m_dir.path(), 10000, 1, &error))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        const QString root = m_dir.path();
        EventStore::setFactory([root] { return EventStore::adopt(new IcsFolderStore(QStringList{root})); });
        const auto manager = EventManager::sharedManager();
        store = manager->eventStore();
        calendars = store->calendarsForEntityType(EventStore::EntityTypeEvent);
        QStringList ids;
        for (const EventCalendar &calendar : std::as_const(calendars))
            ids.append(calendar.calendarIdentifier());
        UserDefManager::sharedManager()->userDefault()->setValue(SettingsKeys::choiceCalendarName, ids);
        manager->resetSelectedCalList();
        UserDefManager::sharedManager()->setInteger(2, QStringLiteral("USERDEF_OVER_DAY_USE"));
        for (int day = kFirstDay; day < kFirstDay + kDays; ++day) {
            const QDateTime dayStart = DayQuery::dayStart(day);
            const QList<CalendarEvent> events = DaySnapshot::ofDay(day).events;
            for (qsizetype i = 0; i < events.size(); i += 3, ++ticks)
                manager->setCheckWithEvent(events[i], dayStart);
        }
    }

    QTemporaryDir m_dir;
};

class Tally : public PlovikAppDelegateDelegate
{
public:
    void finishRefreshArrayData(EventRenewOperation &) override {}
    void finishRefreshCalDot(int, int tontalCnt, int uncompCnt) override
    {
        ++days;
        events += tontalCnt;
        unticked += uncompCnt;
    }
    int days = 0;
    int events = 0;
    int unticked = 0;
};

} // namespace

// The 42 store queries of the grid over the chosen calendars.
template <class Query>
void runGridQueries(benchmark::State &state, const Query &query)
{
    GeneratedCalendar &calendar = GeneratedCalendar::instance();
    std::vector<EventPredicate> predicates;
    for (int day = kFirstDay; day < kFirstDay + kDays; ++day)
        predicates.push_back(calendar.store->predicateForEventsWithStartDate(DayQuery::dayStart(day),
                                                                             DayQuery::dayEnd(day), calendar.calendars));
    for (auto _ : state) {
        for (const EventPredicate &predicate : predicates)
            benchmark::DoNotOptimize(query(*calendar.store, predicate));
    }
}

// For comparison: the queries making events, as the day lists ask them.
static void BM_GridStoreQueries(benchmark::State &state)
{
    runGridQueries(state, [](const EventStore &store, const EventPredicate &predicate) {
        return store.eventsMatchingPredicate(predicate);
    });
}
BENCHMARK(BM_GridStoreQueries)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", benchsupport::minimum);

// The same queries without making events, as the counts ask them.
static void BM_GridOccurrenceQueries(benchmark::State &state)
{
    runGridQueries(state, [](const EventStore &store, const EventPredicate &predicate) {
        return store.occurrencesMatchingPredicate(predicate);
    });
}
BENCHMARK(BM_GridOccurrenceQueries)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", benchsupport::minimum);

// The counters' own work on this thread: the day's occurrences and the count of each day.
static void BM_GridCounts(benchmark::State &state)
{
    GeneratedCalendar::instance();
    for (auto _ : state) {
        for (int day = kFirstDay; day < kFirstDay + kDays; ++day) {
            CalendarDotsOperation operation;
            operation.setFlgDayOffset(day);
            const DayOccurrences occurrences = DayOccurrences::ofDay(day);
            operation.countDay(occurrences.occurrences, occurrences.checks);
            benchmark::DoNotOptimize(operation.uncompCnt());
        }
    }
}
BENCHMARK(BM_GridCounts)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", benchsupport::minimum);

// As the application runs them: the grid's days counted on the serial queue,
// their counts handed to the main thread, whose event loop serves them.
static void BM_GridMarksOnTheQueue(benchmark::State &state)
{
    GeneratedCalendar &calendar = GeneratedCalendar::instance();
    SerialQueue queue(QStringLiteral("bench-loader"));
    auto tally = std::make_shared<Tally>();
    QEventLoop loop;
    QObject::connect(&queue, &SerialQueue::drained, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        QList<int> days;
        for (int day = kFirstDay; day < kFirstDay + kDays; ++day)
            days.append(day);
        queue.addOperation(CalendarDotsOperation::forDays(days, tally));
        loop.exec();
    }
    state.counters["days"] = benchmark::Counter(tally->days, benchmark::Counter::kAvgIterations);
    state.counters["events"] = benchmark::Counter(tally->events, benchmark::Counter::kAvgIterations);
    state.counters["unticked"] = benchmark::Counter(tally->unticked, benchmark::Counter::kAvgIterations);
    state.counters["ticks"] = calendar.ticks;
}
BENCHMARK(BM_GridMarksOnTheQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", benchsupport::minimum);

int main(int argc, char **argv)
{
    Clock::readLocalZoneOnce();
    QTemporaryDir home;
    qputenv("PLOVIK_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    Clock::install(std::make_shared<FixedClock>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
