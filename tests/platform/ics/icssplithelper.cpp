// A "Save for future events" that cuts a daily series in two, alone in a
// process of its own, on the calendar folders under ROOT:
//   icssplithelper ROOT   retitles the series "Daily" from 10 March 2026 on
//                         ("Later"), ends 0 and prints "steps N", the
//                         number of the commit's steps on disk
// A step is a flush (fsync, fdatasync), a rename, a link or a removal of a
// file. With PLOVIK_KILL_AT_STEP=N in its environment the process kills
// itself (SIGKILL) at the commit's N-th step, before taking it. The C
// library's own functions are called through; the process's definitions
// come first for every library of the process.

#include "platform/ics/icsfolderstore.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace {

std::atomic_bool g_armed{false};
std::atomic_int g_steps{0};

void countStep()
{
    static const int killAt = [] {
        const char *value = std::getenv("PLOVIK_KILL_AT_STEP");
        return value ? std::atoi(value) : 0;
    }();
    if (g_armed && ++g_steps == killAt)
        std::raise(SIGKILL);
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    countStep();
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    countStep();
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    countStep();
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

extern "C" int link(const char *from, const char *to) noexcept
{
    countStep();
    static const auto call = real<int (*)(const char *, const char *)>("link");
    return call(from, to);
}

extern "C" int unlink(const char *path) noexcept
{
    countStep();
    static const auto call = real<int (*)(const char *)>("unlink");
    return call(path);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 64;
    IcsFolderStore::Options options;
    options.createMissing = false;
    IcsFolderStore store(QStringList{QString::fromLocal8Bit(argv[1])}, options);
    const QDate day(2026, 3, 10);
    CalendarEvent daily;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt))) {
        if (event.title() == QLatin1String("Daily"))
            daily = event;
    }
    if (daily.isNull())
        return 65;
    daily.setTitle(QStringLiteral("Later"));
    g_armed = true;
    StoreError error;
    if (!store.saveEvent(daily, EventSpan::FutureEvents, true, &error)) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    g_armed = false;
    std::printf("steps %d\n", g_steps.load());
    return 0;
}
