#include "core/store/eventpredicate.h"

bool EventPredicate::includesCalendar(const QString &calendarIdentifier) const
{
    if (!calendars)
        return true;
    for (const EventCalendar &calendar : *calendars) {
        if (calendar.calendarIdentifier() == calendarIdentifier)
            return true;
    }
    return false;
}
