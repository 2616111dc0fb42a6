#pragma once

#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

// A clock that stands still until a test moves it. Delayed work timed by the
// clock (Clock::runAfter, performBlock) becomes due when the test moves the
// clock past its time, and then runs on the main thread's next turn, in the
// order of its due times.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(const QDateTime &start) : m_now(start) {}

    void set(const QDateTime &now)
    {
        {
            std::lock_guard lock(m_mutex);
            m_now = now;
        }
        releaseDueWork();
    }

    void advanceSeconds(qint64 seconds) { advanceMSecs(seconds * 1000); }

    void advanceMSecs(qint64 ms)
    {
        {
            std::lock_guard lock(m_mutex);
            m_now = m_now.addMSecs(ms);
        }
        releaseDueWork();
    }

    // Delayed work that is not due yet.
    int waitingWork() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_waiting.size());
    }

protected:
    QDateTime currentDateTime() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

    void schedule(qint64 ms, std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back({m_now.addMSecs(ms), m_nextSequence++, std::move(fn)});
    }

private:
    struct Waiting
    {
        QDateTime due;
        quint64 sequence;
        std::function<void()> fn;
    };

    void releaseDueWork()
    {
        std::vector<Waiting> due;
        {
            std::lock_guard lock(m_mutex);
            const auto firstLater = std::stable_partition(m_waiting.begin(), m_waiting.end(),
                                                          [&](const Waiting &w) { return w.due <= m_now; });
            due.assign(std::make_move_iterator(m_waiting.begin()), std::make_move_iterator(firstLater));
            m_waiting.erase(m_waiting.begin(), firstLater);
        }
        std::sort(due.begin(), due.end(), [](const Waiting &a, const Waiting &b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        for (Waiting &w : due)
            MainThread::later(std::move(w.fn), 0);
    }

    mutable std::mutex m_mutex;
    QDateTime m_now;
    quint64 m_nextSequence = 0;
    std::vector<Waiting> m_waiting;
};
