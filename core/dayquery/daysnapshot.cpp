#include "core/dayquery/daysnapshot.h"

#include "core/calendar/eventmanager.h"
#include "core/moves/eventutil.h"

DaySnapshot DaySnapshot::ofDay(int dayOffset)
{
    QList<CalendarEvent> events = EventUtil().getEventsTodayOffset(dayOffset);
    return {std::move(events), EventManager::sharedManager()->dicChecks()};
}

DayOccurrences DayOccurrences::ofDay(int dayOffset)
{
    QList<EventOccurrence> occurrences = EventUtil().getOccurrencesTodayOffset(dayOffset);
    return {std::move(occurrences), EventManager::sharedManager()->dicChecks()};
}
