#include "core/moves/eventutil.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/dates/minicalrange.h"
#include "core/dayquery/dayquery.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"

#include <utility>

namespace {

qint64 setting(const QString &key)
{
    return UserDefManager::sharedManager()->integerForKey(key);
}

// A day query over the selected calendars under the spanning setting.
template <class Item>
QList<Item> ofToday(int dayOffset,
                    QList<Item> (*query)(const EventStore &, const std::optional<QList<EventCalendar>> &, int,
                                         const std::function<int()> &))
{
    const auto manager = EventManager::sharedManager();
    const auto store = manager->eventStore();
    if (!store)
        return {};
    return query(*store, manager->getSelectedCalList(), dayOffset, [] { return int(setting(SettingsKeys::USERDEF_OVER_DAY_USE)); });
}

} // namespace

// --- Queries -------------------------------------------------------------------------

QList<CalendarEvent> EventUtil::getEventsTodayOffset(int dayOffset) const
{
    return ofToday(dayOffset, &DayQuery::eventsOfDay);
}

QList<EventOccurrence> EventUtil::getOccurrencesTodayOffset(int dayOffset) const
{
    return ofToday(dayOffset, &DayQuery::occurrencesOfDay);
}

QList<CalendarEvent> EventUtil::getEventsSearchword(const QString &word) const
{
    const auto manager = EventManager::sharedManager();
    const auto store = manager->eventStore();
    if (!store)
        return {};
    return DayQuery::eventsWithTitleContaining(*store, manager->getSelectedCalList(), word,
                                               MiniCalRange::minOffset(), MiniCalRange::maxOffset());
}

bool EventUtil::isPastDate(const QDateTime &date) const
{
    return date < Clock::now();
}

bool EventUtil::isPast(const CalendarEvent &event) const
{
    return isPastDate(event.startDate());
}

bool EventUtil::isToday(const CalendarEvent &event) const
{
    const DateUtil du;
    return du.getStrYMDAtDate(event.startDate()) == du.getStrYMDAtDate(Clock::now());
}

QString EventUtil::getShortDate(const CalendarEvent &event) const
{
    if (event.isAllDay())
        return CommonLangTools::isJa() ? QStringLiteral("終日") : QStringLiteral("AllDay");
    return CommonDateFormTools::formatStringFromTimeShort(event.startDate());
}

// --- Moves ---------------------------------------------------------------------------

EventTimes EventUtil::timesOf(const CalendarEvent &event)
{
    return EventTimes{event.startDate(), event.endDate(), event.isAllDay()};
}

int EventUtil::defaultLength()
{
    return EventManager::sharedManager()->getDefaultEventLength();
}

bool EventUtil::applyMove(CalendarEvent &event, const EventTimes &target, MarkMove::Tick tick, bool countsDayStar)
{
    const auto manager = EventManager::sharedManager();
    const CalendarEvent original = event;
    event.setAllDay(target.allDay);
    event.setStartDate(target.start);
    event.setEndDate(target.end);
    if (!manager->eventSave(event)) {
        // Nothing moved: the fields stay, and so do the marks on the old start.
        event = original;
        return false;
    }
    // Marks move only once the store took the move.
    m_uncommitted.push_back(
        {original, event.eventIdentifier(), manager->moveMarks(original, event, tick, countsDayStar)});
    return true;
}

bool EventUtil::commitMove(CalendarEvent &event)
{
    const std::vector<Uncommitted> moves = std::exchange(m_uncommitted, {});
    if (EventManager::sharedManager()->commitEvent())
        return true;
    // The failed commit rebuilt the wrapper: the marks go back into the
    // tables it uses now, the latest move first.
    const auto manager = EventManager::sharedManager();
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        manager->undoMarks(it->marks);
        if (it->savedIdentifier == event.eventIdentifier())
            event = it->original;
    }
    return false;
}

bool EventUtil::moveEvent(CalendarEvent &event, const QDateTime &date)
{
    return applyMove(event, MoveTargets::atDate(timesOf(event), date), MarkMove::Tick::Follows, true);
}

bool EventUtil::moveTodayEvent(CalendarEvent &event)
{
    return moveEvent(event, moveToday(event.startDate()));
}

bool EventUtil::moveNextMonth(CalendarEvent &event)
{
    return applyMove(event, MoveTargets::nextMonth(timesOf(event)), MarkMove::Tick::Follows, true);
}

