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
    // share to the others.
    static void run(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                    qsizetype minJobsPerThread = 1);
};
