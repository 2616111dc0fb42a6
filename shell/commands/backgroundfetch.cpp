#include "shell/commands/backgroundfetch.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBackgroundFetch, "plovik.commands.fetch")

BackgroundFetch::BackgroundFetch(BackgroundFetchHost &host, std::shared_ptr<TickScheduler> scheduler)
    : m_host(host), m_scheduler(std::move(scheduler))
{
}

BackgroundFetch::~BackgroundFetch() = default;

void BackgroundFetch::applicationDidEnterBackground()
{
    m_timer.reset();
    if (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_BACKGROUNDFETCH_ON) == 0)
        return;
    m_timer = m_scheduler->repeating(kIntervalMs, [this] { performFetch(); });
}

void BackgroundFetch::applicationWillEnterForeground()
{
    m_timer.reset();
}

void BackgroundFetch::performFetch(Completion completion)
{
    const auto done = [&completion](Result result) {
        if (completion)
            completion(result);
    };
    if (m_fetching) {
        done(Result::NoData);
        return;
    }
    m_host.setIsBackFetch(true);
    const auto settings = UserDefManager::sharedManager();
    const qint64 count = settings->integerForKey(SettingsKeys::USERDEF_BACKGROUNDFETCH_CNT);
    const qint64 interval = settings->integerForKey(SettingsKeys::USERDEF_BACKGROUNDFETCH_INTERVAL);
    if (count + 1 < 3 * interval) {
        settings->setInteger(count + 1, SettingsKeys::USERDEF_BACKGROUNDFETCH_CNT);
        settings->sync();
        done(Result::NoData);
        m_host.setIsBackFetch(false);
        return;
    }
    settings->setInteger(0, SettingsKeys::USERDEF_BACKGROUNDFETCH_CNT);
    // From here the flag stays until the application becomes active.
    if (!settings->isTekiseiIcloud()) {
        done(Result::NoData);
        return;
    }
    m_fetching = true;
    (void)EventManager::sharedManager()->loadCheck();
    m_host.startupCheckProc();
    m_host.refreshOrder(0);
    waitForToday(0, std::move(completion));
}

void BackgroundFetch::waitForToday(qint64 waitedMs, Completion completion)
{
    if (!m_host.isRefreshOrderPending(0)) {
        finishWork(std::move(completion));
        return;
    }
    if (waitedMs >= kLoadTimeoutMs) {
        qCWarning(lcBackgroundFetch) << "today's load did not finish within" << kLoadTimeoutMs << "ms";
        finishWork(std::move(completion));
        return;
    }
    m_poll = m_scheduler->singleShot(kPollMs, [this, waitedMs, completion = std::move(completion)]() mutable {
        waitForToday(waitedMs + kPollMs, std::move(completion));
    });
}

void BackgroundFetch::finishWork(Completion completion)
{
    (void)EventManager::sharedManager()->autoSaveCheck();
    m_host.setAllReloadFlg();
    UserDefManager::sharedManager()->sync();
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    m_fetching = false;
    if (completion)
        completion(Result::NewData);
}
