#pragma once

#include "core/store/calendarevent.h"
#include "core/store/eventcalendar.h"
#include "core/store/eventoccurrence.h"
#include "core/store/eventpredicate.h"
#include "core/store/eventspan.h"
#include "core/store/storeerror.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// The calendar store: calendars, day queries over occurrences, saves with a
// span that are staged until commit(), removals that commit at once, and a
// change signal.
//
// Thread use: queries may run on any thread (the day loader queries from the
// serial queue while the main thread saves); implementations guard their
// state. Saves, commits and removals run on the main thread. storeChanged()
// is emitted, and the notification changedNotification posted, on the main
// thread after every change, the store's own or another program's.
class EventStore : public QObject
{
    Q_OBJECT
public:
    enum EntityType { EntityTypeEvent = 0, EntityTypeReminder = 1 };
    using AccessCompletion = std::function<void(bool granted, const StoreError &error)>;
    using Factory = std::function<std::shared_ptr<EventStore>()>;

    // The NotificationCenter post that follows every change of the store.
    static QString changedNotification();

    // How the application makes its store (the folder store in the
    // application, a fake in tests).
    static void setFactory(Factory factory);
    // A new store from the factory; nullptr when none is set. The store is
    // always destroyed on the main thread, whichever thread drops it last.
    static std::shared_ptr<EventStore> create();
    // Wraps a store made with new in a pointer that deletes it on the main thread.
    static std::shared_ptr<EventStore> adopt(EventStore *store);

    explicit EventStore(QObject *parent = nullptr);
    ~EventStore() override;

    // Unique per store object of the process; events remember their maker.
    quint64 instanceId() const { return m_instanceId; }

    // Calls completion on the main thread with the answer.
    virtual void requestAccessToEntityType(EntityType entityType, AccessCompletion completion) = 0;

    // In store order.
    virtual QList<EventCalendar> calendarsForEntityType(EntityType entityType) const = 0;
    EventCalendar calendarWithIdentifier(const QString &calendarIdentifier) const;
    // The calendar proposed for new events; null when there is none (no access).
    virtual EventCalendar defaultCalendarForNewEvents() const = 0;

    EventPredicate predicateForEventsWithStartDate(const QDateTime &startDate, const QDateTime &endDate,
                                                   const std::optional<QList<EventCalendar>> &calendars) const;
    // One event per occurrence overlapping the range, unsorted.
    virtual QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const = 0;
    // The same occurrences in the same order, without their events: for
    // counting the occurrences of many days.
    virtual QList<EventOccurrence> occurrencesMatchingPredicate(const EventPredicate &predicate) const = 0;

    // The stored state of an event: a series gives its first occurrence, a
    // "/RID=" identifier that detached occurrence. Null when unknown.
    virtual CalendarEvent eventWithIdentifier(const QString &identifier) const = 0;

    // Stages the event (commit() writes it, or at once when commit is true).
    // On success the event carries its identifier and new state.
    [[nodiscard]] virtual bool saveEvent(CalendarEvent &event, EventSpan span, bool commit,
                                         StoreError *error = nullptr) = 0;
    // Writes every staged save.
    [[nodiscard]] virtual bool commit(StoreError *error = nullptr) = 0;
    // Forgets the staged saves.
    virtual void reset() = 0;
    // Removes the occurrence (span 0) or it and the following ones (span 1)
    // and commits at once.
    [[nodiscard]] virtual bool removeEvent(const CalendarEvent &event, EventSpan span,
                                           StoreError *error = nullptr) = 0;

    // Looks for changes made by other programs, behind the call: what it
    // finds is told by storeChanged() as any change, and sourcesRefreshed()
    // follows once it is over.
    virtual void refreshSourcesIfNecessary() = 0;
    // Whether the last reading reached every source: a source that could not
    // be read lists none of its calendars, which says nothing of them.
    virtual bool didReadEverySource() const { return true; }
    // A first read of calendars the store had nothing of yet (a first start
    // on a big calendar), behind the calls: the files read so far and those
    // found. Their events are in no answer until it ends, which
    // storeChanged() tells. None when there is none under way. Any thread.
    struct FirstRead
    {
        qint64 read = 0;
        qint64 found = 0;
    };
    virtual std::optional<FirstRead> firstRead() const { return std::nullopt; }

signals:
    void storeChanged();
    // An answer left occurrences out of the calendar of that title (empty:
    // of every calendar): files over the store's work or memory budgets,
    // or over their calendar's share, were cut (they are named in the log).
    // Any thread.
    void occurrencesCut(const QString &calendarTitle);
    // Every refresh asked for before it was sent is over: the answers show
    // what they found. Main thread.
    void sourcesRefreshed();

protected:
    // Emits storeChanged() and posts changedNotification(); main thread only.
    void announceChange();

private:
    quint64 m_instanceId;
};
