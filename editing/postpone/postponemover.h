#pragma once

#include "core/moves/eventutil.h"
#include "core/store/calendarevent.h"

#include <QDateTime>
#include <QList>

struct PostponeSettings;

// The postpone menu's moves, apart from its widgets: which event a move
// changes (the target, or in copy mode a new copy of it), the move of each
// kind of button, the day lists flagged for reload, the commit and the star
// of a saved copy. Each move saves without committing; the wrapper tells the
// user of a refused save, and the event, its star and its tick then stay on
// the old start. Main thread only.
class PostponeMover
{
public:
    void setTargetEvent(const CalendarEvent &event) { m_targetEvent = event; }
    const CalendarEvent &targetEvent() const { return m_targetEvent; }

    // The event the next move changes: the target, or with copy a new unsaved
    // copy of it, which gets a star after the commit when the target has one.
    // One call for each move: each makes one copy.
    CalendarEvent getTargetWithCopyMode(bool copy);

    // The moves of the buttons, on the event getTargetWithCopyMode() gave.
    // Each also flags the lists of the old and the new start's days.
    // A day button: its stored day code.
    void moveDay(CalendarEvent &event, const PostponeSettings &settings, int tag);
    // A time button: later by its stored time code.
    void moveTime(CalendarEvent &event, const PostponeSettings &settings, int tag);
    // A band button 1 to 4: today at the band's time, or tomorrow once it passed.
    void moveBand(CalendarEvent &event, int band);
    // A weekday 1 (Sunday) to 7 (Saturday): its next day after today.
    void moveWeekday(CalendarEvent &event, int weekday);
    // A date picked on the date page.
    void moveToDate(CalendarEvent &event, const QDateTime &date);

    // Commits what the moves saved. A copy the store took gets its star; a
    // copy never saved is dropped. When the commit fails, the marks go back
    // to the old starts and event to its fields from before.
    void commitEvent(CalendarEvent &event);

private:
    void moved(const CalendarEvent &event, const QDateTime &oldStart, const QList<int> &flagged);

    EventUtil m_eventUtil;
    CalendarEvent m_targetEvent;
    bool m_copying = false;
    bool m_starTheCopy = false;
    CalendarEvent m_nextStarEvent;
};
