#pragma once

#include <QString>

// The single-calendar filter: narrows the calendars the lists show to one for
// a while and restores the user's own choice afterwards. The choice lives in
// the standard user defaults ("choiceCalendarName"); the saved choice
// ("choiceCalendarBKName") exists exactly while the filter is on.
class CalFilterUtil
{
public:
    static bool isFilterd();
    // The filtered calendar's identifier while the filter is on, else null.
    static QString filterdCalId();
    // Filtering again while filtered keeps the first saved choice.
    static void setFilterWithCalId(const QString &calendarIdentifier);
    static void cancelFilter();
};