bool EventUtil::move1stNextMonth(CalendarEvent &event)
{
    return applyMove(event, MoveTargets::firstOfNextMonth(timesOf(event)), MarkMove::Tick::Follows, true);
}

bool EventUtil::moveAroundNextMonth(CalendarEvent &event)
{
    return applyMove(event, MoveTargets::aroundNextMonth(timesOf(event)), MarkMove::Tick::Follows, true);
}

bool EventUtil::moveMornitnWithEvent(CalendarEvent &event, int band)
{
    const QString key = SettingsKeys::zurasiTimezone(band);
    const int minutes = key.isEmpty() ? 0
                                      : UtilZurasiStrChange::timezoneValue(
                                            int(UserDefManager::sharedManager()->integerForKey(key)));
    const MoveTargets::BandTarget target = MoveTargets::bandTarget(minutes);
    CoreShell::current()->setReloadFlgOffset(target.tomorrow ? 1 : 0);
    const EventTimes timed = MoveTargets::alldayOff(timesOf(event), defaultLength());
    return applyMove(event, MoveTargets::atDate(timed, target.date), MarkMove::Tick::Follows, true);
}

bool EventUtil::moveHourEvent(CalendarEvent &event, int hours)
{
    return applyMove(event, MoveTargets::hourOffset(timesOf(event), hours, defaultLength()), MarkMove::Tick::Follows, false);
}

bool EventUtil::moveMinuteEvent(CalendarEvent &event, int minutes)
{
    const bool fromStart = setting(SettingsKeys::USERDEF_ZURASI_TIME_MODE) != 0;
    return applyMove(event, MoveTargets::minuteOffset(timesOf(event), minutes, fromStart, defaultLength()),
                     MarkMove::Tick::Follows, false);
}

bool EventUtil::moveHourEvent(CalendarEvent &event, int hour, int minute)
{
    return applyMove(event, MoveTargets::setHourMinute(timesOf(event), hour, minute, defaultLength()),
                     MarkMove::Tick::Follows, false);
}

bool EventUtil::moveDayEvent(CalendarEvent &event, int days)
{
    return applyMove(event, MoveTargets::dayOffset(timesOf(event), days), MarkMove::Tick::FollowsStarredOnly, false);
}

bool EventUtil::moveAround7Days(CalendarEvent &event)
{
    return applyMove(event, MoveTargets::around7Days(timesOf(event)), MarkMove::Tick::FollowsStarredOnly, false);
}

bool EventUtil::moveWeekDayEvent(CalendarEvent &event, int weekday, int offset)
{
    return applyMove(event, MoveTargets::weekdayOffset(timesOf(event), weekday, offset),
                     MarkMove::Tick::FollowsStarredOnly, false);
}

bool EventUtil::moveAroundNextWeek(CalendarEvent &event)
{
    return applyMove(event, MoveTargets::aroundNextWeek(timesOf(event)), MarkMove::Tick::FollowsStarredOnly, false);
}

bool EventUtil::moveDayCodeEvent(CalendarEvent &event, int dayCode)
{
    switch (dayCode) {
    case 15: return moveAround7Days(event);
    case 16: return moveAroundNextWeek(event);
    case 17: return moveNextMonth(event);
    case 18: return move1stNextMonth(event);
    case 19: return moveAroundNextMonth(event);
    default: return moveDayEvent(event, dayCode);
    }
}

CalendarEvent &EventUtil::alldayOff_event(CalendarEvent &event) const
{
    const EventTimes timed = MoveTargets::alldayOff(timesOf(event), defaultLength());
    event.setAllDay(timed.allDay);
    event.setStartDate(timed.start);
    event.setEndDate(timed.end);
    return event;
}

QDateTime EventUtil::moveToday(const QDateTime &date) const
{
    return MoveTargets::moveToday(date);
}

CalendarEvent EventUtil::eventWithcopyEvent(const CalendarEvent &event) const
{
    const auto store = EventManager::sharedManager()->eventStore();
    if (!store)
        return {};
    CalendarEvent copy = CalendarEvent::eventWithEventStore(*store);
    copy.setTitle(event.title());
    copy.setLocation(event.location());
    copy.setAllDay(event.isAllDay());
    copy.setStartDate(event.startDate());
    copy.setEndDate(event.endDate());
    copy.setRecurrenceRules(event.recurrenceRules());
    copy.setCalendar(event.calendar());
    copy.setAlarms(event.alarms());
    copy.setAvailability(event.availability());
    copy.setUrl(event.url());
    copy.setNotes(event.notes());
    return copy;
}
