#include "core/dayquery/daylistorder.h"

#include <algorithm>
#include <numeric>

std::vector<int> DayListOrder::sortedPositions(const std::vector<Entry> &entries)
{
    std::vector<int> positions(entries.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        if (entries[a].startMSecs != entries[b].startMSecs)
            return entries[a].startMSecs < entries[b].startMSecs;
        const int byCalendar = QString::compare(entries[a].calendarTitle, entries[b].calendarTitle,
                                                Qt::CaseSensitive);
        if (byCalendar != 0)
            return byCalendar < 0;
        const int byTitle = QString::compare(entries[a].title, entries[b].title, Qt::CaseSensitive);
        if (byTitle != 0)
            return byTitle < 0;
        return entries[a].allDay && !entries[b].allDay;
    });
    return positions;
}

DayListOrder::ColorClass DayListOrder::colorClass(bool allDay, qint64 startMSecs, int dayOffset,
                                                  qint64 nowMSecs)
{
    if (dayOffset < 0)
        return Overdue;
    if (allDay)
        return Plain;
    const qint64 ahead = startMSecs - nowMSecs;
    if (ahead < 0)
        return Overdue;
    if (ahead < 3600 * 1000)
        return Imminent;
    return Plain;
}
