#pragma once

// Recording stand-ins for the screens and overlays, and a fixture that ties
// the refresh machinery, the timer and the change handling to them over the
// wrapper on the fake store, with the application's timers on the fake clock.

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "daylist/host/daylistview.h"
#include "shell/changes/storechangehandler.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/overlayhost.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/tickscheduler.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/support/steppedtime.h"

#include <QMap>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>

// Holds the queue's thread until released or cancelled.
class Gate final : public QueueOperation
{
public:
    void run() override
    {
        std::unique_lock lock(m_mutex);
        m_running = true;
        m_changed.notify_all();
        // A cancel sets only a flag: look again every few milliseconds.
        for (int i = 0; i < 4000 && !m_open && !isCancelled(); ++i)
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    void waitUntilRunning()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_running; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_open = false;
};

// Puts a gate on the queue and returns once its thread holds there.
inline std::shared_ptr<Gate> holdQueue(SerialQueue &queue)
{
    auto gate = std::make_shared<Gate>();
    queue.addOperation(gate);
    gate->waitUntilRunning();
    return gate;
}

// What happened, in order, across lists, counts and the queue's thread.
class EventLog
{
public:
    void add(const QString &entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.append(entry);
    }
    QStringList entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    QStringList matching(const QString &prefix) const
    {
        QStringList out;
        for (const QString &entry : entries()) {
            if (entry.startsWith(prefix))
                out.append(entry);
        }
        return out;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

// The application's timers, counted: which are active with which interval.
class CountingTickScheduler final : public TickScheduler
{
public:
    std::unique_ptr<ScheduledTick> singleShot(int ms, std::function<void()> fn) override
    {
        return counted(m_timers->singleShot(ms, std::move(fn)));
    }
    std::unique_ptr<ScheduledTick> repeating(int ms, std::function<void()> fn) override
    {
        return counted(m_timers->repeating(ms, std::move(fn)));
    }

    int activeCount(int intervalMs) const
    {
        return int(std::count_if(m_live.begin(), m_live.end(), [&](const ScheduledTick *tick) {
            return tick->isActive() && tick->intervalMs() == intervalMs;
        }));
    }

private:
    class Tick final : public ScheduledTick
    {
    public:
        Tick(std::unique_ptr<ScheduledTick> tick, std::vector<const ScheduledTick *> &live)
            : m_tick(std::move(tick)), m_live(live)
        {
            m_live.push_back(this);
        }
        ~Tick() override { std::erase(m_live, this); }
        void cancel() override { m_tick->cancel(); }
        bool isActive() const override { return m_tick->isActive(); }
        int intervalMs() const override { return m_tick->intervalMs(); }

    private:
        std::unique_ptr<ScheduledTick> m_tick;
        std::vector<const ScheduledTick *> &m_live;
    };

    std::unique_ptr<ScheduledTick> counted(std::unique_ptr<ScheduledTick> tick)
    {
        return std::make_unique<Tick>(std::move(tick), m_live);
    }

    std::shared_ptr<TickScheduler> m_timers = TickScheduler::mainThreadTimers();
    std::vector<const ScheduledTick *> m_live;
};

// A day list that loads as the real one does: refresh1 takes the day's
// first lock and asks for the load on the next turn of the event loop (or
// only marks itself while a load is queued), refresh2 takes the second lock,
// applies, frees both, completes the order and reloads once more when it was
// marked meanwhile. Every call must come on the main thread.
class FakeDayList final : public QObject, public DayListView
{
public:
    FakeDayList(QString name, int dayOffset, RefreshMachinery &machinery, DayListsAtOnce &lists,
                StoreChangeHandler &changes, EventLog &log)
        : m_name(std::move(name)), m_dayOffset(dayOffset), m_machinery(machinery), m_lists(lists),
          m_changes(changes), m_log(log)
    {
    }

    const QString &name() const { return m_name; }
    int flgDayOffset() const override { return m_dayOffset; }
    void setDayOffset(int dayOffset) { m_dayOffset = dayOffset; }
    bool flgNeedReload() const override { return m_needReload; }
    void setFlgNeedReload(bool needReload) override
    {
        checkThread();
        m_needReload = needReload;
        if (needReload)
            ++reloadMarks;
    }

    void refresh1() override
    {
        checkThread();
        ++refresh1Calls;
        if (!m_machinery.isLockR1_atOffset(m_dayOffset)) {
            m_machinery.setLockR1_atOffset(m_dayOffset);
            m_needReload = false;
            m_strToday = CommonDateFormTools::getBaseDateFormat(DateUtil().dateByAddingDay(Clock::now(), m_dayOffset));
            const int offset = m_dayOffset;
            ++pendingStarts;
            m_log.add(QStringLiteral("ask:%1:%2").arg(m_name).arg(offset));
            QTimer::singleShot(0, this, [this, offset] {
                --pendingStarts;
                m_machinery.startRefreshArrayDataWithOffset(offset);
            });
        } else if (m_machinery.isEventLoading()) {
            m_needReload = true;
        } else {
            ++droppedRequests;
        }
    }

    void setLoadedDay(const LoadedDay &day) override
    {
        checkThread();
        m_day = day;
    }

    void refresh2() override
    {
        checkThread();
        if (m_machinery.isLockR2_atOffset(m_dayOffset)) {
            m_needReload = true;
            return;
        }
        m_machinery.setLockR2_atOffset(m_dayOffset);
        searchNextSchedule();
        m_lists.resetMaseterScDate();
        applied.push_back(m_day);
        QStringList titles;
        for (const CalendarEvent &event : std::as_const(m_day.arEventLists))
            titles.append(event.title());
        m_log.add(QStringLiteral("apply:%1:%2:%3%4")
                      .arg(m_name)
                      .arg(m_day.dayOffset)
                      .arg(titles.join(QLatin1Char(',')))
                      .arg(m_day.cancelled ? QStringLiteral(":cancelled") : QString()));
        m_machinery.removeLockR1_atOffset(m_dayOffset);
        m_machinery.removeLockR2_atOffset(m_dayOffset);
        m_changes.autoWaitView();
        m_machinery.completeRefreshOrder(m_dayOffset);
        if (m_needReload)
            refresh1();
    }

    QString strToday() const override { return m_strToday; }

    QDateTime nextScheduleDate() const override { return m_nextScheduleDate; }
    void setNextScheduleDate(const QDateTime &date) override { m_nextScheduleDate = date; }
    void searchNextSchedule() override
    {
        ++searchCalls;
        m_nextScheduleDate = QDateTime();
        const QDateTime now = Clock::now();
        for (const CalendarEvent &event : std::as_const(m_day.arNoAlldayEventLists_NoCheck)) {
            if (event.startDate() > now) {
                m_nextScheduleDate = event.startDate();
                break;
            }
        }
    }

    int preMatiHour() const override { return m_preMatiHour; }
    int preMatiMinut() const override { return m_preMatiMinut; }
    void setPreMatiHour(int hour) override { m_preMatiHour = hour; }
    void setPreMatiMinut(int minute) override { m_preMatiMinut = minute; }
    void reloadHeader1() override
    {
        checkThread();
        ++headerReloads;
        m_log.add(QStringLiteral("header:%1").arg(m_name));
        if (!m_nextScheduleDate.isValid())
            return;
        const double t = double(Clock::now().msecsTo(m_nextScheduleDate)) / 1000.0 + 30;
        if (t < 0)
            return;
        m_preMatiHour = int(std::floor(t / 3600));
        m_preMatiMinut = int(std::floor((t - m_preMatiHour * 3600.0) / 60));
    }

    void resetStyle() override { ++styleResets; }

    QStringList lastTitles() const
    {
        QStringList titles;
        if (!applied.empty()) {
            for (const CalendarEvent &event : applied.back().arEventLists)
                titles.append(event.title());
        }
        return titles;
    }

    std::vector<LoadedDay> applied;
    int refresh1Calls = 0;
    int reloadMarks = 0;
    int droppedRequests = 0;
    int pendingStarts = 0;
    int searchCalls = 0;
    int headerReloads = 0;
    int styleResets = 0;
    int offThreadCalls = 0;

private:
    void checkThread()
    {
        if (!MainThread::isCurrent())
            ++offThreadCalls;
        EXPECT_TRUE(MainThread::isCurrent()) << m_name.toStdString();
    }

    QString m_name;
    int m_dayOffset;
    RefreshMachinery &m_machinery;
    DayListsAtOnce &m_lists;
    StoreChangeHandler &m_changes;
    EventLog &m_log;
    bool m_needReload = false;
    QString m_strToday;
    QDateTime m_nextScheduleDate;
    int m_preMatiHour = 0;
    int m_preMatiMinut = 0;
    LoadedDay m_day;
};

// The application's screens as the machinery sees them. The lists set here
// subscribe to the loads at their place, as the application's lists do.
class FakeDayListHost final : public DayListHost
{
public:
    // The modal list; the one before leaves the loads.
    void setModal(DayListView *list)
    {
        if (modal && loads)
            loads->leave(*modal);
        modal = list;
        if (modal && loads)
            loads->subscribe(*modal, DayListPlace::Modal);
    }
    void setResults(DayListView *list)
    {
        if (results && loads)
            loads->leave(*results);
        results = list;
        if (results && loads)
            loads->subscribe(*results, DayListPlace::SearchResults);
    }
    void addTab(DayListView *list)
    {
        tabs.append(list);
        if (loads)
            loads->subscribe(*list, DayListPlace::Tab);
    }

    QList<DayListView *> tabViewControllers() const override { return tabs; }
    void selectTab(int index) override
    {
        selectedIndex = index;
        selections.append(index);
    }
    DayListView *viewControllerCurrent() const override { return current; }
    void setViewControllerCurrent(DayListView *list) override { current = list; }
    DayListView *viewControllerToday() const override
    {
        for (DayListView *list : tabs) {
            if (list && list->flgDayOffset() == 0)
                return list;
        }
        return nullptr;
    }
    DayListView *modalCalView() const override { return modal; }
    DayListView *searchResultList() const override { return results; }
    void closeListView() override
    {
        ++closeCalls;
        setModal(nullptr);
    }
    void ensureMiniCalendar() override { hasMiniCalendar = true; }
    void setMiniCalendarNeedsReload() override
    {
        if (hasMiniCalendar)
            miniCalendarNeedsReload = true;
    }
    void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt) override
    {
        dots[dayOffset] = {tontalCnt, uncompCnt};
    }
    bool isApplicationActive() const override { return active; }

    QList<DayListView *> tabs;
    DayListView *current = nullptr;
    DayListView *modal = nullptr;
    DayListView *results = nullptr;
    int selectedIndex = -1;
    QList<int> selections;
    int closeCalls = 0;
    bool hasMiniCalendar = false;
    bool miniCalendarNeedsReload = false;
    std::map<int, std::pair<int, int>> dots;
    bool active = true;
    // What the lists subscribe to.
    DayListLoads *loads = nullptr;
};

class RecordingOverlays final : public OverlayHost
{
public:
    void showWaitView() override
    {
        ++shows;
        up = true;
    }
    void hideWaitView() override
    {
        ++hides;
        up = false;
    }
    bool isShowWaitView() const override { return up; }
    void toastOnMainThreadMsg(const QString &message) override
    {
        toasts.append(message);
        if (onToast)
            onToast();
    }

