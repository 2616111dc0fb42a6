#include "shell/timer/startupcheck.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/timer/laststartday.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/overlays/toastpresenter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartupCheck, "plovik.app", QtInfoMsg)

namespace {

const QString kStartupCheck = QStringLiteral("STARTUPCHECK");
// The calendar named in the setting is no longer among the calendar folders.
const QString kDefaultCalendarGoneToast = QStringLiteral(
    "予定追加時のデフォルトカレンダーが見つかりません（カレンダーのフォルダが変わりました）。再設定してください");
const QString kAfterReadCalendarGoneToast = QStringLiteral(
    "「あとで読む」のデフォルトカレンダーが見つかりません（カレンダーのフォルダが変わりました）。再設定してください");

} // namespace

StartupCheck::StartupCheck(DayListsAtOnce &lists, MainTimer &timer, ToastPresenter &toasts, TickScheduler &scheduler,
                           std::shared_ptr<std::atomic_bool> backFetch)
    : m_lists(lists), m_timer(timer), m_toasts(toasts), m_scheduler(scheduler), m_backFetch(std::move(backFetch))
{
}

StartupCheck::~StartupCheck() = default;

void StartupCheck::forgetCalendarSettingIfGone(const QString &key, const QString &japaneseToast)
{
    const auto settings = UserDefManager::sharedManager();
    const QString identifier = settings->stringForKey(key);
    if (identifier.isEmpty())
        return;
    const auto manager = EventManager::sharedManager();
    if (!manager->calendarAtCalendarIdentifier(identifier).isNull())
        return;
    // A store read only in part, or listing no calendar at all, says nothing
    // of this one: a folder unreadable for a moment must not lose the setting.
    const auto store = manager->eventStore();
    if (!store || !store->didReadEverySource() || manager->calendars().isEmpty()) {
        qCInfo(lcStartupCheck).noquote() << "calendar of" << key << "not found; kept while the store is not fully read";
        return;
    }
    if (CommonLangTools::isJa())
        m_toasts.toastFrom2ndThreadMsg(japaneseToast);
    settings->removeObjectForKey(key);
}

void StartupCheck::startupCheckProc()
{
    const auto settings = UserDefManager::sharedManager();
    forgetCalendarSettingIfGone(SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR, kDefaultCalendarGoneToast);
    forgetCalendarSettingIfGone(SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR, kAfterReadCalendarGoneToast);

    const bool backFetch = m_backFetch->load();
    if (settings->boolForKey(kStartupCheck)) {
        // The last run ended inside the checks: skip them once and say so.
        m_startupErrorTick = m_scheduler.singleShot(kStartupErrorToastMs, [&toasts = m_toasts] {
            toasts.toastFrom2ndThreadMsg(L(QStringLiteral("STARTUPERROR0")));
        });
        settings->setBool(false, kStartupCheck);
        LastStartDay::setLastStart();
    } else {
        if (!backFetch) {
            settings->setBool(true, kStartupCheck);
            // The guard is only worth something once it is on disk.
            settings->sync();
        }
        m_lists.searchAllNextSchedule();
        m_lists.resetMaseterScDate();
        m_timer.checkDateChange();
        EventManager::sharedManager()->cleanCheck();
        if (!backFetch)
            settings->setBool(false, kStartupCheck);
    }
    if (!backFetch)
        settings->setBool(false, SettingsKeys::NEED_STARTUPCHECK);
}
