#include "editing/postpone/postponemover.h"

#include "core/calendar/eventmanager.h"
#include "core/interfaces/coreshell.h"
#include "editing/postpone/postponerules.h"

CalendarEvent PostponeMover::getTargetWithCopyMode(bool copy)
{
    m_copying = copy;
    m_starTheCopy = false;
    m_nextStarEvent = {};
    if (!copy)
        return m_targetEvent;
    m_starTheCopy = EventManager::sharedManager()->getStarWithEvent(m_targetEvent);
    return m_eventUtil.eventWithcopyEvent(m_targetEvent);
}

void PostponeMover::moveDay(CalendarEvent &event, const PostponeSettings &settings, int tag)
{
    const QDateTime oldStart = event.startDate();
    const PostponeRules::DayMove move = PostponeRules::dayMove(settings, tag);
    (void)m_eventUtil.moveDayCodeEvent(event, move.dayCode);
    moved(event, oldStart, move.flaggedDay ? QList<int>{*move.flaggedDay} : QList<int>{});
}

void PostponeMover::moveTime(CalendarEvent &event, const PostponeSettings &settings, int tag)
{
    const QDateTime oldStart = event.startDate();
    const PostponeRules::TimeMove move = PostponeRules::timeMove(settings, tag);
    (void)m_eventUtil.moveMinuteEvent(event, move.minutes);
    moved(event, oldStart, move.flaggedDays);
}

void PostponeMover::moveBand(CalendarEvent &event, int band)
{
    const QDateTime oldStart = event.startDate();
    // The band move flags today's or tomorrow's list itself.
    (void)m_eventUtil.moveMornitnWithEvent(event, band);
    moved(event, oldStart, {});
}

void PostponeMover::moveWeekday(CalendarEvent &event, int weekday)
{
    const QDateTime oldStart = event.startDate();
    (void)m_eventUtil.moveWeekDayEvent(event, weekday);
    moved(event, oldStart, {});
}

void PostponeMover::moveToDate(CalendarEvent &event, const QDateTime &date)
{
    const QDateTime oldStart = event.startDate();
    (void)m_eventUtil.moveEvent(event, date);
    moved(event, oldStart, {});
}

void PostponeMover::moved(const CalendarEvent &event, const QDateTime &oldStart, const QList<int> &flagged)
{
    const auto shell = CoreShell::current();
    for (const int day : PostponeRules::withMovedDays(flagged, oldStart, event.startDate()))
        shell->setReloadFlgOffset(day);
    if (!m_copying)
        m_targetEvent = event;
    else if (m_starTheCopy)
        m_nextStarEvent = event;
}

void PostponeMover::commitEvent(CalendarEvent &event)
{
    const bool committed = m_eventUtil.commitMove(event);
    if (!m_copying)
        m_targetEvent = event;
    const CalendarEvent copy = std::exchange(m_nextStarEvent, {});
    m_starTheCopy = false;
    m_copying = false;
    // An unsaved copy has no key and takes no star.
    if (committed && !copy.isNull() && !copy.eventIdentifier().isEmpty()) {
        const auto manager = EventManager::sharedManager();
        manager->setStarWithEvent(copy);
        (void)manager->autoSaveCheck();
    }
}
