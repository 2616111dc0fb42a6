#include "daylist/rows/rowoccurrence.h"

#include "daylist/list/plovikviewcontroller.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/style/styleinputs.h"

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

void RowOccurrence::anchorSheetOnTablet(PlovikViewController &list, AlertRequest &request)
{
    if (!StyleInputs::isPad())
        return;
    request.sourceView = &list;
    request.sourceRect = QRect(list.width() / 2, list.height() / 2, 1, 1);
}
