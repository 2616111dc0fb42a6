#include "platform/ics/icslooksbehind.h"

IcsLooksBehind::IcsLooksBehind(std::function<void(Look)> run, std::function<void()> refreshed)
    : m_run(std::move(run)), m_refreshed(std::move(refreshed))
{
}

IcsLooksBehind::~IcsLooksBehind()
{
    stop();
}

void IcsLooksBehind::ask(Look look)
{
    std::lock_guard lock(m_mutex);
    if (stopAsked())
        return;
    asked(look) = true;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { loop(); });
    m_wake.notify_one();
}

void IcsLooksBehind::askToStop()
{
    std::lock_guard lock(m_mutex);
    m_stopAsked = true;
    m_wake.notify_one();
}

void IcsLooksBehind::stop()
{
    askToStop();
    if (m_thread.joinable())
        m_thread.join();
}

bool &IcsLooksBehind::asked(Look look)
{
    switch (look) {
    case Look::Check:
        return m_checkAsked;
    case Look::Watched:
        return m_watchedAsked;
    case Look::Refresh:
        break;
    }
    return m_refreshAsked;
}

void IcsLooksBehind::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return stopAsked() || m_checkAsked || m_watchedAsked || m_refreshAsked; });
        if (stopAsked())
            return;
        const Look look = m_checkAsked ? Look::Check : m_watchedAsked ? Look::Watched : Look::Refresh;
        asked(look) = false;
        lock.unlock();
        m_run(look);
        lock.lock();
        if (look == Look::Refresh && !m_refreshAsked && !stopAsked() && m_refreshed)
            m_refreshed();
    }
}
