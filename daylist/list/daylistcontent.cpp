#include "daylist/list/daylistcontent.h"

#include "core/dayquery/loadedday.h"

#include <algorithm>

bool DayListContent::store(std::optional<Events> &slot, const Events &events)
{
    const qsizetype before = slot ? slot->size() : -1;
    slot = events;
    return before != events.size();
}

const DayListContent::Events &DayListContent::value(const std::optional<Events> &slot)
{
    static const Events none;
    return slot ? *slot : none;
}

bool DayListContent::setLoadedDay(const LoadedDay &day)
{
    bool changed = setArAlldayEventLists(day.arAlldayEventLists);
    changed |= setArAlldayEventLists_NoCheck(day.arAlldayEventLists_NoCheck);
    setArEventLists(day.arEventLists);
    changed |= setArNoAlldayEventLists(day.arNoAlldayEventLists);
    changed |= setArNoAlldayEventLists_NoCheck(day.arNoAlldayEventLists_NoCheck);
    setRedEventCount(day.redEventCount);
    setArRedEventTitles(day.arRedEventTitles);
    setArYellowEventTitles(day.arYellowEventTitles);
    return changed;
}

void DayListContent::setSearchResults(const Events &results)
{
    m_all = results;
    m_allDayNoCheck = results;
    m_allDay = results;
    m_timed = Events();
    m_timedNoCheck = Events();
}

void DayListContent::recountUnCompTaskCnt()
{
    m_unCompTaskCnt = int(value(m_allDayNoCheck).size() + value(m_timedNoCheck).size());
}

void DayListContent::addToUnCompTaskCnt(int delta)
{
    m_unCompTaskCnt = std::max(0, m_unCompTaskCnt + delta);
}

const DayListContent::Events *DayListContent::targetSourceArrayInSection(int section) const
{
    const std::optional<Events> *slot = nullptr;
    if (section == m_sections.ROW_ALLDAY)
        slot = m_showTicked ? &m_allDay : &m_allDayNoCheck;
    else if (section == m_sections.ROW_NO_ALLDAY)
        slot = m_showTicked ? &m_timed : &m_timedNoCheck;
    return slot && *slot ? &**slot : nullptr;
}

int DayListContent::numberOfRows(int section) const
{
    const Events *events = targetSourceArrayInSection(section);
    return events ? int(events->size()) : 0;
}

CalendarEvent DayListContent::eventWithIndexPath(const IndexPath &path) const
{
    const Events *events = targetSourceArrayInSection(path.section);
    if (!events || path.row < 0 || path.row >= events->size())
        return {};
    return events->at(path.row);
}

bool DayListContent::isSameOccurrence(const CalendarEvent &a, const CalendarEvent &b)
{
    return !a.isNull() && !b.isNull() && a.eventIdentifier() == b.eventIdentifier()
           && a.startDate() == b.startDate();
}

int DayListContent::indexOf(const Events &events, const CalendarEvent &event)
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (isSameOccurrence(events.at(i), event))
            return int(i);
    }
    return -1;
}

int DayListContent::indexInEventLists(const CalendarEvent &event) const
{
    return indexOf(m_all, event);
}

CalendarEvent DayListContent::eventAtIndex(int index) const
{
    return index >= 0 && index < m_all.size() ? m_all.at(index) : CalendarEvent();
}

IndexPath DayListContent::removeFromUncheckedLists(const CalendarEvent &event)
{
    if (m_allDayNoCheck) {
        if (const int row = indexOf(*m_allDayNoCheck, event); row >= 0) {
            m_allDayNoCheck->removeAt(row);
            return {m_sections.ROW_ALLDAY, row};
        }
    }
    if (m_timedNoCheck) {
        if (const int row = indexOf(*m_timedNoCheck, event); row >= 0) {
            m_timedNoCheck->removeAt(row);
            return {m_sections.ROW_NO_ALLDAY, row};
        }
    }
    return {};
}

IndexPath DayListContent::removeOccurrence(const CalendarEvent &event)
{
    IndexPath shown;
    for (const int section : {m_sections.ROW_ALLDAY, m_sections.ROW_NO_ALLDAY}) {
        if (const Events *events = targetSourceArrayInSection(section)) {
            if (const int row = indexOf(*events, event); row >= 0) {
                shown = {section, row};
                break;
            }
        }
    }
    if (const int at = indexOf(m_all, event); at >= 0)
        m_all.removeAt(at);
    for (std::optional<Events> *slot : {&m_allDay, &m_timed, &m_allDayNoCheck, &m_timedNoCheck}) {
        if (!*slot)
            continue;
        if (const int at = indexOf(**slot, event); at >= 0)
            (*slot)->removeAt(at);
    }
    return shown;
}

QDateTime DayListContent::nextScheduleAfter(const QDateTime &now) const
{
    for (const CalendarEvent &event : value(m_timedNoCheck)) {
        if (event.startDate() > now)
            return event.startDate();
    }
    return {};
}
