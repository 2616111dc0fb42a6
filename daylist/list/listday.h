#pragma once

#include <QDateTime>
#include <QString>

class CalendarEvent;

// The day a day list's rows act on, as its row parts ask: the list's day, or
// in a result list the day of each event's own start. The list answers it.
// Main thread only.
class ListDay
{
public:
    // A result list of the search.
    virtual bool isSearchMode() const = 0;
    // The moment the last load started, on the calendar day of the list.
    virtual QDateTime todayDate() const = 0;
    // The day key under which an event of the list is ticked.
    virtual QString getStrTodayWithEvent(const CalendarEvent &event) const = 0;

protected:
    ~ListDay() = default;
};
