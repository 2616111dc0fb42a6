#pragma once

#include "core/dayquery/daysnapshot.h"
#include "core/foundation/serialqueue.h"

#include <atomic>
#include <memory>

class PlovikAppDelegateDelegate;

// Counts one day for the mini calendar's mark on the serial loading queue:
// how many events the day's list would show and how many of them are not
// ticked on that day. Then it hands the counts to its delegate on the main
// thread and waits there. A cancelled count hands over nothing, so the day's
// mark keeps its last state until it is counted again.
class CalendarDotsOperation : public QueueOperation
{
public:
    CalendarDotsOperation() = default;

    // The operation the refresh machinery queues for a day of its mark queue.
    static std::shared_ptr<QueueOperation> forDay(int dayOffset, std::weak_ptr<PlovikAppDelegateDelegate> delegate);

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
    // Calls the delegate's finishRefreshCalDot (main thread).
    void finishCall();

    // The name is spelled so: the number of the day's events.
    int tontalCnt() const { return m_tontalCnt; }
    int uncompCnt() const { return m_uncompCnt; }

private:
    int m_dayOffset = 0;
    std::weak_ptr<PlovikAppDelegateDelegate> m_delegate;
    DayOccurrencesSource m_source;
    std::atomic_int m_tontalCnt{0};
    std::atomic_int m_uncompCnt{0};
};
