#pragma once

// The reminders as resigning active leaves them: older notifications gone,
// then the midnight badge, the band reminders and the per-event reminders of
// the next 24 hours made anew.
class NotificationRebuild
{
public:
    // The rebuild of resigning active: cancelAllNotif, then resetAllNotifications.
    static void rebuildAsOnResignActive();
    // The badge and band reminders, then the per-event reminders.
    static void resetAllNotifications();
    // Every pending request made anew, as resigning does, while delivered
    // notifications stay where the user sees them.
    static void rebuildKeepingDelivered();
};
