#pragma once

#include "core/checks/checktables.h"
#include "core/store/calendarevent.h"
#include "core/store/eventoccurrence.h"

#include <QList>

#include <functional>

// What the queue's operations read for one day: the day's events (store
// order) and a copy of the tick table, taken together so that they never
// read live tables.
struct DaySnapshot
{
    QList<CalendarEvent> events;
    KeyTable checks;

    // The day query over the selected calendars and the wrapper's ticks.
    static DaySnapshot ofDay(int dayOffset);
};

using DaySnapshotSource = std::function<DaySnapshot(int dayOffset)>;

// The same for counting a day: its occurrences without their events.
struct DayOccurrences
{
    QList<EventOccurrence> occurrences;
    KeyTable checks;

    static DayOccurrences ofDay(int dayOffset);
};

using DayOccurrencesSource = std::function<DayOccurrences(int dayOffset)>;
