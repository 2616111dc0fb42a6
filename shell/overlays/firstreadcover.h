#pragma once

#include "core/store/eventstore.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ScheduledTick;
class TickScheduler;
class WaitViewOverlay;

// While the store reads calendars for the first time (a first start on a big
// calendar: no cache of it yet), the wait view covers the window with a line
// that says so and how far the reading got (the files read of the files
// found), brought up to date every kRefreshMs. It goes when the reading
// ends; the lists then fill with the change the store tells. Main thread.
class FirstReadCover
{
public:
    static constexpr int kRefreshMs = 250;
    // How far the store's first read got; none when there is none.
    using Progress = std::function<std::optional<EventStore::FirstRead>()>;

    FirstReadCover(WaitViewOverlay &waitView, TickScheduler &scheduler, Progress progress);
    ~FirstReadCover();
    FirstReadCover(const FirstReadCover &) = delete;
    FirstReadCover &operator=(const FirstReadCover &) = delete;

    // Looks now, and every kRefreshMs while a first read is under way.
    void start();
    bool isShown() const { return m_shown; }
    static QString line(const EventStore::FirstRead &progress);

private:
    void look();

    WaitViewOverlay &m_waitView;
    TickScheduler &m_scheduler;
    const Progress m_progress;
    std::unique_ptr<ScheduledTick> m_tick;
    bool m_shown = false;
};
