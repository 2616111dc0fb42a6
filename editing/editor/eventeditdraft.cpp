#include "editing/editor/eventeditdraft.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/moves/commoneventtools.h"
#include "editing/dates/alldayoff.h"
#include "editing/editor/eventrebind.h"

void EventEditDraft::open(const CalendarEvent &event)
{
    m_edited = event;
    m_opened = event;
    if (!event.isNull())
        m_isPreRepeat = CommonEventTools::isRepeatEvent(event);
}

bool EventEditDraft::isRepeatEvent() const
{
    return CommonEventTools::isRepeatEvent(m_edited);
}

bool EventEditDraft::repeatRuleChanged() const
{
    return m_edited.recurrenceRules() != m_opened.recurrenceRules();
}

bool EventEditDraft::ensureCalendar()
{
    if (!m_edited.calendar().isNull())
        return true;
    for (const EventCalendar &calendar : EventManager::sharedManager()->calendars()) {
        if (EventManager::isAvailableCalendar(calendar)) {
            m_edited.setCalendar(calendar);
            return true;
        }
    }
    return false;
}

void EventEditDraft::setAllDay(bool on)
{
    m_edited.setAllDay(on);
    if (on)
        return;
    const QDateTime start = AllDayOff::timedStartOnDay(m_edited.startDate(), Clock::now());
    m_edited.setStartDate(start);
    m_edited.setEndDate(DateUtil().dateByAddingMinute(start, AllDayOff::defaultLengthMinutes()));
}

void EventEditDraft::bindTo(const EventStore &store)
{
    if (EventRebind::isBoundTo(m_opened, store))
        return;
    // Gone from the store: the save goes on with the old copy and the store says why it refuses.
    const CalendarEvent fresh = EventRebind::sameOccurrence(m_opened, store);
    if (fresh.isNull())
        return;
    CalendarEvent edited = fresh;
    EventRebind::copyEditableFields(m_edited, edited);
    m_opened = fresh;
    m_edited = edited;
}
