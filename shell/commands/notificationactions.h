#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The two actions of a per-event reminder: "Complete" records the tick in
// the app-group store, where the next activation takes it over (with the
// check-to-action rewrite dated at the moment of the action); "1hour" moves
// the occurrence at once. The reminder's request identifier names the
// occurrence (InterlactiveNotificationManager::eventKeyFromRequestIdentifier);
// one that names no well-formed event key is ignored. The notification
// centre closes a notification once it was acted on, so it takes one action
// only. Main thread.
class NotificationActions
{
public:
    // Runs after a "Complete" was recorded (the application applies it at
    // once while it is active).
    void setOnCheckRecorded(std::function<void()> recorded) { m_onCheckRecorded = std::move(recorded); }

    // A response of the notification centre; any other action (the
    // notification itself clicked) does nothing here.
    void didReceiveNotificationResponse(const QString &requestIdentifier, const QString &actionIdentifier);

    // Records the tick of the occurrence for the next activation.
    void doCheckEventKey(const QString &eventKey);
    // Moves the occurrence: a timed event by an hour (from now, or from its
    // start when the postpone base says so), an all-day event by one
    // calendar day. Its pending reminders go first; its star and tick
    // follow it (and come back when the commit fails); its reminder is
    // posted anew for the new time. With from, only while the occurrence
    // starts there (a move taken from the queue is made once). False when
    // nothing moved.
    bool doMoveEventKey(const QString &eventKey, const QDateTime &from = QDateTime());

private:
    std::function<void()> m_onCheckRecorded;
};
