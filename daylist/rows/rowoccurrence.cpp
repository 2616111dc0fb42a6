/*
 * Finds a row's occurrence again in the list's current events. It also wraps deferred actions so
 * they run only on that fresh copy while the list's view exists, and anchors action sheets on
 * tablets.
 */
#include "daylist/rows/rowoccurrence.h"

#include "daylist/list/daylistcontent.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/style/styleinputs.h"

#include <QPointer>
#include <QWidget>

CalendarEvent RowOccurrence::current(const DayListContent &content, const CalendarEvent &shown)
{
    // The occurrence's index in the event lists is resolved to the list's own copy. If the
    // occurrence is missing, the result is null.
    return content.eventAtIndex(content.indexInEventLists(shown));
}

std::function<void()> RowOccurrence::later(QWidget &screen, const DayListContent &content, const CalendarEvent &shown,
                                           std::function<void(const CalendarEvent &)> act)
{
    // content is captured as a pointer. The QPointer on the screen, which holds the content, is
    // what keeps it from being used after deletion.
    return [guard = QPointer<QWidget>(&screen), content = &content, shown, act = std::move(act)] {
        if (!guard)
            return;
        if (const CalendarEvent event = current(*content, shown); !event.isNull())
            act(event);
    };
}

void RowOccurrence::anchorSheetOnTablet(QWidget &screen, AlertRequest &request)
{
    if (!StyleInputs::isPad())
        return;
    request.sourceView = &screen;
    // The sheet is anchored on a 1×1 rectangle at the view's centre. For an 800×600 view that is
    // (400, 300).
    request.sourceRect = QRect(screen.width() / 2, screen.height() / 2, 1, 1);
}
