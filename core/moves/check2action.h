#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>

// Check-to-action: when the user ticks an event, the event itself can be
// rewritten as the settings say: a mark before its title, its start or end
// moved to the time of the tick, its alarms removed.
class Check2Action
{
public:
    // Check-to-action is on ("USERDEF_C2A_ON"), the event's calendar takes
    // changes, the event may carry a star, and it has no attendees unless
    // "USERDEF_C2A_DISIFATTEND" is 0.
    static bool needCheck2ActionWithEvent(const CalendarEvent &event);

    // Rewrites, saves this occurrence and commits. actionDate is the time of
    // the tick (now when invalid). A star and a tick on a moved start follow
    // it. When the store refuses the save or the commit, the event keeps its
    // fields, star and tick, and the answer is false.
    static bool doCheck2ActionWithEvent(CalendarEvent &event, const QDateTime &actionDate);

private:
    // The rewrite alone, without store or tables: whether the start moved.
    static bool rewrite(CalendarEvent &event, const QDateTime &actionTime, const QString &mark, int timeMode,
                        bool alarmsOff);
};
