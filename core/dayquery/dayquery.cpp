#include "core/dayquery/dayquery.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/store/eventstore.h"

namespace {

bool hasSelection(const std::optional<QList<EventCalendar>> &selected)
{
    return selected && !selected->isEmpty();
}

} // namespace

QDateTime DayQuery::dayStart(int dayOffset)
{
    const DateUtil du;
    return du.getDateNoTimeFromDate(du.dateByAddingDay(Clock::now(), dayOffset));
}

QDateTime DayQuery::dayEnd(int dayOffset)
{
    const DateUtil du;
    return du.dateSetHourMinuteSecond(du.dateByAddingDay(Clock::now(), dayOffset), 23, 59, 59);
}

bool DayQuery::belongsToDay(const CalendarEvent &event, const QDateTime &dayStart, int overDayUse)
{
    const bool onStartDayOnly = overDayUse == OnStartDayOnly || (overDayUse == AllDayOnEveryDay && !event.isAllDay());
    if (onStartDayOnly)
        return event.startDate().toLocalTime().date() == dayStart.toLocalTime().date();
    const QDateTime start = event.startDate();
    const QDateTime end = event.endDate();
    return start == end || end != dayStart;
}

QList<CalendarEvent> DayQuery::eventsOfDay(const EventStore &store,
                                           const std::optional<QList<EventCalendar>> &selected, int dayOffset,
                                           const std::function<int()> &overDayUse)
{
    QList<CalendarEvent> kept;
    if (!hasSelection(selected))
        return kept;
    const QDateTime start = dayStart(dayOffset);
    const QList<CalendarEvent> found =
        store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(start, dayEnd(dayOffset), selected));
    kept.reserve(found.size());
    // One query runs at one moment: the setting is read once for all its events.
    const int use = overDayUse();
    for (const CalendarEvent &event : found) {
        if (belongsToDay(event, start, use))
            kept.append(event);
    }
    return kept;
}

QList<CalendarEvent> DayQuery::eventsWithTitleContaining(const EventStore &store,
                                                         const std::optional<QList<EventCalendar>> &selected,
                                                         const QString &word, int minOffset, int maxOffset)
{
    QList<CalendarEvent> kept;
    if (word.isEmpty() || !hasSelection(selected))
        return kept;
    const QList<CalendarEvent> found = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(dayStart(minOffset), dayEnd(maxOffset), selected));
    for (const CalendarEvent &event : found) {
        if (event.title().contains(word, Qt::CaseSensitive))
            kept.append(event);
    }
    return kept;
}
