#pragma once

#include "core/dayquery/daysnapshot.h"
#include "core/foundation/serialqueue.h"

#include <atomic>
#include <memory>

class PlovikAppDelegateDelegate;

// Counts days for the mini calendar's marks on the serial loading queue: for
// each, how many events the day's list would show and how many of them are
// not ticked on that day. Then it hands the counts of all its days to its
// delegate in one call to the main thread and waits there: a grid of six
// weeks costs one wait, not 42. A cancelled count hands over the days it
// finished and nothing of the others, whose marks keep their last state;
// the days it did not finish go back to the delegate (returnCalDots) to be
// counted again.
class CalendarDotsOperation : public QueueOperation
{
public:
    CalendarDotsOperation() = default;

    // The operation of days counted in this order.
    static std::shared_ptr<QueueOperation> forDays(QList<int> dayOffsets,
                                                   std::weak_ptr<PlovikAppDelegateDelegate> delegate);

    void setFlgDayOffset(int dayOffset) { m_dayOffset = dayOffset; }
    int flgDayOffset() const { return m_dayOffset; }
    void setDelegate(std::weak_ptr<PlovikAppDelegateDelegate> delegate) { m_delegate = std::move(delegate); }

    // Where the day is read from; without one, the day query and the
    // wrapper's tick table.
    void setSnapshotSource(DayOccurrencesSource source) { m_source = std::move(source); }

    // The queue's body.
    void run() override;
    // Counts the day's events and the unticked ones; false when a cancel cut
    // the count short (uncompCnt then stays 0).
    bool countDay(const QList<EventOccurrence> &occurrences, const KeyTable &checks);

    // The name is spelled so: the number of the last counted day's events.
    int tontalCnt() const { return m_tontalCnt; }
    int uncompCnt() const { return m_uncompCnt; }

private:
    struct DayCounts
    {
        int dayOffset;
        int tontalCnt;
        int uncompCnt;
    };

    // The delegate's finishRefreshCalDot for each day, in one wait (main thread).
    void finishCalls(const QList<DayCounts> &counted);

    int m_dayOffset = 0;
    QList<int> m_days;
    std::weak_ptr<PlovikAppDelegateDelegate> m_delegate;
    DayOccurrencesSource m_source;
    std::atomic_int m_tontalCnt{0};
    std::atomic_int m_uncompCnt{0};
};
