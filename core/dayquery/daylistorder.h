#pragma once

#include <QtGlobal>
#include <QString>

#include <vector>

// The order and the colour classes of one day's list, on plain values so that
// the loader's work does not depend on the store's event objects.
class DayListOrder
{
public:
    // What the order and the colours read of one event.
    struct Entry
    {
        qint64 startMSecs = 0; // the start as milliseconds since the epoch
        QString calendarTitle;
        QString title;
        bool allDay = false;
    };

    // Positions of entries in list order: by start, then the calendar's title,
    // then the event's title, all ascending; texts compare by character, case
    // sensitive, not by locale. Entries equal in all three: all-day before
    // timed (the store's start comparison), then in the order given.
    static std::vector<int> sortedPositions(const std::vector<Entry> &entries);

    enum ColorClass { Plain = 0, Imminent = 1, Overdue = 2 };

    // The colour class of an event on the list dayOffset days from today:
    // every event of a past day is overdue; on today and later days a timed
    // event is overdue once its start has passed and imminent when it starts
    // within the next hour; all-day events are plain there.
    static ColorClass colorClass(bool allDay, qint64 startMSecs, int dayOffset, qint64 nowMSecs);
};
