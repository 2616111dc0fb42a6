#pragma once

#include <QtGlobal>

#include <functional>

// Runs independent jobs on a few threads at once, for reading calendar files:
// a call starts its threads, the calling thread works along, and it returns
// when every job is done. Jobs are handed out one at a time in order, so a
// slow file holds up only the thread that reads it.
class IcsWorkers
{
public:
    // One thread per core.
    static int defaultThreads();
    // Runs job(0) ... job(count - 1), on at most `threads` threads and on
    // at most one thread per minJobsPerThread jobs (starting a thread costs
    // more than a few small jobs). A thread that cannot be started leaves its
    // share to the others. Returns how many threads ran jobs.
    static int run(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                   qsizetype minJobsPerThread = 1);
    // As run(), and take(0) ... take(count - 1) on the calling thread in
    // that order, each as soon as its job is done (the calling thread does
    // jobs too while it waits): results are taken in as they come, yet in
    // order.
    static int runInOrder(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                          const std::function<void(qsizetype)> &take, qsizetype minJobsPerThread = 1);
    // What the threads freed stays in memory pools of their own (one per
    // thread, in the C library's allocator); hands its pages back.
    static void releaseFreedMemory();
};
