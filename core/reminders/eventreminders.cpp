#include "core/reminders/eventreminders.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/reminders/eventreminderhost.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// Off by default: its lines name events.
Q_LOGGING_CATEGORY(lcEventReminders, "plovik.reminders.events", QtWarningMsg)

namespace {

enum NotificationMode { ModeNone = 0, ModeStartWithAlarms = 1, ModeStartAlways = 2, ModeEachAlarm = 3 };

qint64 notificationMode()
{
    return UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
}

QDateTime alarmDate(const EventAlarm &alarm, const QDateTime &start)
{
    if (alarm.isAbsolute())
        return alarm.absoluteDate();
    // Whole minutes, truncated toward zero; negative offsets lie before the start.
    const double minutes = std::trunc(alarm.relativeOffset() / 60.0);
    return DateUtil().dateByAddingMinute(start, int(std::clamp(minutes, -1.0e6, 1.0e6)));
}

// "Complete" on a reminder leaves the tick in the app-group store until the
// next activation; a rebuild before that must not remind of the event again.
bool completedFromReminder(const CalendarEvent &event)
{
    const auto waiting = GudManager::sharedManager()->dictionaryForKey(SettingsKeys::GUD_RET_CHECKS);
    return waiting && waiting->contains(InterlactiveNotificationManager::eventKeyWithEvent(event));
}

} // namespace

EventReminders::EventReminders(EventReminderHost &host) : m_host(host) {}

bool EventReminders::setPostNotifWithEvent(const CalendarEvent &event)
{
    if (event.isNull() || m_host.getCheckWithEvent(event, event.startDate()) || completedFromReminder(event))
        return false;
    auto poster = InterlactiveNotificationManager::sharedInstance();
    const qint64 mode = notificationMode();
    qCDebug(lcEventReminders) << "reminder for" << event.title() << event.startDate() << "mode" << mode;

    if ((mode == ModeStartWithAlarms || mode == ModeEachAlarm) && event.hasAlarms()) {
        if (mode == ModeStartWithAlarms)
            return poster->postEnkiNotificationWithEvent(event, event.startDate());
        // Earlier reminders of this occurrence may have had more alarms.
        cancelNotificationEvent(event);
        bool posted = false;
        int index = 0;
        for (const EventAlarm &alarm : event.alarms())
            posted = poster->postEnkiNotificationWithEvent(event, alarmDate(alarm, event.startDate()), index++)
                     || posted;
        return posted;
    }
    if (mode == ModeStartAlways)
        return poster->postEnkiNotificationWithEvent(event, event.startDate());
    return false;
}

QDateTime EventReminders::standBy24hLocalNotifications()
{
    const std::optional<ComingDay> question = comingDay();
    return question ? post(ask(*question), question->now) : QDateTime();
}

std::optional<EventReminders::ComingDay> EventReminders::comingDay()
{
    ComingDay question;
    question.store = m_host.eventStore();
    if (!question.store)
        return std::nullopt;
    // The events of the calendars shown now, also just after the choice or
    // the filter changed.
    question.calendars = m_host.calendarsShown();
    if (question.calendars.isEmpty() || notificationMode() == ModeNone)
        return std::nullopt;
    question.now = Clock::now();
    return question;
}

QList<CalendarEvent> EventReminders::ask(const ComingDay &question)
{
    EventStore &store = *question.store;
    QList<CalendarEvent> events = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(question.now, question.now.addSecs(kWindowSeconds), question.calendars));
    // The store hands them out unsorted; the nearest ones get the reminders.
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        return a.startDate() < b.startDate();
    });
    return events;
}

QDateTime EventReminders::post(const QList<CalendarEvent> &answer, const QDateTime &now)
{
    int count = 0;
    QDateTime firstReminded;
    for (const CalendarEvent &event : answer) {
        if (event.isAllDay() || event.startDate() <= now)
            continue;
        if (count >= kMaxEvents)
            return firstReminded;
        if (setPostNotifWithEvent(event) && ++count == 1)
            firstReminded = event.startDate();
    }
    return {};
}

void EventReminders::cancelNotificationEvent(const CalendarEvent &event)
{
    cancelNotificationEventKey(InterlactiveNotificationManager::eventKeyWithEvent(event));
}

void EventReminders::cancelNotificationEventKey(const QString &key)
{
    if (key.isEmpty())
        return;
    auto center = UserNotificationCenter::currentNotificationCenter();
    const auto ofEvent = [&key](const QString &identifier) {
        return InterlactiveNotificationManager::eventKeyFromRequestIdentifier(identifier) == key;
    };
    QStringList pending;
    for (const NotificationRequest &request : center->pendingNotificationRequests())
        if (ofEvent(request.identifier))
            pending.append(request.identifier);
    QStringList delivered;
    for (const QString &identifier : center->deliveredNotificationIdentifiers())
        if (ofEvent(identifier))
            delivered.append(identifier);
    if (!pending.isEmpty())
        center->removePendingNotificationRequestsWithIdentifiers(pending);
    if (!delivered.isEmpty())
        center->removeDeliveredNotificationsWithIdentifiers(delivered);
}

void EventReminders::cancelAllNotification()
{
    auto center = UserNotificationCenter::currentNotificationCenter();
    center->removeAllDeliveredNotifications();
    center->removeAllPendingNotificationRequests();
}

