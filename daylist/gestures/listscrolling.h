#pragma once

#include <QtGlobal>

class DayListContent;
class SectionedList;

// Scrolls a day list to a part of its day, animated, with the row in
// question at the top: the first all-day row, or the first timed event at or
// after a time of day. Nothing moves when the section has no such row.
class ListScrolling
{
public:
    static void scroollAtAllday(const DayListContent &content, SectionedList &table);
    static void scroollAtHour(const DayListContent &content, SectionedList &table, qint64 hour);
    // minutes after midnight
    static void scroollAtMinit(const DayListContent &content, SectionedList &table, qint64 minutes);

    // The row of the timed section that scroollAtMinit scrolls to: the first
    // event, in list order, starting at or after the time of day; -1 for none.
    static int rowAtMinit(const DayListContent &content, int timedSection, qint64 minutes);
};
