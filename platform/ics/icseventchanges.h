#pragma once

#include "core/store/calendarevent.h"
#include "platform/ics/icsadapter.h"

#include <QDateTime>
#include <QTimeZone>

// What a save writes of an edited event: the fields that differ from the
// stored occurrence, with its times in the forms the file already uses.
class IcsEventChanges
{
public:
    // The changes from stored to event; full: every field, changed or not.
    // Times keep the form of component's start unless the zone changed.
    static IcsChanges of(const CalendarEvent &event, const CalendarEvent &stored, const IcsComponentData &component,
                         bool full);
    // How the times of a timed event in zone are written: its name, or UTC.
    static IcsTime writtenZoneOf(const QTimeZone &zone);
    // The instant as a time of the same kind (and zone) as like.
    static IcsTime timeFor(const QDateTime &instant, const IcsTime &like);
};
