#include "core/eventrenewoperation.h"

#include "core/dayquery.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/keyutil.h"
#include "core/plovikappdelegatedelegate.h"

namespace {

EventRenewOperation::DaySnapshot defaultSnapshot(int /*dayOffset*/)
{
    return {};
}

bool isTickedOn(const CalendarEvent &event, const QDateTime &viewedDay, const KeyTable &checks)
{
    const QString key = KeyUtil::getKeyWithEventIdentifier(
        event.eventIdentifier(), KeyUtil::getTargetDate(viewedDay, event.startDate()));
    return !key.isEmpty() && checks.contains(key);
}

} // namespace

void EventRenewOperation::run()
{
    if (!isCancelled()) {
        const DaySnapshot snapshot = m_source ? m_source(m_dayOffset) : defaultSnapshot(m_dayOffset);
        buildLists(snapshot.events, snapshot.checks);
    } else {
        std::lock_guard lock(m_mutex);
        m_lists.cancelled = true;
    }
    handOver();
}

void EventRenewOperation::buildLists(const QList<CalendarEvent> &events, const KeyTable &checks)
{
    std::vector<DayListOrder::Entry> entries;
    entries.reserve(size_t(events.size()));
    for (const CalendarEvent &event : events)
        entries.push_back({event.startDate(), event.calendar().title(), event.title(), event.isAllDay()});

    Lists lists;
    lists.all.reserve(events.size());
    for (int position : DayListOrder::sortedPositions(entries)) {
        const CalendarEvent &event = events[position];
        lists.all.append(event);
        (event.isAllDay() ? lists.allDay : lists.timed).append(event);
    }

    m_todayDate = DayQuery::dayStart(m_dayOffset);
    const QDateTime now = Clock::now();
    const auto colorOf = [&](const CalendarEvent &event) {
        return DayListOrder::colorClass(event.isAllDay(), event.startDate(), m_dayOffset, now);
    };

    bool cancelled = false;
    for (const CalendarEvent &event : std::as_const(lists.allDay)) {
        if ((cancelled = isCancelled()))
            break;
        if (isTickedOn(event, m_todayDate, checks))
            continue;
        lists.allDayNoCheck.append(event);
        if (colorOf(event) == DayListOrder::Overdue)
            ++lists.redCount;
    }
    for (qsizetype i = 0; !cancelled && i < lists.timed.size(); ++i) {
        if ((cancelled = isCancelled()))
            break;
        const CalendarEvent &event = lists.timed.at(i);
        if (isTickedOn(event, m_todayDate, checks))
            continue;
        lists.timedNoCheck.append(event);
        // Every counted event names itself, an untitled one with "".
        const QString title = event.title().isNull() ? QStringLiteral("") : event.title();
        switch (colorOf(event)) {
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
    return DayListOrder::colorClass(event.isAllDay(), event.startDate(), m_dayOffset, Clock::now());
}
