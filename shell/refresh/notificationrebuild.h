#pragma once

// The reminders as resigning active leaves them: older notifications gone,
// then the midnight badge, the band reminders and the per-event reminders of
// the next 24 hours made anew. Each at once, on the main thread
// (ReminderRebuilds asks the store for the per-event ones off it).
class NotificationRebuild
{
public:
    enum class Kind {
        // Every notification goes first, the delivered ones too.
        AsOnResignActive,
        // Delivered notifications stay where the user sees them.
        KeepingDelivered,
    };

    // The badge and band requests of a rebuild of that kind, then its
    // per-event reminders; until when those stand (EventReminders::post()).
    static QDateTime rebuild(Kind kind);
    // The first part alone: every request but the per-event ones.
    static void remakeAllButPerEvent(Kind kind);

    // The rebuild of resigning active: cancelAllNotif, then resetAllNotifications.
    static void rebuildAsOnResignActive() { rebuild(Kind::AsOnResignActive); }
    // Every pending request made anew, as resigning does, while delivered
    // notifications stay where the user sees them.
    static void rebuildKeepingDelivered() { rebuild(Kind::KeepingDelivered); }
};
