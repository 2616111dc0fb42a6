#include "daylist/gestures/listscrolling.h"

#include "core/dates/dateutil.h"
#include "daylist/list/daylistcontent.h"
#include "toolkit/list/sectionedlist.h"

void ListScrolling::scroollAtAllday(const DayListContent &content, SectionedList &table)
{
    const int section = content.sections().ROW_ALLDAY;
    if (content.numberOfRows(section) < 1)
        return;
    table.scrollToRow({section, 0}, SectionedList::ScrollPosition::Top, true);
}

void ListScrolling::scroollAtHour(const DayListContent &content, SectionedList &table, qint64 hour)
{
    scroollAtMinit(content, table, hour * 60);
}

void ListScrolling::scroollAtMinit(const DayListContent &content, SectionedList &table, qint64 minutes)
{
    const int section = content.sections().ROW_NO_ALLDAY;
    if (content.numberOfRows(section) < 1)
        return;
    const int row = rowAtMinit(content, section, minutes);
    if (row >= 0)
        table.scrollToRow({section, row}, SectionedList::ScrollPosition::Top, true);
}

int ListScrolling::rowAtMinit(const DayListContent &content, int timedSection, qint64 minutes)
{
    const DayListContent::Events *events = content.targetSourceArrayInSection(timedSection);
    if (!events)
        return -1;
    const qint64 hour = minutes / 60;
    const qint64 minute = minutes - 60 * hour;
    const DateUtil dates;
    for (qsizetype row = 0; row < events->size(); ++row) {
        const QDateTime start = events->at(row).startDate();
        const int h = dates.getHourAtDate(start);
        if (h > hour || (h == hour && dates.getMintAtDate(start) >= minute))
            return int(row);
    }
    return -1;
}
