#include "shell/refresh/loadeddaydelivery.h"

#include "core/dayquery/loadedday.h"
#include "core/reminders/localnotifmanager.h"
#include "daylist/host/daylistview.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/daylistsubscribers.h"
#include "shell/refresh/reminderrebuilds.h"
#include "shell/refresh/refreshlog.h"

void LoadedDayDelivery::deliver(const LoadedDay &day)
{
    if (lcRefresh().isDebugEnabled()) {
        QStringList calendars;
        for (const CalendarEvent &event : day.arEventLists) {
            if (!calendars.contains(event.calendar().title()))
                calendars << event.calendar().title();
        }
        qCDebug(lcRefresh).noquote() << "day" << day.dayOffset << "loaded:" << day.arEventLists.size()
                                     << "events of" << calendars.join(QStringLiteral(", "));
    }

    // The modal list first, then the first tab list of the day; other lists
    // of that day are not served.
    if (DayListView *modal = m_lists.modal(); modal && modal->flgDayOffset() == day.dayOffset) {
        modal->setLoadedDay(day);
        modal->refresh2();
    }
    for (DayListView *list : m_lists.tabLists()) {
        if (list->flgDayOffset() == day.dayOffset) {
            list->setLoadedDay(day);
            list->refresh2();
            break;
        }
    }
    if (day.dayOffset == 1)
        handOverTomorrow(day);
}

void LoadedDayDelivery::handOverTomorrow(const LoadedDay &day)
{
    // A load cut short counted only part of tomorrow.
    if (day.cancelled)
        return;
    LocalNotifManager::sharedManager()->setTomBudgeNumber(day.arAlldayEventLists_NoCheck.size()
                                                          + day.arNoAlldayEventLists_NoCheck.size());
    // The badge with the new number, and with it every other reminder made
    // anew: the window may stay in front or in the background for hours. In
    // front, what the user sees stays.
    if (!m_host.isApplicationActive())
        m_reminders.rebuildBehind(ReminderRebuilds::Kind::AsOnResignActive);
    else if (m_remindersStale)
        m_remindersStale();
    else
        m_reminders.rebuildBehind(ReminderRebuilds::Kind::KeepingDelivered);
}
