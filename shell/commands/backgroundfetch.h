#pragma once

#include <QString>

#include <functional>
#include <memory>

class ScheduledTick;
class TickScheduler;

// What a background fetch asks of the application. Main thread.
class BackgroundFetchHost
{
public:
    virtual ~BackgroundFetchHost() = default;

    // While set, the settings store leaves the keychain alone and the
    // start-up check its guards; becoming active clears it.
    virtual void setIsBackFetch(bool backFetch) = 0;
    virtual void startupCheckProc() = 0;
    virtual void refreshOrder(int dayOffset) = 0;
    // An order of the day is not completed yet.
    virtual bool isRefreshOrderPending(int dayOffset) const = 0;
    // Every list reloads when it is next shown.
    virtual void setAllReloadFlg() = 0;
};

// The background fetch: while the application is in the background and
// the setting "USERDEF_BACKGROUNDFETCH_ON" is on, a timer runs it every
// kIntervalMs. Every 3 x "USERDEF_BACKGROUNDFETCH_INTERVAL"-th fetch (every
// one for 0) does the work: takes the tables from the files, runs the
// start-up check, orders today's reload and waits for that order alone (at
// most kLoadTimeoutMs, never blocking the main thread), saves, marks every
// list for reload and sends the watch its data. The desktop never refuses
// the fetch, so there is no warning that background refresh is off. Main
// thread.
class BackgroundFetch
{
public:
    static constexpr int kIntervalMs = 15 * 60 * 1000;
    static constexpr int kPollMs = 100;
    static constexpr int kLoadTimeoutMs = 30 * 1000;

    enum class Result { NoData, NewData };
    using Completion = std::function<void(Result)>;

    BackgroundFetch(BackgroundFetchHost &host, std::shared_ptr<TickScheduler> scheduler);
    ~BackgroundFetch();

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    bool isScheduled() const { return m_timer != nullptr; }

    // One fetch; a fetch asked for while one still waits ends at once with no data.
    void performFetch(Completion completion = {});
    bool isFetching() const { return m_fetching; }

private:
    void waitForToday(qint64 waitedMs, Completion completion);
    void finishWork(Completion completion);

    BackgroundFetchHost &m_host;
    std::shared_ptr<TickScheduler> m_scheduler;
    std::unique_ptr<ScheduledTick> m_timer;
    std::unique_ptr<ScheduledTick> m_poll;
    bool m_fetching = false;
};
