#pragma once

#include <QList>

class EventRenewOperation;

// The receiver of loaded days: the application delegate implements it and
// passes the lists on to the day list of the operation's offset.
class PlovikAppDelegateDelegate
{
public:
    virtual ~PlovikAppDelegateDelegate() = default;

    // Always on the main thread, while the loader waits. The receiver takes
    // the lists it needs during the call; afterwards the operation drops them.
    // A load cut short by a cancel arrives too, with wasCancelled() set and the
    // lists only partly filled, so that the receiver can release what it holds.
    virtual void finishRefreshArrayData(EventRenewOperation &operation) = 0;

    // On the main thread, for a mark count of the mini calendar that was not
    // cancelled: the day's events and how many of them are not ticked.
    virtual void finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt)
    {
        (void)dayOffset;
        (void)tontalCnt;
        (void)uncompCnt;
    }

    // On the queue's thread: days that a cancelled mark count took and did
    // not hand over, in their order; they wait to be counted again.
    virtual void returnCalDots(const QList<int> &dayOffsets) { (void)dayOffsets; }
};