    bool up = false;
    std::function<void()> onToast;
    int shows = 0;
    int hides = 0;
    QStringList toasts;
};

// A mark count that records its turn on the queue and reports numbers of
// its own: the day's offset as the count, none unticked.
class FakeMarkCount final : public QueueOperation
{
public:
    FakeMarkCount(QList<int> dayOffsets, std::weak_ptr<PlovikAppDelegateDelegate> delegate, EventLog &log)
        : m_dayOffsets(std::move(dayOffsets)), m_delegate(std::move(delegate)), m_log(log)
    {
    }

    void run() override
    {
        if (isCancelled()) {
            if (const auto delegate = m_delegate.lock())
                delegate->returnCalDots(m_dayOffsets);
            return;
        }
        for (int day : std::as_const(m_dayOffsets))
            m_log.add(QStringLiteral("count:%1").arg(day));
        MainThread::runBlocking([this] {
            if (const auto delegate = m_delegate.lock()) {
                for (int day : std::as_const(m_dayOffsets))
                    delegate->finishRefreshCalDot(day, std::abs(day), 0);
            }
        });
    }

private:
    QList<int> m_dayOffsets;
    std::weak_ptr<PlovikAppDelegateDelegate> m_delegate;
    EventLog &m_log;
};

// The machinery, the lists' operations, the change handling and the timer
// over the wrapper on the fake store (both calendars chosen), with recording
// screens and overlays; the timers and animations step with the fake clock
// (Wednesday 20 March 2024, 10:00).
class ShellTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp();
        settings()->userDefault()->setValue(QStringLiteral("choiceCalendarName"), QStringList{"home", "work"});
        manager(); // made on the main thread before any load asks for it
        time = std::make_unique<SteppedTime>(clock);
        time->start();
        scheduler = std::make_shared<CountingTickScheduler>();
        machinery = RefreshMachinery::create(host);
        host.loads = machinery.get();
        machinery->setMarkCountFactory([this](QList<int> dayOffsets, std::weak_ptr<PlovikAppDelegateDelegate> delegate) {
            return std::make_shared<FakeMarkCount>(std::move(dayOffsets), std::move(delegate), log);
        });
        lists = std::make_unique<DayListsAtOnce>(host);
        changes = std::make_unique<StoreChangeHandler>(*machinery, *lists, host, overlays, *scheduler);
        timer = std::make_unique<MainTimer>(*machinery, *lists, host, overlays, *changes, *scheduler);
    }

