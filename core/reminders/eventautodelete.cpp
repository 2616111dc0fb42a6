#include "core/reminders/eventautodelete.h"

#include "core/foundation/clock.h"
#include "core/reminders/eventreminderhost.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"
#include "core/store/storeerror.h"

#include <QLoggingCategory>
#include <QPair>
#include <QSet>

#include <algorithm>

// Off by default: its lines name events.
Q_LOGGING_CATEGORY(lcAutoDelete, "plovik.reminders.autodelete", QtWarningMsg)

EventAutoDelete::EventAutoDelete(EventReminderHost &host) : m_host(host) {}

int EventAutoDelete::execAutodel()
{
    const QString calendarIdentifier = UserDefManager::sharedManager()
                                           ->userDefault()
                                           ->value(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR)
                                           .toString();
    const std::shared_ptr<EventStore> store = m_host.eventStore();
    if (calendarIdentifier.isEmpty() || !store)
        return 0;
    const EventCalendar calendar = store->calendarWithIdentifier(calendarIdentifier);
    // A calendar that takes no changes would refuse every removal.
    if (calendar.isNull() || !calendar.allowsContentModifications())
        return 0;

    const QDateTime now = Clock::now();
    const QDateTime oldest = now.addSecs(-kOldestSeconds);
    const QDateTime newest = now.addSecs(-kNewestSeconds);
    QList<CalendarEvent> events = store->eventsMatchingPredicate(
        store->predicateForEventsWithStartDate(oldest, newest, QList<EventCalendar>{calendar}));
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        return a.startDate() < b.startDate();
    });

    int removed = 0;
    int refused = 0;
    StoreError firstRefusal;
    QSet<QPair<QString, qint64>> tried;
    for (const CalendarEvent &event : std::as_const(events)) {
        // The query also finds occurrences that merely overlap the window:
        // one still going on, or ended within the last 9 days, stays.
        if (event.endDate() >= newest || event.startDate() <= oldest)
            continue;
        if (removed >= kMaxPerRun) {
            qCDebug(lcAutoDelete) << "[1231]　20件削除で一旦やめ";
            break;
        }
        if (refused >= kMaxPerRun)
            break;
        const QPair<QString, qint64> occurrence{event.eventIdentifier(), event.startDate().toMSecsSinceEpoch()};
        if (tried.contains(occurrence))
            continue;
        tried.insert(occurrence);
        qCDebug(lcAutoDelete) << "[1231]古いイベントを削除　" << event.title() << event.startDate();
        StoreError error;
        if (m_host.eventRemove(event, &error)) {
            ++removed;
        } else if (refused++ == 0) {
            firstRefusal = error;
        }
    }
    // No event is named: the line goes to the log whatever its settings.
    if (refused > 0)
        qCWarning(lcAutoDelete).nospace() << "automatic deletion: the calendar store refused " << refused
                                          << " removal(s), first [" << firstRefusal.code() << "] "
                                          << firstRefusal.localizedDescription();
    return removed;
}
