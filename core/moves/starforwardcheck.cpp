#include "core/moves/starforwardcheck.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/moves/eventutil.h"

#include <QDate>

bool StarForwardCheck::checkStarAndForwardEvent(CalendarEvent &event, const QString &dayText)
{
    const auto manager = EventManager::sharedManager();
    if (!manager->getStarWithEvent(event))
        return true;
    const QDate day = QDate::fromString(dayText, QStringLiteral("yyyyMMdd"));
    if (!day.isValid() || manager->getCheckWithEvent(event, day.startOfDay()))
        return true;
    const int days = DateUtil().diffDay(event.startDate());
    if (days >= 0 || days < -8)
        return true;
    EventUtil util;
    if (util.moveTodayEvent(event) && util.commitMove(event))
        PostNames::postToast(L(QStringLiteral("STARS_MOVED")));
    return true;
}
