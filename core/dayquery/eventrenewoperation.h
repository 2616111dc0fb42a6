#pragma once

#include "core/checks/checktables.h"
#include "core/dayquery/daylistorder.h"
#include "core/dayquery/daysnapshot.h"
#include "core/foundation/serialqueue.h"
#include "core/store/calendarevent.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class PlovikAppDelegateDelegate;
struct LoadedDay;

// Loads one day for a day list on the serial loading queue: the day's events
// in list order, split into all-day and timed events, the ones not ticked on
// that day, and the count and titles of the overdue and imminent ones. Then it
// hands itself to its delegate on the main thread and waits until the
// delegate has taken the lists.
class EventRenewOperation : public QueueOperation
{
public:
    using DaySnapshot = ::DaySnapshot;
    using SnapshotSource = DaySnapshotSource;

    EventRenewOperation() = default;

    void setFlgDayOffset(int dayOffset) { m_dayOffset = dayOffset; }
    int flgDayOffset() const { return m_dayOffset; }
    void setDelegate(std::weak_ptr<PlovikAppDelegateDelegate> delegate) { m_delegate = std::move(delegate); }

    // Where the day is read from. Without one the loader reads the day query
    // and the wrapper's tick table.
    void setSnapshotSource(SnapshotSource source) { m_source = std::move(source); }

    // The queue's body; hands over on the main thread in every case.
    void run() override;
    // The lists from events as the store gave them; stops early when cancelled.
    void buildLists(const QList<CalendarEvent> &events, const KeyTable &checks);
    // Calls the delegate, then drops the five event lists (counts and titles stay).
    void finishCall();

    // True when a cancel cut the examination short.
    bool wasCancelled() const;

    QList<CalendarEvent> arEventLists() const;
    QList<CalendarEvent> arAlldayEventLists() const;
    QList<CalendarEvent> arNoAlldayEventLists() const;
    QList<CalendarEvent> arAlldayEventLists_NoCheck() const;
    QList<CalendarEvent> arNoAlldayEventLists_NoCheck() const;
    int redEventCount() const;
    QStringList arRedEventTitles() const;
    QStringList arYellowEventTitles() const;
    // All of the above at once, as a day list takes them.
    LoadedDay loadedDay() const;

    QList<CalendarEvent> getAlldayEvents() const { return eventsWithAllDay(true); }
    QList<CalendarEvent> getNoAlldayEvents() const { return eventsWithAllDay(false); }

    // 0 plain, 1 imminent, 2 overdue, for this operation's day and now.
    int checkEventBackColorType(const CalendarEvent &event) const;

private:
    struct Lists
    {
        QList<CalendarEvent> all;
        QList<CalendarEvent> allDay;
        QList<CalendarEvent> timed;
        QList<CalendarEvent> allDayNoCheck;
        QList<CalendarEvent> timedNoCheck;
        int redCount = 0;
        QStringList redTitles;
        QStringList yellowTitles;
        bool cancelled = false;
    };

    void handOver();
    QList<CalendarEvent> eventsWithAllDay(bool allDay) const;

    int m_dayOffset = 0;
    std::weak_ptr<PlovikAppDelegateDelegate> m_delegate;
    SnapshotSource m_source;
    QDateTime m_todayDate;

    mutable std::mutex m_mutex; // the property lock: each read or write of a field is whole
    Lists m_lists;
};
