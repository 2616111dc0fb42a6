#include "core/calendar/eventrules.h"

#include "core/calendar/eventcalendars.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

namespace {

constexpr qint64 kStarMaxSeconds = 86400;

} // namespace

bool EventRules::canStarEvent(const CalendarEvent &event)
{
    if (event.isNull())
        return false;
    if (event.isAllDay())
        return EventCalendars::isAvailableCalendar(event.calendar())
               && CommonDateFormTools::getBaseDateFormat(event.startDate())
                      == CommonDateFormTools::getBaseDateFormat(event.endDate());
    return event.startDate().secsTo(event.endDate()) <= kStarMaxSeconds;
}

int EventRules::getDefaultEventLength()
{
    const qint64 index = UserDefManager::sharedManager()->integerForKey(SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    switch (index) {
    case 5:
        return 90;
    case 6:
        return 120;
    case 7:
        return -1;
    default:
        return int(index * 15);
    }
}

QString EventRules::checkmark()
{
    const qint64 choice = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_C2A_TITLE);
    if (choice < 1 || choice > 7)
        return QString();
    return L(QStringLiteral("SETTINGS_C2A_TITLE%1").arg(choice));
}
