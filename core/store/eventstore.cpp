#include "core/store/eventstore.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"

#include <QPointer>

#include <atomic>
#include <mutex>

namespace {

std::mutex factoryMutex;
EventStore::Factory &factorySlot()
{
    static EventStore::Factory factory;
    return factory;
}

std::atomic<quint64> nextInstanceId{1};

} // namespace

QString EventStore::changedNotification()
{
    return PostNames::EventStoreChangedNotification;
}

void EventStore::setFactory(Factory factory)
{
    std::lock_guard lock(factoryMutex);
    factorySlot() = std::move(factory);
}

std::shared_ptr<EventStore> EventStore::create()
{
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = factorySlot();
    }
    return factory ? factory() : nullptr;
}

std::shared_ptr<EventStore> EventStore::adopt(EventStore *store)
{
    return std::shared_ptr<EventStore>(store, [](EventStore *doomed) {
        if (MainThread::isCurrent()) {
            delete doomed;
            return;
        }
        // Its timers and watchers belong to the main thread.
        MainThread::later([doomed] { delete doomed; });
    });
}

EventStore::EventStore(QObject *parent) : QObject(parent), m_instanceId(nextInstanceId++) {}

EventStore::~EventStore() = default;

EventCalendar EventStore::calendarWithIdentifier(const QString &calendarIdentifier) const
{
    const QList<EventCalendar> calendars = calendarsForEntityType(EntityTypeEvent);
    for (const EventCalendar &calendar : calendars) {
        if (calendar.calendarIdentifier() == calendarIdentifier)
            return calendar;
    }
    return {};
}

EventPredicate EventStore::predicateForEventsWithStartDate(const QDateTime &startDate, const QDateTime &endDate,
                                                           const std::optional<QList<EventCalendar>> &calendars) const
{
    EventPredicate predicate;
    predicate.startDate = startDate;
    predicate.endDate = endDate;
    predicate.calendars = calendars;
    return predicate;
}

void EventStore::announceChange()
{
    emit storeChanged();
    NotificationCenter::defaultCenter().post(changedNotification());
}
