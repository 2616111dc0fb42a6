#include "core/moves/check2action.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

namespace {

qint64 setting(const QString &key)
{
    return UserDefManager::sharedManager()->integerForKey(key);
}

} // namespace

bool Check2Action::needCheck2ActionWithEvent(const CalendarEvent &event)
{
    if (event.isNull() || setting(SettingsKeys::USERDEF_C2A_ON) == 0)
        return false;
    if (!EventManager::isAvailableCalendar(event.calendar()))
        return false;
    if (!EventManager::sharedManager()->canStarEvent(event))
        return false;
    return setting(SettingsKeys::USERDEF_C2A_DISIFATTEND) == 0 || !event.hasAttendees();
}

bool Check2Action::rewrite(CalendarEvent &event, const QDateTime &actionTime, const QString &mark, int timeMode,
                           bool alarmsOff)
{
    // One mark only: ticking a marked event again leaves its title alone.
    if (!mark.isEmpty() && !event.title().startsWith(mark))
        event.setTitle(QStringLiteral("%1 %2").arg(mark, event.title()));

    bool startMoved = false;
    if (!event.isAllDay()) {
        const qint64 length = event.startDate().msecsTo(event.endDate());
        if (timeMode == 1) {
            event.setStartDate(actionTime);
            event.setEndDate(actionTime.addMSecs(length));
            startMoved = true;
        } else if (timeMode == 2) {
            event.setEndDate(actionTime);
            // Ending before it starts: the event keeps its length and ends at the tick.
            if (event.startDate().msecsTo(actionTime) < 1000) {
                event.setStartDate(actionTime.addMSecs(-length));
                startMoved = true;
            }
        }
    }
    if (alarmsOff)
        event.setAlarms({});
    return startMoved;
}

bool Check2Action::doCheck2ActionWithEvent(CalendarEvent &event, const QDateTime &actionDate)
{
    const auto manager = EventManager::sharedManager();
    const CalendarEvent original = event;
    const QDateTime actionTime = actionDate.isValid() ? actionDate : Clock::now();
    const bool startMoved = rewrite(event, actionTime, EventManager::checkmark(), int(setting(SettingsKeys::USERDEF_C2A_TIME)),
                                    setting(SettingsKeys::USERDEF_C2A_ALARMOFF) == 1);

    if (!manager->eventSave(event, EventSpan::ThisEvent)) {
        event = original;
        return false;
    }
    // The star and tick follow a moved start, saved before the store takes
    // the move: a process killed in between finds them where the event goes.
    const MarkMove marks = startMoved ? manager->moveMarks(original, event, MarkMove::Tick::Follows, false)
                                      : MarkMove();
    if (!manager->commitEvent()) {
        // The failed commit rebuilt the wrapper: the marks go back into its tables.
        EventManager::sharedManager()->undoMarks(marks);
        event = original;
        return false;
    }
    return true;
}
