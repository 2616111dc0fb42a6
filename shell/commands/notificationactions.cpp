#include "shell/commands/notificationactions.h"

#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/foundation/outsidetext.h"
#include "core/moves/eventutil.h"
#include "core/reminders/eventreminders.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotificationActions, "plovik.commands.reminders")

namespace {

// One key of a dictionary in the app-group store set, in one step that no
// other process can interleave with.
void insertInto(const QString &storeKey, const QString &key, const QVariant &value)
{
    GudManager::sharedManager()->modify(storeKey, [&](const QVariant &current) {
        QVariantMap map = current.toMap();
        map.insert(key, value);
        return QVariant(map);
    });
}

} // namespace

void NotificationActions::didReceiveNotificationResponse(const QString &requestIdentifier,
                                                         const QString &actionIdentifier)
{
    const QString key = InterlactiveNotificationManager::eventKeyFromRequestIdentifier(requestIdentifier);
    if (actionIdentifier == InterlactiveNotificationManager::kActionCheck)
        doCheckEventKey(key);
    else if (actionIdentifier == InterlactiveNotificationManager::kActionOneHour)
        doMoveEventKey(key);
}

void NotificationActions::doCheckEventKey(const QString &eventKey)
{
    if (!KeyUtil::isEventKey(eventKey)) {
        qCWarning(lcNotificationActions).noquote() << "not an event key:" << OutsideText::forLog(eventKey, 80);
        return;
    }
    const QDateTime now = Clock::now();
    // The widget's copy shows the tick at once; the tables take it over at
    // the next activation.
    insertInto(SettingsKeys::GUD_CHECKS, eventKey, QStringLiteral("*"));
    GudManager::sharedManager()->setString(CommonDateFormTools::formatStringFromDateTimeFull(now),
                                           SettingsKeys::formatStringFromDateTimeFull);
    insertInto(SettingsKeys::GUD_RET_CHECKS, eventKey, now);
    // Done: its other reminders (one per alarm) must not remind of it.
    EventReminders::cancelNotificationEventKey(eventKey);
    if (m_onCheckRecorded)
        m_onCheckRecorded();
}

bool NotificationActions::doMoveEventKey(const QString &eventKey, const QDateTime &from)
{
    if (!KeyUtil::isEventKey(eventKey)) {
        qCWarning(lcNotificationActions).noquote() << "not an event key:" << OutsideText::forLog(eventKey, 80);
        return false;
    }
    const auto manager = EventManager::sharedManager();
    CalendarEvent event = manager->eventWithEventkey(eventKey);
    if (event.isNull()) {
        qCInfo(lcNotificationActions).noquote() << "no event for" << OutsideText::forLog(eventKey, 80);
        return false;
    }
    if (from.isValid() && event.startDate() != from) {
        qCInfo(lcNotificationActions).noquote() << "moved already:" << OutsideText::forLog(eventKey, 80);
        return false;
    }
    // The reminders of the old start must not fire after the move.
    manager->cancelNotificationEvent(event);
    EventUtil util;
    const bool saved = event.isAllDay() ? util.moveEvent(event, event.startDate().addDays(1))
                                        : util.moveMinuteEvent(event, 60);
    if (!saved || !util.commitMove(event))
        return false;
    manager->setPostNotifWithEvent(event);
    return true;
}
