#include "tests/support/testenvironment.h"

#include "core/foundation/mainthread.h"
#include "core/store/eventstore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

namespace testenv {

namespace {

QTemporaryDir *temporaryHome()
{
    static QTemporaryDir *dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/plovik-test-XXXXXX"));
    return dir;
}

// Fails the process when one test, or one step of a test that tells its
// steps (stepTaken()), runs longer than its limit, so a hang shows as a
// failure with the test's name instead of a CTest timeout (120 s, the start
// of the process included). A hang guard, not a measure: a test that takes
// 20 s on a quiet machine can take three times that on a busy one, and a wait
// of kHangGuardMs inside a test ends first with its own message. The
// watching thread shares its state with the listener: gtest deletes the
// listener at exit while the detached thread still runs.
class Watchdog : public ::testing::EmptyTestEventListener
{
public:
    Watchdog()
        : m_state(std::make_shared<State>())
    {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("PLOVIK_TEST_TIMEOUT", &ok);
        m_state->limitSeconds = ok && seconds > 0 ? seconds : kDefaultLimitSeconds;
        std::thread([state = m_state] { watch(*state); }).detach();
        std::lock_guard lock(installedMutex());
        installed() = m_state;
    }

    // The running test went on by a step: the limit counts from now.
    static void stepTaken()
    {
        std::shared_ptr<State> state;
        {
            std::lock_guard lock(installedMutex());
            state = installed().lock();
        }
        if (!state)
            return;
        std::lock_guard lock(state->mutex);
        state->started = std::chrono::steady_clock::now();
    }

    void OnTestStart(const ::testing::TestInfo &info) override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->current = std::string(info.test_suite_name()) + "." + info.name();
        m_state->started = std::chrono::steady_clock::now();
        m_state->running = true;
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->running = false;
    }

private:
    static constexpr int kDefaultLimitSeconds = 100;

    struct State
    {
        std::mutex mutex;
        std::string current;
        std::chrono::steady_clock::time_point started;
        bool running = false;
        int limitSeconds = kDefaultLimitSeconds;
    };

    static void watch(State &state)
    {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard lock(state.mutex);
            if (state.running &&
                std::chrono::steady_clock::now() - state.started > std::chrono::seconds(state.limitSeconds)) {
                std::fprintf(stderr, "\n[  FAILED  ] %s hung for more than %d s (watchdog)\n",
                             state.current.c_str(), state.limitSeconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    static std::mutex &installedMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::weak_ptr<State> &installed()
    {
        static std::weak_ptr<State> state;
        return state;
    }

    std::shared_ptr<State> m_state;
};

// A shutdown one test began ends before the next. The stand-ins and shared
// instances are the fixture's business (tests/support/environmentfixture.h).
class StateReset : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { MainThread::resetShutdownForTests(); }
};

} // namespace

void prepareProcessEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    qunsetenv("LANGUAGE");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    if (!temporaryHome()->isValid()) {
        std::fprintf(stderr, "cannot create a temporary data folder\n");
        std::exit(2);
    }
    qputenv("PLOVIK_HOME", temporaryHome()->path().toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS_OVERRIDE");
}

void installListeners()
{
    auto &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new Watchdog);
    listeners.Append(new StateReset);
}

void stepTaken()
{
    Watchdog::stepTaken();
}

QString homeDir()
{
    return temporaryHome()->path();
}

bool waitUntil(const std::function<bool()> &pred, const std::function<void()> &turn, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        turn();
        QThread::msleep(1);
    }
    return true;
}

bool pumpUntil(const std::function<bool()> &pred, int timeoutMs)
{
    return waitUntil(pred, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }, timeoutMs);
}

bool refreshSources(EventStore &store, int timeoutMs)
{
    bool refreshed = false;
    const QMetaObject::Connection connection =
        QObject::connect(&store, &EventStore::sourcesRefreshed, [&refreshed] { refreshed = true; });
    store.refreshSourcesIfNecessary();
    const bool done = pumpUntil([&refreshed] { return refreshed; }, timeoutMs);
    QObject::disconnect(connection);
    return done;
}

void pumpTurns(int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// At least ms turns of the event loop as well: a busy machine that gives the
// process little time still gets through the same chain of events (a
// connection taken, then its bytes read, then the answer...).
void runOnWorker(const std::function<void()> &work)
{
    std::atomic_bool done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        MainThread::processBlockingRequests();
        QThread::msleep(1);
    }
    worker.join();
}

ScopedTimeZone::ScopedTimeZone(const char *zone) : m_previous(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    qputenv("TZ", m_previous);
    tzset();
}

ScopedEnvironment::ScopedEnvironment(std::initializer_list<std::pair<const char *, const char *>> values)
{
    for (const auto &[name, value] : values) {
        m_previous.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

} // namespace testenv
