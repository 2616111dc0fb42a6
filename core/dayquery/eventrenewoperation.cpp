#include "core/dayquery/eventrenewoperation.h"

#include "core/dayquery/dayquery.h"
#include "core/dayquery/dayticks.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/dayquery/loadedday.h"
#include "core/interfaces/plovikappdelegatedelegate.h"

namespace {

// Start instants of a day's events. A local-time conversion asks the C
// library, which looks at the zone file each time; on a day without an offset
// change every start of that day shares the day's offset, so only starts of
// other days (events spanning into the day) need the conversion.
class StartInstants
{
public:
    explicit StartInstants(const QDateTime &dayStart)
        : m_day(dayStart.date()), m_offsetMSecs(qint64(dayStart.offsetFromUtc()) * 1000),
          m_uniform(dayStart.offsetFromUtc() == QDateTime(m_day, QTime(23, 59, 59)).offsetFromUtc())
    {
    }

    qint64 of(const QDateTime &start) const
    {
        if (m_uniform && start.timeSpec() == Qt::LocalTime && start.date() == m_day)
            return QDateTime(m_day, start.time(), Qt::UTC).toMSecsSinceEpoch() - m_offsetMSecs;
        return start.toMSecsSinceEpoch();
    }

private:
    QDate m_day;
    qint64 m_offsetMSecs;
    bool m_uniform;
};

} // namespace

void EventRenewOperation::run()
{
    if (!isCancelled()) {
        const DaySnapshot snapshot = m_source ? m_source(m_dayOffset) : DaySnapshot::ofDay(m_dayOffset);
        buildLists(snapshot.events, snapshot.checks);
    } else {
        std::lock_guard lock(m_mutex);
        m_lists.cancelled = true;
    }
    handOver();
}

void EventRenewOperation::buildLists(const QList<CalendarEvent> &events, const KeyTable &checks)
{
    m_todayDate = DayQuery::dayStart(m_dayOffset);
    const StartInstants instants(m_todayDate);
    std::vector<DayListOrder::Entry> entries;
    entries.reserve(size_t(events.size()));
    for (const CalendarEvent &event : events)
        entries.push_back({instants.of(event.startDate()), event.calendar().title(), event.title(), event.isAllDay()});

    Lists lists;
    std::vector<qint64> allDayStarts, timedStarts;
    lists.all.reserve(events.size());
    for (int position : DayListOrder::sortedPositions(entries)) {
        const CalendarEvent &event = events[position];
        lists.all.append(event);
        if (event.isAllDay()) {
            lists.allDay.append(event);
            allDayStarts.push_back(entries[size_t(position)].startMSecs);
        } else {
            lists.timed.append(event);
            timedStarts.push_back(entries[size_t(position)].startMSecs);
        }
    }

    const DayTicks ticks(checks, m_todayDate);
    const qint64 now = Clock::nowMSecsSinceEpoch();

    bool cancelled = false;
    for (qsizetype i = 0; i < lists.allDay.size(); ++i) {
        if ((cancelled = isCancelled()))
            break;
        const CalendarEvent &event = lists.allDay.at(i);
        if (ticks.isTicked(event))
            continue;
        lists.allDayNoCheck.append(event);
        if (DayListOrder::colorClass(true, allDayStarts[size_t(i)], m_dayOffset, now) == DayListOrder::Overdue)
            ++lists.redCount;
    }
    for (qsizetype i = 0; !cancelled && i < lists.timed.size(); ++i) {
        if ((cancelled = isCancelled()))
            break;
        const CalendarEvent &event = lists.timed.at(i);
        if (ticks.isTicked(event))
            continue;
        lists.timedNoCheck.append(event);
        // Every counted event names itself, an untitled one with "".
        const QString title = event.title().isNull() ? QStringLiteral("") : event.title();
        switch (DayListOrder::colorClass(false, timedStarts[size_t(i)], m_dayOffset, now)) {
        case DayListOrder::Overdue:
            ++lists.redCount;
            lists.redTitles.append(title);
            break;
        case DayListOrder::Imminent:
            lists.yellowTitles.append(title);
            break;
        case DayListOrder::Plain:
            break;
        }
    }
    lists.cancelled = cancelled;

    std::lock_guard lock(m_mutex);
    m_lists = std::move(lists);
}

void EventRenewOperation::handOver()
{
    // Also a cut-short load goes to the main thread: no delegate call ever runs
    // on the queue's thread.
    MainThread::runBlocking([this] { finishCall(); });
}

void EventRenewOperation::finishCall()
{
    if (const auto delegate = m_delegate.lock())
        delegate->finishRefreshArrayData(*this);
    std::lock_guard lock(m_mutex);
    m_lists.all.clear();
    m_lists.allDay.clear();
    m_lists.timed.clear();
    m_lists.allDayNoCheck.clear();
    m_lists.timedNoCheck.clear();
}

bool EventRenewOperation::wasCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.cancelled;
}

QList<CalendarEvent> EventRenewOperation::arEventLists() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.all;
}

QList<CalendarEvent> EventRenewOperation::arAlldayEventLists() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.allDay;
}

QList<CalendarEvent> EventRenewOperation::arNoAlldayEventLists() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.timed;
}

QList<CalendarEvent> EventRenewOperation::arAlldayEventLists_NoCheck() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.allDayNoCheck;
}

QList<CalendarEvent> EventRenewOperation::arNoAlldayEventLists_NoCheck() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.timedNoCheck;
}

int EventRenewOperation::redEventCount() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.redCount;
}

QStringList EventRenewOperation::arRedEventTitles() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.redTitles;
}

QStringList EventRenewOperation::arYellowEventTitles() const
{
    std::lock_guard lock(m_mutex);
    return m_lists.yellowTitles;
}

LoadedDay EventRenewOperation::loadedDay() const
{
    std::lock_guard lock(m_mutex);
    LoadedDay day;
    day.dayOffset = m_dayOffset;
    day.arAlldayEventLists = m_lists.allDay;
    day.arAlldayEventLists_NoCheck = m_lists.allDayNoCheck;
    day.arEventLists = m_lists.all;
    day.arNoAlldayEventLists = m_lists.timed;
    day.arNoAlldayEventLists_NoCheck = m_lists.timedNoCheck;
    day.redEventCount = m_lists.redCount;
    day.arRedEventTitles = m_lists.redTitles;
    day.arYellowEventTitles = m_lists.yellowTitles;
    day.cancelled = m_lists.cancelled;
    return day;
}

QList<CalendarEvent> EventRenewOperation::eventsWithAllDay(bool allDay) const
{
    QList<CalendarEvent> out;
    for (const CalendarEvent &event : arEventLists()) {
        if (event.isAllDay() == allDay)
            out.append(event);
    }
    return out;
}

int EventRenewOperation::checkEventBackColorType(const CalendarEvent &event) const
{
    return DayListOrder::colorClass(event.isAllDay(), event.startDate().toMSecsSinceEpoch(), m_dayOffset,
                                    Clock::nowMSecsSinceEpoch());
}
