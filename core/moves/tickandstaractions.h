#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What a tick, an untick, a star and the cancel mark do to an occurrence in
// the store and the tables, and what changed, for the screen to show. A tick
// withdraws the event's reminders, rewrites the event when check-to-action
// asks for it, goes to the day of a start the rewrite moved and is saved;
// a star is saved and may carry a starred event of the last days to today.
// The wrapper is asked for at each step: a failed rewrite may replace it.
class TickAndStarActions
{
public:
    // What a tick, an untick or the cancel mark changed.
    struct Tick
    {
        bool ticked = false;         // ticked now; false: the tick was taken off
        CalendarEvent event;         // as it stands now, rewritten or marked
        QDateTime day;               // the day the tick went to or left
        bool morningQuestion = false; // ask whether it was done yesterday
    };
    // What a star or an unstar changed.
    struct Star
    {
        bool starred = false;
        CalendarEvent event; // as it stands now: moved to today when carried
    };

    // storeWorkBegins (may be empty) is called right before a rewrite or a
    // cancel mark goes to the store on this thread, so that the screen can
    // show that it waits.
    explicit TickAndStarActions(std::function<void()> storeWorkBegins = {})
        : m_storeWorkBegins(std::move(storeWorkBegins))
    {
    }

    // Whether the occurrence is ticked on day.
    bool isTicked(const CalendarEvent &event, const QDateTime &day) const;
    // Ticks the occurrence on day; nothing for a null event.
    std::optional<Tick> tick(const CalendarEvent &event, const QDateTime &day);
    // Takes the occurrence's tick on day off; nothing for a null event.
    std::optional<Tick> untick(const CalendarEvent &event, const QDateTime &day);
    // Stars the event or takes its star off; dayText ("yyyyMMdd") is the day
    // the list shows it on. Nothing for a null event.
    std::optional<Star> toggleStar(const CalendarEvent &event, const QString &dayText);

    // Whether the event can take the cancel mark: its calendar takes changes
    // and it may carry a star.
    static bool takesCancelMark(const CalendarEvent &event);
    // Puts the chosen cancel mark before the title, saves and commits this
    // occurrence and ticks it on day; nothing for an event that cannot take it.
    std::optional<Tick> cancelMark(const CalendarEvent &event, const QDateTime &day);

private:
    // The rewrite of a ticked event when the settings ask for it; event
    // becomes the rewritten one.
    void check2action(CalendarEvent &event);
    void storeWorkBegins() const;

    std::function<void()> m_storeWorkBegins;
};
