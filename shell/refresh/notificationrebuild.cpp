#include "shell/refresh/notificationrebuild.h"

#include "core/calendar/eventmanager.h"
#include "core/reminders/localnotifmanager.h"

void NotificationRebuild::rebuildAsOnResignActive()
{
    LocalNotifManager::sharedManager()->cancelAllNotif();
    resetAllNotifications();
}

void NotificationRebuild::resetAllNotifications()
{
    LocalNotifManager::sharedManager()->resetNotification();
    EventManager::sharedManager()->standBy24hLocalNotifications();
}

void NotificationRebuild::rebuildKeepingDelivered()
{
    LocalNotifManager::sharedManager()->renewPendingNotifications();
    EventManager::sharedManager()->standBy24hLocalNotifications();
}
