#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

int IcsWorkers::defaultThreads()
{
    // Asking costs a read of a system file each time.
    static const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

void IcsWorkers::run(qsizetype count, int threads, const std::function<void(qsizetype)> &job,
                     qsizetype minJobsPerThread)
{
    if (count <= 0)
        return;
    const qsizetype wanted =
        std::min<qsizetype>(std::max(1, threads), (count + std::max<qsizetype>(1, minJobsPerThread) - 1)
                                                      / std::max<qsizetype>(1, minJobsPerThread));
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(wanted - 1));
    for (qsizetype i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}
