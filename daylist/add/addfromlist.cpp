#include "daylist/add/addfromlist.h"

#include "core/calendar/calfilterutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/settings/userdefmanager.h"
#include "daylist/add/neweventtimes.h"
#include "daylist/host/addkeys.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/daylistview.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/eventeditor.h"
#include "daylist/host/listgesturehost.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/navigation/navigationstack.h"

QString AddFromList::calendarIdFor(const QuickAddTime &time, const QString &nextAddDefCalID)
{
    if (!nextAddDefCalID.isEmpty())
        return nextAddDefCalID;
    // The filtered calendar, also for an add by URL command: an event in
    // another calendar would vanish from the lists at once. One that no
    // longer exists falls back like any unknown identifier.
    if (CalFilterUtil::isFilterd())
        return CalFilterUtil::filterdCalId();
    const std::shared_ptr<UserDefManager> settings = UserDefManager::sharedManager();
    if (time.kind() == QuickAddTime::Kind::UrlCommand)
        return settings->stringForKey(AddKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR);
    return settings->stringForKey(AddKeys::USERDEF_SETTINGS_DEF_CALENDAR);
}

void AddFromList::doBtnAdd(const QuickAddTime &time)
{
    const std::shared_ptr<EventManager> manager = EventManager::sharedManager();
    const std::shared_ptr<EventStore> store = manager->eventStore();
    if (!store)
        return;
    // The second click of a double click reaches the list while the first
    // editor still slides in over it: a covered list adds nothing more.
    if (time.kind() != QuickAddTime::Kind::UrlCommand && m_navigation.presentedScreen())
        return;
    if (time.kind() == QuickAddTime::Kind::DefaultStart && time.sender())
        UtilAnime::bowa_anime(time.sender());

    CalendarEvent event = CalendarEvent::eventWithEventStore(*store);
    const NewEventTimes times =
        NewEventTimes::forAdd(time, m_day.flgDayOffset(), Clock::now(), manager->getDefaultEventLength());
    event.setAllDay(times.allDay);
    event.setStartDate(times.start);
    event.setEndDate(times.end);

    const QString calendarId = calendarIdFor(time, m_nextAddDefCalID);
    m_nextAddDefCalID.clear();
    EventCalendar calendar = manager->calendarAtCalendarIdentifier(calendarId);
    if (calendar.isNull())
        calendar = manager->defaultCalendarForAvailableCals();
    // Without any calendar the editor gets the event as it is and lets the user choose.
    if (!calendar.isNull())
        event.setCalendar(calendar);

    if (time.kind() == QuickAddTime::Kind::UrlCommand) {
        if (!time.title().isEmpty())
            event.setTitle(time.title());
        if (!time.notes().isEmpty())
            event.setNotes(time.notes());
    }

    EventEditor *editor = m_editing.makeEventEditor();
    if (!editor)
        return;
    const std::shared_ptr<UserDefManager> settings = UserDefManager::sharedManager();
    editor->setTargetEvent(event);
    editor->setFlgQuickMode(time.allowsQuickEntry() && settings->integerForKey(AddKeys::USERDEF_QUICKBAR_QUICKENTRY) != 0);
    if (settings->integerForKey(AddKeys::USERDEF_SETTINGS_DEFAULT_STARON) == 1)
        editor->setStar(true);
    m_navigation.presentFullScreen(editor->view(), true);

    if (m_screens.modalCalView())
        m_host.closeListViewOnlyBlack();
}
