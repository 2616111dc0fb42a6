#include "editing/editor/eventeditsections.h"

#include "core/store/calendarevent.h"

#include <algorithm>

namespace EventEditSections {

int numberOfSections(bool detached)
{
    return detached ? 8 : 9;
}

int sectionIndDetachHosei(int tableSection, bool detached)
{
    return detached && tableSection >= Repeat ? tableSection + 1 : tableSection;
}

int tableSection(int logicalSection, bool detached)
{
    if (!detached || logicalSection < Repeat)
        return logicalSection;
    return logicalSection == Repeat ? -1 : logicalSection - 1;
}

int numberOfRows(int logicalSection, const CalendarEvent &event)
{
    switch (logicalSection) {
    case TitleLocation:
        return 2;
    case Repeat:
        return std::max<int>(1, int(event.recurrenceRules().size()));
    case Alerts:
        return event.hasAlarms() ? 2 : 1;
    default:
        return 1;
    }
}

int rowHeight(int logicalSection, int row)
{
    switch (logicalSection) {
    case TitleLocation:
        return row == 0 ? 90 : 60;
    case Dates:
        return 68;
    case Url:
        return 60;
    case Notes:
        return 176;
    default:
        return 44;
    }
}

} // namespace EventEditSections
