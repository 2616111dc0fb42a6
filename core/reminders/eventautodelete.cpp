#include "core/reminders/eventautodelete.h"

#include "core/foundation/clock.h"
#include "core/reminders/eventreminderhost.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"

#include <QLoggingCategory>

#include <algorithm>

// Off by default: its lines name events.
Q_LOGGING_CATEGORY(lcAutoDelete, "plovik.reminders.autodelete", QtWarningMsg)

EventAutoDelete::EventAutoDelete(EventReminderHost &host) : m_host(host) {}

int EventAutoDelete::execAutodel()
{
    const QString calendarIdentifier = UserDefManager::sharedManager()
                                           ->userDefault()
                                           ->value(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"))
                                           .toString();
    const std::shared_ptr<EventStore> store = m_host.eventStore();
    if (calendarIdentifier.isEmpty() || !store)
        return 0;
    const EventCalendar calendar = store->calendarWithIdentifier(calendarIdentifier);
    if (calendar.isNull())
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
    for (const CalendarEvent &event : std::as_const(events)) {
        // The query also finds occurrences that merely overlap the window:
        // one still going on, or ended within the last 9 days, stays.
        if (event.endDate() >= newest || event.startDate() <= oldest)
            continue;
        if (removed >= kMaxPerRun) {
            qCDebug(lcAutoDelete) << "[1231]　20件削除で一旦やめ";
            break;
        }
        qCDebug(lcAutoDelete) << "[1231]古いイベントを削除　" << event.title() << event.startDate();
        m_host.eventRemove(event);
        ++removed;
    }
    return removed;
}
