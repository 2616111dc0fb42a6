#include "core/settings/dataerrorexit.h"

#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/keyvaluestore.h"

#include <QDebug>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

struct Hooks
{
    std::mutex mutex;
    std::function<void(int)> terminator;
    int alertWaitMs = DataErrorExit::kAlertWaitMs;
    std::atomic_bool ending{false};
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace

void DataErrorExit::setProcessTerminator(std::function<void(int)> terminator, int alertWaitMs)
{
    std::lock_guard lock(hooks().mutex);
    hooks().terminator = std::move(terminator);
    hooks().alertWaitMs = alertWaitMs;
    hooks().ending = false;
}

void DataErrorExit::endAfterAlert(int code, const QString &description)
{
    if (hooks().ending.exchange(true))
        return;
    const QString when = Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"));
    const QString title = QStringLiteral("DATA ERROR");
    const QString message = QStringLiteral("データアクセスエラー。アプリを終了し再起動してください。 \n[%1] code[%2]")
                                .arg(when)
                                .arg(code);
    // Also in the log: without a window nobody sees the alert.
    qCritical().noquote() << "settings mirror error" << code << ":" << description << "--" << title << message;

    std::function<void(int)> terminator;
    int alertWaitMs = 0;
    {
        std::lock_guard lock(hooks().mutex);
        terminator = hooks().terminator;
        alertWaitMs = hooks().alertWaitMs;
    }
    // Ends once, by the answer or by the deadline, whichever comes first;
    // never from inside the alert call itself.
    const auto ended = std::make_shared<std::atomic_bool>(false);
    const auto end = [terminator, ended] {
        if (ended->exchange(true))
            return;
        if (terminator)
            terminator(1);
        else
            endProcess(1);
    };
    const bool shown = CoreShell::current()->showAlertUntilAnswered(title, message, QStringLiteral("OK"),
                                                                    [end] { MainThread::later(end); });
    // Whatever is still in memory is written before the process ends.
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SAVE_BEFORE_EXIT);
    m_defaults.synchronize();
    if (shown)
        Clock::runAfter(alertWaitMs, end);
    else
        end();
}
