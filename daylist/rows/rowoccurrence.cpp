#include "daylist/rows/rowoccurrence.h"

#include "daylist/list/plovikviewcontroller.h"

#include <QPointer>

CalendarEvent RowOccurrence::current(const PlovikViewController &list, const CalendarEvent &shown)
{
    return list.content().eventAtIndex(list.content().indexInEventLists(shown));
}

std::function<void()> RowOccurrence::later(PlovikViewController &list, const CalendarEvent &shown,
                                           std::function<void(const CalendarEvent &)> act)
{
    return [guard = QPointer<PlovikViewController>(&list), shown, act = std::move(act)] {
        if (!guard)
            return;
        if (const CalendarEvent event = current(*guard, shown); !event.isNull())
            act(event);
    };
}
