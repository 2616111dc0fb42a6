#include "tests/support/killatstep.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic_bool g_armed{false};
std::atomic_bool g_countsFileChanges{false};
std::atomic_int g_killAt{0};
std::atomic_int g_steps{0};
std::mutex g_kindsMutex;
std::string g_kinds;

void countStep(bool fileChange)
{
    if (!g_armed || (fileChange && !g_countsFileChanges))
        return;
    {
        std::lock_guard lock(g_kindsMutex);
        g_kinds += fileChange ? 'n' : 'f';
    }
    if (++g_steps == g_killAt)
        std::raise(SIGKILL);
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace killatstep {

void arm(const char *killAtVariable, Steps steps)
{
    const char *value = std::getenv(killAtVariable);
    g_killAt = value ? std::atoi(value) : 0;
    g_countsFileChanges = steps == Steps::FileChanges;
    g_armed = true;
}

void disarm()
{
    g_armed = false;
}

void killIn(int steps)
{
    g_killAt = g_steps + steps;
    g_armed = true;
}

int steps()
{
    return g_steps.load();
}

std::string kinds()
{
    std::lock_guard lock(g_kindsMutex);
    return g_kinds;
}

} // namespace killatstep

extern "C" int fsync(int fd)
{
    countStep(false);
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    countStep(false);
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

extern "C" int link(const char *from, const char *to) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(const char *, const char *)>("link");
    return call(from, to);
}

extern "C" int unlink(const char *path) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(const char *)>("unlink");
    return call(path);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(int, const char *, int, const char *)>("renameat");
    return call(fromFolder, from, toFolder, to);
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

extern "C" int unlinkat(int folder, const char *path, int flags) noexcept
{
    countStep(true);
    static const auto call = real<int (*)(int, const char *, int)>("unlinkat");
    return call(folder, path, flags);
}
