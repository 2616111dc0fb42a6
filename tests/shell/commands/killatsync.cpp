// Flushes to disk of the process counted, and the process killed at the one
// that PLOVIK_KILL_AT_SYNC names: every write that must survive a kill is
// flushed before it counts (a file renamed into place, a journal line), so
// a kill before the N-th flush cuts the work between two such writes. The
// C library's own functions are called through; the process's definitions
// come first for every library of the process.

#include <atomic>
#include <csignal>
#include <cstdlib>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic_int g_syncs{0};

void countSync()
{
    static const int killAt = [] {
        const char *value = std::getenv("PLOVIK_KILL_AT_SYNC");
        return value ? std::atoi(value) : 0;
    }();
    if (++g_syncs == killAt)
        std::raise(SIGKILL);
}

template<typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

int todayHelperSyncs()
{
    return g_syncs.load();
}

extern "C" int fsync(int fd)
{
    countSync();
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    countSync();
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}
