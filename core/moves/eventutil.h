#pragma once

#include "core/checks/markmove.h"
#include "core/moves/movetargets.h"
#include "core/store/calendarevent.h"
#include "core/store/eventoccurrence.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// The day query, the title search, a few small tests on one event, and the
// move algorithms that postpone an occurrence. A plain object that each user
// creates; it reads the calendar store, the selected calendars, the settings
// and the tick and star tables through the shared wrapper at each call.
class EventUtil
{
public:
    // --- Queries -------------------------------------------------------------
    // The events of the day dayOffset days from today, in the store's order,
    // with the spanning setting "USERDEF_OVER_DAY_USE".
    QList<CalendarEvent> getEventsTodayOffset(int dayOffset) const;
    // The same occurrences without their events, for counting.
    QList<EventOccurrence> getOccurrencesTodayOffset(int dayOffset) const;
    // Events of the mini calendar's days whose title contains word (case-sensitive).
    QList<CalendarEvent> getEventsSearchword(const QString &word) const;

    bool isPastDate(const QDateTime &date) const;
    bool isPast(const CalendarEvent &event) const;
    bool isToday(const CalendarEvent &event) const;
    // "AllDay" ("終日" in a Japanese interface) or the short start time.
    QString getShortDate(const CalendarEvent &event) const;

    // --- Moves ---------------------------------------------------------------
    // Each move changes the event, saves this occurrence alone (not committed)
    // and carries its star and tick to the new start. When the store refuses
    // the save, the event, its star and its tick stay as they were and the
    // move answers false (the wrapper has told the user already). Whoever
    // moves commits with commitMove(), which puts the marks back when the
    // commit fails.
    //
    // Star and tick: the moves to a date (moveEvent and the ones built on it)
    // and the time moves carry both; the day and weekday moves carry the star,
    // and the tick only of a starred event.
    bool moveEvent(CalendarEvent &event, const QDateTime &date);
    bool moveTodayEvent(CalendarEvent &event);
    bool moveNextMonth(CalendarEvent &event);
    bool move1stNextMonth(CalendarEvent &event);
    bool moveAroundNextMonth(CalendarEvent &event);
    // Band 1 to 4 (morning, afternoon, evening, night) from the settings
    // "USERDEF_ZURASI_TIMEZONE1" to 4; marks the list of today or tomorrow
    // for reload. Any other band means 00:00.
    bool moveMornitnWithEvent(CalendarEvent &event, int band);

    bool moveHourEvent(CalendarEvent &event, int hours);
    // From the event's start when minutes is not 0 and "USERDEF_ZURASI_TIME_MODE"
    // is set, else from now.
    bool moveMinuteEvent(CalendarEvent &event, int minutes);
    bool moveHourEvent(CalendarEvent &event, int hour, int minute);

    bool moveDayEvent(CalendarEvent &event, int days);
    bool moveNextDayEvent(CalendarEvent &event) { return moveDayEvent(event, 1); }
    bool moveAround7Days(CalendarEvent &event);
    bool moveWeekDayEvent(CalendarEvent &event, int weekday, int offset);
    bool moveWeekDayEvent(CalendarEvent &event, int weekday) { return moveWeekDayEvent(event, weekday, 0); }
    bool moveAroundNextWeek(CalendarEvent &event);

    // The move of a stored day code (the postpone menu's day buttons): 15 to
    // 19 the random and month moves, any other n that many days from today.
    bool moveDayCodeEvent(CalendarEvent &event, int dayCode);

    // Commits the moves this object saved since its last commit. When the
    // commit fails, their stars and ticks go back to the old starts and event
    // gets its fields from before them: the event, its star and its tick stay
    // as they were (the wrapper has told the user and rebuilt itself).
    bool commitMove(CalendarEvent &event);

    // An all-day event becomes timed at its start, lasting the default event
    // length (at least a minute). Returns the same event.
    CalendarEvent &alldayOff_event(CalendarEvent &event) const;
    // Today at the hour, minute and second of date.
    QDateTime moveToday(const QDateTime &date) const;
    // A new unsaved event in the wrapper's store with the event's title,
    // location, all-day flag, dates, rules, calendar, alarms, availability, URL
    // and notes; no star, no tick.
    CalendarEvent eventWithcopyEvent(const CalendarEvent &event) const;

private:
    bool applyMove(CalendarEvent &event, const EventTimes &target, MarkMove::Tick tick, bool countsDayStar);
    static EventTimes timesOf(const CalendarEvent &event);
    static int defaultLength();

    // A move saved but not committed yet.
    struct Uncommitted
    {
        CalendarEvent original;
        QString savedIdentifier;
        MarkMove marks;
    };
    std::vector<Uncommitted> m_uncommitted;
};
