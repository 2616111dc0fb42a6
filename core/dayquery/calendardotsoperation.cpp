#include "core/dayquery/calendardotsoperation.h"

#include "core/dayquery/dayquery.h"
#include "core/dayquery/dayticks.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/plovikappdelegatedelegate.h"

std::shared_ptr<QueueOperation> CalendarDotsOperation::forDay(int dayOffset,
                                                              std::weak_ptr<PlovikAppDelegateDelegate> delegate)
{
    auto operation = std::make_shared<CalendarDotsOperation>();
    operation->setFlgDayOffset(dayOffset);
    operation->setDelegate(std::move(delegate));
    return operation;
}

void CalendarDotsOperation::run()
{
    // A count cancelled before its turn reads nothing and tells nothing.
    if (isCancelled())
        return;
    const DayOccurrences day = m_source ? m_source(m_dayOffset) : DayOccurrences::ofDay(m_dayOffset);
    if (!countDay(day.occurrences, day.checks))
        return;
    MainThread::runBlocking([this] { finishCall(); });
}

bool CalendarDotsOperation::countDay(const QList<EventOccurrence> &occurrences, const KeyTable &checks)
{
    // The list's order changes no count, so the occurrences are not sorted here.
    m_tontalCnt = int(occurrences.size());
    m_uncompCnt = 0;
    const DayTicks ticks(checks, DayQuery::dayStart(m_dayOffset));
    int unticked = 0;
    for (const EventOccurrence &occurrence : occurrences) {
        if (isCancelled())
            return false;
        if (!ticks.isTicked(occurrence))
            ++unticked;
    }
    m_uncompCnt = unticked;
    return true;
}

void CalendarDotsOperation::finishCall()
{
    if (const auto delegate = m_delegate.lock())
        delegate->finishRefreshCalDot(m_dayOffset, m_tontalCnt, m_uncompCnt);
}
