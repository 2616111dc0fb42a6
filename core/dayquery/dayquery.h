#pragma once

#include "core/store/calendarevent.h"
#include "core/store/eventcalendar.h"
#include "core/store/eventoccurrence.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

class EventStore;

// Which events belong on the list of one day, and the title search, over the
// calendars the user selected. No sorting here: the store's order stays.
class DayQuery
{
public:
    // How events spanning several days are listed ("USERDEF_OVER_DAY_USE").
    enum OverDayUse {
        OnStartDayOnly = 0,     // every event only on the day it starts
        AllDayOnEveryDay = 1,   // all-day events on every day they cover
        EveryDay = 2,           // every event on every day it covers (any other value too)
    };

    // 00:00:00 and 23:59:59 of the calendar day dayOffset days from today.
    static QDateTime dayStart(int dayOffset);
    static QDateTime dayEnd(int dayOffset);

    // Whether an event the store found for the day starting at dayStart is
    // listed there. An event ending exactly when the day begins is not, unless
    // it also starts then (an event of no length at midnight).
    static bool belongsToDay(const CalendarEvent &event, const QDateTime &dayStart, int overDayUse);
    static bool belongsToDay(const EventOccurrence &occurrence, const QDateTime &dayStart, int overDayUse);

    // No selected calendar (nullopt or an empty list) means no events at all,
    // never every calendar. overDayUse is read once per call.
    static QList<CalendarEvent> eventsOfDay(const EventStore &store,
                                            const std::optional<QList<EventCalendar>> &selected,
                                            int dayOffset, const std::function<int()> &overDayUse);
    // The same day's occurrences without their events, for counting.
    static QList<EventOccurrence> occurrencesOfDay(const EventStore &store,
                                                   const std::optional<QList<EventCalendar>> &selected,
                                                   int dayOffset, const std::function<int()> &overDayUse);

    // Events overlapping the days minOffset to maxOffset from today whose
    // title contains word (literal, case-sensitive). An empty word finds nothing.
    static QList<CalendarEvent> eventsWithTitleContaining(const EventStore &store,
                                                          const std::optional<QList<EventCalendar>> &selected,
                                                          const QString &word, int minOffset, int maxOffset);
};
