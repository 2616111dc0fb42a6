#include "core/calendar/eventmarks.h"

#include "core/calendar/eventfinder.h"
#include "core/checks/keyutil.h"
#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/dates/minicalrange.h"
#include "core/foundation/clock.h"

namespace {

constexpr qint64 kCleanCheckSeconds = 777600; // nine days

QString baseDay(const QDateTime &date)
{
    return CommonDateFormTools::getBaseDateFormat(date);
}

} // namespace

EventMarks::EventMarks(EventFinder &finder) : m_finder(finder) {}

QString EventMarks::tickKey(const CalendarEvent &event, const QDateTime &date) const
{
    if (event.isNull())
        return {};
    return KeyUtil::getKeyWithEvent(event, KeyUtil::getTargetDate(date, event));
}

QString EventMarks::starKey(const CalendarEvent &event)
{
    if (event.isNull())
        return {};
    return KeyUtil::getKeyWithEvent(event, event.startDate());
}

QString EventMarks::dayKey(const CalendarEvent &event, const QDateTime &day) const
{
    if (event.isNull())
        return {};
    return m_finder.getEventKeyWithStrDate(baseDay(day), event.eventIdentifier());
}

void EventMarks::setCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
{
    m_tables->setCheck(tickKey(event, date));
}

void EventMarks::removeCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
{
    m_tables->removeCheck(tickKey(event, date));
}

bool EventMarks::getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const
{
    return m_tables->hasCheck(tickKey(event, date));
}

void EventMarks::setCheckDate(const QString &dayText, const QString &identifier)
{
    m_tables->setCheck(m_finder.getEventKeyWithStrDate(dayText, identifier));
}

void EventMarks::removeCheckDate(const QString &dayText, const QString &identifier)
{
    m_tables->removeCheck(m_finder.getEventKeyWithStrDate(dayText, identifier));
}

bool EventMarks::getCheckSDate(const QString &dayText, const QString &identifier) const
{
    return m_tables->hasCheck(m_finder.getEventKeyWithStrDate(dayText, identifier));
}

void EventMarks::setStarWithEvent(const CalendarEvent &event)
{
    m_tables->setChanged(true);
    if (!event.isNull() && !event.eventIdentifier().isEmpty())
        m_tables->setStar(starKey(event), QStringLiteral("*"));
}

void EventMarks::removeStarWithEvent(const CalendarEvent &event)
{
    m_tables->removeStar(starKey(event));
}

bool EventMarks::getStarWithEvent(const CalendarEvent &event) const
{
    return m_tables->hasStar(starKey(event));
}

void EventMarks::moveStarWithOldEvent(const CalendarEvent &event, const QDateTime &date)
{
    if (event.isNull())
        return;
    m_tables->moveStarCountingUp(dayKey(event, event.startDate()), dayKey(event, date));
}

MarkMove EventMarks::moveMarks(const CalendarEvent &from, const CalendarEvent &moved, MarkMove::Tick tick,
                               bool countsDayStar)
{
    if (from.isNull() || moved.isNull())
        return {};
    MarkMove move({starKey(from), countsDayStar ? dayKey(from, from.startDate()) : QString()},
                  {starKey(moved), countsDayStar ? dayKey(from, moved.startDate()) : QString()}, tick,
                  countsDayStar);
    // A save that fails keeps the tables changed for the next one.
    if (move.apply(*m_tables))
        (void)autoSaveCheck();
    return move;
}

void EventMarks::undoMarks(const MarkMove &move)
{
    if (!move.moved())
        return;
    move.undo(*m_tables);
    (void)autoSaveCheck();
}

int EventMarks::getStarTimesWithEventkey(const QString &key) const
{
    return CheckTables::starTimes(m_tables->starValue(key));
}

int EventMarks::getStarTimesWithEvent(const CalendarEvent &event) const
{
    if (event.isNull())
        return 0;
    return getStarTimesWithEventkey(dayKey(event, event.startDate()));
}

QMap<QString, CalendarEvent> EventMarks::delayStarsAtTimes(int times)
{
    QMap<QString, CalendarEvent> result;
    for (const QString &key : m_tables->starKeysWithTimesAtLeast(times)) {
        const CalendarEvent event = m_finder.eventWithEventkey(key);
        if (!event.isNull())
            result.insert(key, event);
    }
    return result;
}

QStringList EventMarks::eventKeysPastStars() const
{
    return m_tables->starKeysBefore(baseDay(Clock::now()));
}

QStringList EventMarks::eventKeysExpirationStars() const
{
    const QDateTime firstShown = DateUtil().dateByAddingDay(Clock::now(), MiniCalRange::minOffset());
    return m_tables->starKeysBefore(baseDay(firstShown));
}

void EventMarks::cleanCheck()
{
    m_tables->removeKeysBefore(baseDay(Clock::now().addSecs(-kCleanCheckSeconds)));
}

EventMarks::Outcome EventMarks::resetCheck()
{
    m_tables->reset();
    return autoSaveCheck();
}

// --- Persistence ------------------------------------------------------------------

EventMarks::Outcome EventMarks::autoSaveCheck()
{
    return CheckPersistence::autoSaveCheck(m_tables);
}

EventMarks::Outcome EventMarks::saveCheck()
{
    return CheckPersistence::saveCheck(m_tables);
}

EventMarks::Outcome EventMarks::autoSaveCheckNow()
{
    if (!m_tables->isChanged())
        return Outcome::Done;
    return CheckPersistence::saveCheckNow(m_tables);
}

void EventMarks::saveGUDCheck()
{
    CheckPersistence::saveGUDCheck(*m_tables);
}

EventMarks::Outcome EventMarks::loadCheck()
{
    return CheckPersistence::loadCheck(m_tables);
}
