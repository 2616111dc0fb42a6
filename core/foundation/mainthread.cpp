#include "core/foundation/mainthread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

struct BlockingRequest
{
    enum class State { Waiting, Done, Skipped };
    std::function<void()> fn;
    State state = State::Waiting;
};

struct Shared
{
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::shared_ptr<BlockingRequest>> pending;
    std::atomic_bool shuttingDown{false};
};

Shared &shared()
{
    static Shared s;
    return s;
}

// One call, handed on when its event comes in its turn, then gone.
class LowPriorityCall : public QObject
{
public:
    explicit LowPriorityCall(std::function<void()> fn, QObject *parent) : QObject(parent), m_fn(std::move(fn)) {}

    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != type())
            return QObject::event(event);
        MainThread::later(std::move(m_fn));
        deleteLater();
        return true;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

bool MainThread::isCurrent()
{
    auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool MainThread::runBlocking(const std::function<void()> &fn)
{
    if (isShuttingDown())
        return false;
    if (isCurrent()) {
        fn();
        return true;
    }

    auto request = std::make_shared<BlockingRequest>();
    request->fn = fn;
    {
        // Asked again under the lock: a shutdown that began since the first
        // look has already released the pending requests and serves no more.
        std::lock_guard lock(shared().mutex);
        if (isShuttingDown())
            return false;
        shared().pending.push_back(request);
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &MainThread::processBlockingRequests,
                              Qt::QueuedConnection);

    std::unique_lock lock(shared().mutex);
    shared().finished.wait(lock, [&] { return request->state != BlockingRequest::State::Waiting; });
    return request->state == BlockingRequest::State::Done;
}

void MainThread::processBlockingRequests()
{
    for (;;) {
        std::shared_ptr<BlockingRequest> request;
        {
            std::lock_guard lock(shared().mutex);
            if (shared().pending.empty())
                return;
            request = shared().pending.front();
            shared().pending.pop_front();
        }
        const bool skip = isShuttingDown();
        if (!skip)
            request->fn();
        {
            std::lock_guard lock(shared().mutex);
            request->state = skip ? BlockingRequest::State::Skipped : BlockingRequest::State::Done;
        }
        shared().finished.notify_all();
    }
}

void MainThread::later(std::function<void()> fn, int ms)
{
    auto *app = QCoreApplication::instance();
    if (!app || isShuttingDown())
        return;
    auto guarded = [fn = std::move(fn)] {
        if (!isShuttingDown())
            fn();
    };
    if (isCurrent()) {
        QTimer::singleShot(ms, app, guarded);
        return;
    }
    QMetaObject::invokeMethod(
        app, [guarded, ms, app] { QTimer::singleShot(ms, app, guarded); }, Qt::QueuedConnection);
}

void MainThread::beginShutdown()
{
    shared().shuttingDown = true;
    {
        std::lock_guard lock(shared().mutex);
        for (auto &request : shared().pending)
            request->state = BlockingRequest::State::Skipped;
        shared().pending.clear();
    }
    shared().finished.notify_all();
}

bool MainThread::isShuttingDown()
{
    return shared().shuttingDown;
}

void MainThread::resetShutdownForTests()
{
    shared().shuttingDown = false;
}

void MainThread::afterPendingPaints(std::function<void()> fn)
{
    auto *app = QCoreApplication::instance();
    if (!app || isShuttingDown())
        return;
    Q_ASSERT(isCurrent());
    QCoreApplication::postEvent(new LowPriorityCall(std::move(fn), app), new QEvent(LowPriorityCall::type()),
                                Qt::LowEventPriority);
}
