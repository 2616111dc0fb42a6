#include "core/dayquery/calendardotsoperation.h"

#include "core/dayquery/dayquery.h"
#include "core/dayquery/dayticks.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/plovikappdelegatedelegate.h"

std::shared_ptr<QueueOperation> CalendarDotsOperation::forDays(QList<int> dayOffsets,
                                                               std::weak_ptr<PlovikAppDelegateDelegate> delegate)
{
    auto operation = std::make_shared<CalendarDotsOperation>();
    operation->m_days = std::move(dayOffsets);
    operation->setDelegate(std::move(delegate));
    return operation;
}

void CalendarDotsOperation::run()
{
    QList<DayCounts> counted;
    counted.reserve(m_days.size());
    // A count cancelled before its turn reads nothing.
    for (qsizetype next = 0; next < m_days.size() && !isCancelled(); ++next) {
        m_dayOffset = m_days[next];
        const DayOccurrences day = m_source ? m_source(m_dayOffset) : DayOccurrences::ofDay(m_dayOffset);
        if (!countDay(day.occurrences, day.checks))
            break;
        counted.append({m_dayOffset, m_tontalCnt, m_uncompCnt});
    }
    if (!counted.isEmpty())
        MainThread::runBlocking([this, &counted] { finishCalls(counted); });
    if (counted.size() < m_days.size()) {
        if (const auto delegate = m_delegate.lock())
            delegate->returnCalDots(m_days.mid(counted.size()));
    }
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

void CalendarDotsOperation::finishCalls(const QList<DayCounts> &counted)
{
    const auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    for (const DayCounts &day : counted)
        delegate->finishRefreshCalDot(day.dayOffset, day.tontalCnt, day.uncompCnt);
}
