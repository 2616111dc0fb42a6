#include "shell/refresh/notificationrebuild.h"

#include "core/calendar/eventmanager.h"
#include "core/reminders/localnotifmanager.h"

QDateTime NotificationRebuild::rebuild(Kind kind)
{
    remakeAllButPerEvent(kind);
    return EventManager::sharedManager()->standBy24hLocalNotifications();
}

void NotificationRebuild::remakeAllButPerEvent(Kind kind)
{
    const auto manager = LocalNotifManager::sharedManager();
    if (kind == Kind::AsOnResignActive) {
        // cancelAllNotif, then resetAllNotifications' first step.
        manager->cancelAllNotif();
        manager->resetNotification();
    } else {
        manager->renewPendingNotifications();
    }
}
