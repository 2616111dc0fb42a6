#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Jobs handed out one at a time in order, each marked when done.
class IcsJobQueue
{
public:
    IcsJobQueue(qsizetype count, const std::function<void(qsizetype)> &job)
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

namespace {

// Other threads worth asking for count jobs.
qsizetype helpersFor(qsizetype count, int threads, qsizetype minJobsPerThread)
{
    const qsizetype perThread = std::max<qsizetype>(1, minJobsPerThread);
    return std::min<qsizetype>(std::max(1, threads), (count + perThread - 1) / perThread) - 1;
}

} // namespace

IcsWorkers::IcsWorkers(int threads) : m_threads(std::max(1, threads)) {}

IcsWorkers::~IcsWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
}

int IcsWorkers::defaultThreads()
{
    // Asking costs a read of a system file each time.
    static const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

int IcsWorkers::start(IcsJobQueue &queue, qsizetype helpers)
{
    if (helpers <= 0)
        return 0;
    std::unique_lock lock(m_mutex);
    // Threads are started as calls first need them.
    while (!m_refused && m_helpers.size() < size_t(helpers) && m_helpers.size() + 1 < size_t(m_threads)) {
        try {
            m_helpers.emplace_back([this, index = m_helpers.size()] { helperLoop(index); });
        } catch (const std::system_error &) {
            m_refused = true; // the others do its share
        }
    }
    m_asked = std::min(size_t(helpers), m_helpers.size());
    if (m_asked == 0)
        return 0;
    m_busy = m_asked;
    m_queue = &queue;
    ++m_round;
    lock.unlock();
    m_wake.notify_all();
    return int(m_asked);
}

void IcsWorkers::finish()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_busy == 0; });
    m_queue = nullptr;
}

void IcsWorkers::helperLoop(size_t index)
{
    std::unique_lock lock(m_mutex);
    quint64 seen = 0;
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping)
            return;
        seen = m_round;
        if (index >= m_asked)
            continue;
        IcsJobQueue *queue = m_queue;
        lock.unlock();
        queue->doAll();
        lock.lock();
        if (--m_busy == 0)
            m_idle.notify_all();
    }
}

int IcsWorkers::run(qsizetype count, const std::function<void(qsizetype)> &job, qsizetype minJobsPerThread)
{
    if (count <= 0)
        return 0;
    IcsJobQueue queue(count, job);
    const int helpers = start(queue, helpersFor(count, m_threads, minJobsPerThread));
    queue.doAll();
    if (helpers > 0)
        finish();
    return helpers + 1;
}

int IcsWorkers::runInOrder(qsizetype count, const std::function<void(qsizetype)> &job,
                           const std::function<void(qsizetype)> &take, qsizetype minJobsPerThread)
{
    if (count <= 0)
        return 0;
    IcsJobQueue queue(count, job);
    const int helpers = start(queue, helpersFor(count, m_threads, minJobsPerThread));
    for (qsizetype i = 0; i < count; ++i) {
        queue.awaitDone(i);
        take(i);
    }
    if (helpers > 0)
        finish();
    return helpers + 1;
}

void IcsWorkers::releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
