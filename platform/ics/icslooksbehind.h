#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The calendar store's looks at its files that nobody waits for: the check
// behind a start from the cache, the looks at what the folder watch saw,
// and the refreshes. They run one after the other on a thread of their own,
// started when first asked for, so that neither the main thread nor a query
// waits for the disk. A look asked for while one of its kind is under way
// runs once more after it; the check goes first, a refresh last. Once asked to stop, a look stops between two
// files (it asks stopAsked()) and nothing more runs.
class IcsLooksBehind
{
public:
    enum class Look { Check, Watched, Refresh };

    // run does one look, on the thread; refreshed is told there when a
    // refresh is over and no other is asked for.
    IcsLooksBehind(std::function<void(Look)> run, std::function<void()> refreshed);
    ~IcsLooksBehind();
    IcsLooksBehind(const IcsLooksBehind &) = delete;
    IcsLooksBehind &operator=(const IcsLooksBehind &) = delete;

    // Any thread.
    void ask(Look look);
    bool stopAsked() const { return m_stopAsked.load(std::memory_order_relaxed); }
    // The look under way stops at its next file; nothing more starts.
    void askToStop();
    // Returns once the thread has ended (asks it to stop first).
    void stop();

private:
    void loop();
    bool &asked(Look look);

    const std::function<void(Look)> m_run;
    const std::function<void()> m_refreshed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_checkAsked = false;
    bool m_watchedAsked = false;
    bool m_refreshAsked = false;
    std::atomic_bool m_stopAsked{false};
    std::thread m_thread;
};
