#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QString;

// Whether a key-value file's changes wait in memory because another live
// process holds the file, and the retry of them every retryMs on the
// project's clock (on the main thread) until they are on disk. Used under
// the file's mutex; the retry is called without it.
class HeldChanges
{
public:
    HeldChanges(int retryMs, std::function<void()> retry);
    ~HeldChanges();
    HeldChanges(const HeldChanges &) = delete;
    HeldChanges &operator=(const HeldChanges &) = delete;

    bool isHeld() const { return m_held; }
    // Changes now wait for the file: the retry is scheduled.
    void hold();
    // Whatever was kept for the file went out with the last write.
    void written(const QString &path);
    // From the retry: it may be scheduled again.
    void retried() { m_scheduled = false; }
    void scheduleRetry();
    // No retry reaches the owner any more (it is going).
    void detach();

private:
    // The link between the retry timer and its owner, cut when it goes.
    struct RetryLink
    {
        std::mutex mutex;
        std::function<void()> retry;
    };

    int m_retryMs;
    bool m_held = false;
    bool m_scheduled = false;
    std::shared_ptr<RetryLink> m_link = std::make_shared<RetryLink>();
};
