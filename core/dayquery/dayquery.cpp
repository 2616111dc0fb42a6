#include "core/dayquery/dayquery.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/store/eventstore.h"

namespace {

bool hasSelection(const std::optional<QList<EventCalendar>> &selected)
{
    return selected && !selected->isEmpty();
}

bool belongs(const QDateTime &start, const QDateTime &end, bool allDay, const QDateTime &dayStart, int overDayUse)
{
    const bool onStartDayOnly =
        overDayUse == DayQuery::OnStartDayOnly || (overDayUse == DayQuery::AllDayOnEveryDay && !allDay);
    if (onStartDayOnly)
        return start.toLocalTime().date() == dayStart.toLocalTime().date();
    return start == end || end != dayStart;
}

// The store's answer for the day, without what does not belong there.
template <class Item, class Query>
QList<Item> ofDay(const EventStore &store, const std::optional<QList<EventCalendar>> &selected, int dayOffset,
                  const std::function<int()> &overDayUse, const Query &query)
{
    QList<Item> kept;
    if (!hasSelection(selected))
        return kept;
    const QDateTime start = DayQuery::dayStart(dayOffset);
    const QList<Item> found = query(store.predicateForEventsWithStartDate(start, DayQuery::dayEnd(dayOffset), selected));
    kept.reserve(found.size());
    // One query runs at one moment: the setting is read once for all its events.
    const int use = overDayUse();
    for (const Item &item : found) {
        if (DayQuery::belongsToDay(item, start, use))
            kept.append(item);
    }
    return kept;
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
    return belongs(event.startDate(), event.endDate(), event.isAllDay(), dayStart, overDayUse);
}

bool DayQuery::belongsToDay(const EventOccurrence &occurrence, const QDateTime &dayStart, int overDayUse)
{
    return belongs(occurrence.startDate, occurrence.endDate, occurrence.allDay, dayStart, overDayUse);
}

QList<CalendarEvent> DayQuery::eventsOfDay(const EventStore &store,
                                           const std::optional<QList<EventCalendar>> &selected, int dayOffset,
                                           const std::function<int()> &overDayUse)
{
    return ofDay<CalendarEvent>(store, selected, dayOffset, overDayUse,
                                [&store](const EventPredicate &predicate) { return store.eventsMatchingPredicate(predicate); });
}

QList<EventOccurrence> DayQuery::occurrencesOfDay(const EventStore &store,
                                                  const std::optional<QList<EventCalendar>> &selected, int dayOffset,
                                                  const std::function<int()> &overDayUse)
{
    return ofDay<EventOccurrence>(store, selected, dayOffset, overDayUse, [&store](const EventPredicate &predicate) {
        return store.occurrencesMatchingPredicate(predicate);
    });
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