    void TearDown() override
    {
        settle();
        timer.reset();
        changes.reset();
        host.loads = nullptr;
        machinery.reset();
        ownedLists.clear();
        lists.reset();
        scheduler.reset();
        time.reset();
        WrapperTest::TearDown();
    }

    FakeDayList *makeList(const QString &name, int dayOffset)
    {
        ownedLists.push_back(std::make_unique<FakeDayList>(name, dayOffset, *machinery, *lists, *changes, log));
        return ownedLists.back().get();
    }

    FakeDayList *addTab(const QString &name, int dayOffset)
    {
        FakeDayList *list = makeList(name, dayOffset);
        host.addTab(list);
        if (!host.current)
            host.current = list;
        return list;
    }

    // Every list loads once; then nothing is marked or recorded.
    void loadAll()
    {
        for (DayListView *list : host.tabs)
            list->refresh1();
        if (host.modal)
            host.modal->refresh1();
        settle();
        for (auto &list : ownedLists) {
            list->refresh1Calls = 0;
            list->reloadMarks = 0;
        }
        host.miniCalendarNeedsReload = false;
        log.clear();
    }

    // Runs the event loop until no load is queued or about to be.
    void settle()
    {
        ASSERT_TRUE(testenv::pumpUntil(
            [this] {
                if (machinery && machinery->isEventLoading())
                    return false;
                return std::all_of(ownedLists.begin(), ownedLists.end(),
                                   [](const auto &list) { return list->pendingStarts == 0; });
            }));
    }

    // Moves the fake clock, firing the timers due on the way and letting the
    // loads they start finish after each.
    void advance(double seconds)
    {
        time->advanceSeconds(seconds, [this] { settle(); });
    }

    // Another moment on the clock; the timers do not count the jump.
    void setClock(const QDateTime &now) { time->setClock(now); }

    std::shared_ptr<FakeEventStore> wrapperStore()
    {
        return std::dynamic_pointer_cast<FakeEventStore>(manager()->eventStore());
    }

    EventLog log;
    FakeDayListHost host;
    RecordingOverlays overlays;
    std::unique_ptr<SteppedTime> time;
    std::shared_ptr<CountingTickScheduler> scheduler;
    std::shared_ptr<RefreshMachinery> machinery;
    std::unique_ptr<DayListsAtOnce> lists;
    std::unique_ptr<StoreChangeHandler> changes;
    std::unique_ptr<MainTimer> timer;
    std::vector<std::unique_ptr<FakeDayList>> ownedLists;
};
