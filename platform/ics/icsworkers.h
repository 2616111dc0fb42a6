#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class IcsJobQueue;

// A few threads that run independent jobs at once, for reading calendar
// files: a call hands its jobs to the threads, the calling thread works
// along, and the call returns when every job is done. Jobs are handed out one
// at a time in order, so a slow file holds up only the thread that reads it.
// The threads start as calls first need them and wait for work between
// calls, until the object goes. One call at a time.
class IcsWorkers
{
public:
    // threads counts the calling thread too.
    explicit IcsWorkers(int threads);
    ~IcsWorkers();
    IcsWorkers(const IcsWorkers &) = delete;
    IcsWorkers &operator=(const IcsWorkers &) = delete;

    // One thread per core.
    static int defaultThreads();

    // Runs job(0) ... job(count - 1), on at most one thread per
    // minJobsPerThread jobs (handing out a few small jobs costs more than
    // doing them). Returns how many threads ran jobs.
    int run(qsizetype count, const std::function<void(qsizetype)> &job, qsizetype minJobsPerThread = 1);
    // As run(), and take(0) ... take(count - 1) on the calling thread in
    // that order, each as soon as its job is done (the calling thread does
    // jobs too while it waits): results are taken in as they come, yet in
    // order.
    int runInOrder(qsizetype count, const std::function<void(qsizetype)> &job,
                   const std::function<void(qsizetype)> &take, qsizetype minJobsPerThread = 1);

    // What the threads freed stays in memory pools of their own (one per
    // thread, in the C library's allocator); hands its pages back.
    static void releaseFreedMemory();

private:
    // Hands the queue to `helpers` threads; returns how many took it.
    int start(IcsJobQueue &queue, qsizetype helpers);
    void finish();
    void helperLoop(size_t index);

    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::thread> m_helpers;
    bool m_refused = false; // the system would not start another thread
    bool m_stopping = false;
    quint64 m_round = 0;
    size_t m_asked = 0; // helpers taking part in this round
    size_t m_busy = 0;
    IcsJobQueue *m_queue = nullptr;
};
