#pragma once

#include "core/moves/tickandstaractions.h"
#include "core/store/calendarevent.h"
#include "daylist/rows/morningquestion.h"
#include "daylist/rows/rowlist.h"

#include <QDateTime>

class ListOverlays;
class ListRecount;
class SkinButton;

// Ticking and starring on a day list, and the cancel mark, as the screen
// shows them: sound, images, the row's removal, the badges and the morning
// question's sheet; TickAndStarActions does the store work. A tick belongs to
// one occurrence on the list's day (in a result list: on the day of its own
// start); a star to the event's own start. The store work runs right on the
// main thread, after the wait view has been drawn, never inside a nested
// event loop.
class TickAndStar
{
public:
    static constexpr double kHeaderReloadSeconds = 0.5;

    TickAndStar(const RowList &list, ListRecount &recount, ListOverlays &overlays)
        : m_list(list), m_recount(recount), m_overlays(overlays), m_question(list.screen),
          m_actions([this] { showWaitViewPainted(); })
    {
    }
    TickAndStar(const TickAndStar &) = delete;
    TickAndStar &operator=(const TickAndStar &) = delete;

    // tapCheck: ticks or unticks the occurrence; sender (may be null) takes
    // the tick box image. event is the list's own copy of the occurrence.
    void tapCheck(const CalendarEvent &event, SkinButton *sender);
    // tapStar: stars or unstars the event; a starred open event of the last
    // eight days then moves to today.
    void tapStar(const CalendarEvent &event, SkinButton *sender);
    // cancelAction: puts the cancel mark before the title and ticks the
    // occurrence; false for an event that cannot take it (nothing happens).
    bool cancelAction(const CalendarEvent &event);

    // The day the occurrence is ticked on in this list.
    QDateTime tickDate(const CalendarEvent &event) const;

private:
    // The wait view over the application, drawn now.
    void showWaitViewPainted();
    void showTickChange(const CalendarEvent &shown);

    RowList m_list;
    ListRecount &m_recount;
    ListOverlays &m_overlays;
    MorningQuestion m_question;
    TickAndStarActions m_actions;
};
