#include "core/reminders/localnotifmanager.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"

#include <algorithm>
#include <limits>

namespace {

struct Band
{
    const QString &switchKey;
    int band; // its time code is SettingsKeys::zurasiTimezone(band)
    const char *wordKey;
};

const Band bands[] = {
    {SettingsKeys::USERDEF_SETTINGS_ALARM3_MORNING, 1, "morning"},
    {SettingsKeys::USERDEF_SETTINGS_ALARM3_AFTERNOON, 2, "afternoon"},
    {SettingsKeys::USERDEF_SETTINGS_ALARM3_EVENING, 3, "evening"},
    {SettingsKeys::USERDEF_SETTINGS_ALARM3_NIGHT, 4, "night"},
};

} // namespace

std::shared_ptr<LocalNotifManager> LocalNotifManager::sharedManager()
{
    static const std::shared_ptr<LocalNotifManager> instance(new LocalNotifManager);
    return instance;
}

void LocalNotifManager::cancelAllNotif()
{
    auto center = UserNotificationCenter::currentNotificationCenter();
    if (center->scheduledLocalNotificationCount() > 0)
        center->cancelAllLocalNotifications();
}

void LocalNotifManager::resetNotification()
{
    UserNotificationCenter::currentNotificationCenter()->removeAllDeliveredNotifications();
    renewPendingNotifications();
}

QStringList LocalNotifManager::bandSettingKeys()
{
    QStringList keys;
    for (const Band &band : bands)
        keys << band.switchKey << SettingsKeys::zurasiTimezone(band.band);
    return keys;
}

void LocalNotifManager::renewPendingNotifications()
{
    const DateUtil dateUtil;
    const QDateTime midnight = dateUtil.dateByAddingDay(dateUtil.getDateNoTimeFromDate(Clock::now()), 1);

    auto center = UserNotificationCenter::currentNotificationCenter();
    center->removeAllPendingNotificationRequests();

    NotificationRequest badge;
    badge.identifier = kZeroEventIdentifier;
    badge.content.badge = int(std::clamp<qint64>(m_tomBudgeNumber.load(), 0, std::numeric_limits<int>::max()));
    badge.fireDate = midnight;
    center->addNotificationRequest(badge);

    const bool ja = CommonLangTools::isJa();
    auto settings = UserDefManager::sharedManager();
    for (const Band &band : bands) {
        if (!settings->boolForKey(band.switchKey))
            continue;
        const int minutes = UtilZurasiStrChange::timezoneValue(
            int(settings->integerForKey(SettingsKeys::zurasiTimezone(band.band))));
        const int hour = minutes / 60;
        const int minute = minutes - hour * 60;
        const QString word = L(QString::fromLatin1(band.wordKey));
        const QString body = ja ? QStringLiteral("%1の予定確認").arg(word) : word;
        set3TimesAlarmBody(body, dateWithHour(hour, minute));
    }
}

void LocalNotifManager::set3TimesAlarmBody(const QString &body, const QDateTime &date)
{
    NotificationRequest request;
    request.identifier = kBandIdentifierPrefix + QString::number(DateUtil().getHourAtDate(date));
    request.content.body = body;
    request.content.sound = kBandSound;
    request.fireDate = date;
    UserNotificationCenter::currentNotificationCenter()->addNotificationRequest(request);
}

QDateTime LocalNotifManager::dateWithHour(int hour, int minute) const
{
    return DateUtil().dateWithHourMin(hour, minute);
}
