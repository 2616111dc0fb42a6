#pragma once

#include "core/foundation/notificationcenter.h"

#include <QString>

// The NotificationCenter posts that core makes for the layers above and for
// itself, each named by its own text, with the keys of their details.
namespace PostNames {

// A one-line message for the toast; details: toastMessage and, optionally,
// toastPosition (0 top, the default; 1 middle; 2 bottom of the topmost screen).
inline const QString NOTIFICATION_TOAST_CALL = QStringLiteral("NOTIFICATION_TOAST_CALL");
inline const QString toastMessage = QStringLiteral("mes");
inline const QString toastPosition = QStringLiteral("position");

// Ticks, stars or events changed: the watch gets the new state.
inline const QString NOTIFICATION_SEND_WATCH = QStringLiteral("NOTIFICATION_SEND_WATCH");
// The wrapper was rebuilt: the lists go back to today.
inline const QString NOTIFICATION_FORCE_GO_TODAY = QStringLiteral("NOTIFICATION_FORCE_GO_TODAY");
// The process is about to end after a data error: save what is in memory.
inline const QString NOTIFICATION_SAVE_BEFORE_EXIT = QStringLiteral("NOTIFICATION_SAVE_BEFORE_EXIT");
// Another device changed the cloud store; details: changedKeys.
inline const QString NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY =
    QStringLiteral("NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY");
inline const QString changedKeys = QStringLiteral("changedKeys");
// Posted by the application on entering the background (open sub-screens
// close) and on coming back to the foreground.
inline const QString NOTIFICATION_ENTER_BACK_GROUND = QStringLiteral("NOTIFICATION_ENTER_BACK_GROUND");
inline const QString NOTIFICATION_WILL_ENTER_FOREGROUND = QStringLiteral("NOTIFICATION_WILL_ENTER_FOREGROUND");
// The calendar store changed (its own commit or another program's files).
inline const QString EventStoreChangedNotification = QStringLiteral("EventStoreChangedNotification");
// The contact picker's result: an entry was chosen (details: the texts
// "title", "place" and "url", named by UtilSelContact), or it was cancelled.
inline const QString Notif_SelContact_Done = QStringLiteral("Notif_SelContact_Done");
inline const QString Notif_SelContact_Cancel = QStringLiteral("Notif_SelContact_Cancel");

// Posts a toast with message, on the calling thread.
inline void postToast(const QString &message)
{
    NotificationCenter::defaultCenter().post(NOTIFICATION_TOAST_CALL, {{toastMessage, message}});
}

// The same at a place of the topmost screen: 0 top, 1 middle, 2 bottom.
inline void postToast(const QString &message, int position)
{
    NotificationCenter::defaultCenter().post(NOTIFICATION_TOAST_CALL,
                                             {{toastMessage, message}, {toastPosition, position}});
}

} // namespace PostNames
