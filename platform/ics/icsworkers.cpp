#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Jobs handed out one at a time in order, each marked when done.
class JobQueue
{
public:
    JobQueue(qsizetype count, const std::function<void(qsizetype)> &job)
        : m_count(count), m_job(job), m_done(new std::atomic<bool>[size_t(count)])
    {
        for (qsizetype i = 0; i < count; ++i)
            m_done[size_t(i)].store(false, std::memory_order_relaxed);
    }

    // Does the next job; false when none is left.
    bool doNext()
    {
        const qsizetype i = m_next++;
        if (i >= m_count)
            return false;
        m_job(i);
        m_done[size_t(i)].store(true, std::memory_order_release);
        m_done[size_t(i)].notify_all();
        return true;
    }

    void doAll()
    {
        while (doNext()) {
        }
    }

    // Returns once job i is done, doing other jobs meanwhile.
    void awaitDone(qsizetype i)
    {
        std::atomic<bool> &done = m_done[size_t(i)];
        while (!done.load(std::memory_order_acquire)) {
            if (!doNext())
                done.wait(false, std::memory_order_acquire);
        }
    }

private:
    const qsizetype m_count;
    const std::function<void(qsizetype)> &m_job;
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<qsizetype> m_next{0};
};

// Starts up to wanted - 1 threads running work; fewer when the system
// refuses one.
std::vector<std::thread> startHelpers(qsizetype wanted, const std::function<void()> &work)
{
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(std::max<qsizetype>(0, wanted - 1)));
    for (qsizetype i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    return helpers;
}

qsizetype threadsFor(qsizetype count, int threads, qsizetype minJobsPerThread)
{
    const qsizetype perThread = std::max<qsizetype>(1, minJobsPerThread);
    return std::min<qsizetype>(std::max(1, threads), (count + perThread - 1) / perThread);
}

int joinAll(std::vector<std::thread> &helpers)
{
    for (std::thread &helper : helpers)
        helper.join();
    return int(helpers.size()) + 1;
}

} // namespace

int IcsWorkers::defaultThreads()
{
    // Asking costs a read of a system file each time.
    static const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

int IcsWorkers::run(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                    qsizetype minJobsPerThread)
{
    if (count <= 0)
        return 0;
    JobQueue queue(count, job);
    std::vector<std::thread> helpers =
        startHelpers(threadsFor(count, threads, minJobsPerThread), [&queue] { queue.doAll(); });
    queue.doAll();
    return joinAll(helpers);
}

int IcsWorkers::runInOrder(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                           const std::function<void(qsizetype)> &take, qsizetype minJobsPerThread)
{
    if (count <= 0)
        return 0;
    JobQueue queue(count, job);
    std::vector<std::thread> helpers =
        startHelpers(threadsFor(count, threads, minJobsPerThread), [&queue] { queue.doAll(); });
    for (qsizetype i = 0; i < count; ++i) {
        queue.awaitDone(i);
        take(i);
    }
    return joinAll(helpers);
}

void IcsWorkers::releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
