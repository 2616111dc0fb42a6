#pragma once

#include "core/foundation/clock.h"

#include <memory>
#include <mutex>

// A clock that stands still until a test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(const QDateTime &start) : m_now(start) {}

    // Installs a fake clock set to start for the whole process and returns it.
    static std::shared_ptr<FakeClock> install(const QDateTime &start)
    {
        auto clock = std::make_shared<FakeClock>(start);
        Clock::install(clock);
        return clock;
    }

    void set(const QDateTime &now)
    {
        std::lock_guard lock(m_mutex);
        m_now = now;
    }

    void advanceSeconds(qint64 seconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addSecs(seconds);
    }

    void advanceMSecs(qint64 milliseconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addMSecs(milliseconds);
    }

protected:
    QDateTime currentDateTime() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
};
