#include "core/daylistorder.h"

#include <algorithm>
#include <numeric>

std::vector<int> DayListOrder::sortedPositions(const std::vector<Entry> &entries)
{
    // Starts as milliseconds so that comparing them costs no zone conversion.
    std::vector<qint64> starts(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        starts[i] = entries[i].start.toMSecsSinceEpoch();
    std::vector<int> positions(entries.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        if (starts[a] != starts[b])
            return starts[a] < starts[b];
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

DayListOrder::ColorClass DayListOrder::colorClass(bool allDay, const QDateTime &start, int dayOffset,
                                                  const QDateTime &now)
{
    if (dayOffset < 0)
        return Overdue;
    if (allDay)
        return Plain;
    const qint64 ahead = now.msecsTo(start);
    if (ahead < 0)
        return Overdue;
    if (ahead < 3600 * 1000)
        return Imminent;
    return Plain;
}
