#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class EventStore;

namespace testenv {

// Fixes QT_QPA_PLATFORM, TZ, LANG and PLOVIK_HOME (a fresh temporary folder)
// before any Qt object exists.
void prepareProcessEnvironment();

// The watchdog and the per-test reset of shared state.
void installListeners();

// A test of many slow steps (each a process started and looked at) tells the
// watchdog of each one it took: the watchdog's limit then holds for each
// step, not for the whole test, which a busy machine may stretch far beyond
// it while every step goes on.
void stepTaken();

// The temporary data folder of this process.
QString homeDir();

// How long a test waits for something that must come before it calls it a
// hang: long, as a busy machine may be slow to start a process or to schedule
// a thread; a wait that ends on its event costs nothing of it.
constexpr int kHangGuardMs = 60000;

// Runs turn until pred holds or timeoutMs passed (a hang guard); returns pred().
bool waitUntil(const std::function<bool()> &pred, const std::function<void()> &turn,
               int timeoutMs = kHangGuardMs);

// Runs the event loop until pred holds or timeoutMs passed; returns pred().
bool pumpUntil(const std::function<bool()> &pred, int timeoutMs = kHangGuardMs);

// Turns of the event loop, without sleeping or reading a clock: runs what is
// already posted to this thread and what that posts in turn (a queued call
// that queues another). Work of other threads or processes is waited for on
// what it does, with pumpUntil.
void pumpTurns(int turns = 20);

// Has the store look for changes of other programs and waits, serving the
// event loop, until the refresh is over (its sourcesRefreshed()); false on
// a hang.
bool refreshSources(EventStore &store, int timeoutMs = kHangGuardMs);

// Runs work on a thread of its own while the main thread serves the requests
// that wait for it (MainThread::runBlocking); returns once work has returned.
void runOnWorker(const std::function<void()> &work);

// Sets TZ for the scope of the object (and back).
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_previous;
};

// Sets (or, with a null value, unsets) environment variables for the scope
// of the object, and puts each back as it was.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(std::initializer_list<std::pair<const char *, const char *>> values);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    struct Previous
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Previous> m_previous;
};

// The region of a device: LC_ALL as given, the other locale variables and
// the language list unset.
class ScopedRegion : public ScopedEnvironment
{
public:
    explicit ScopedRegion(const char *locale)
        : ScopedEnvironment({{"LC_ALL", locale}, {"LC_TIME", nullptr}, {"LANGUAGE", nullptr}})
    {
    }
};

} // namespace testenv
