#include "core/calendar/eventmanager.h"

#include "core/calendar/eventkeymigration.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/reminders/eventautodelete.h"
#include "core/reminders/eventreminderhost.h"
#include "core/reminders/eventreminders.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEventManager, "plovik.eventmanager")

namespace {

struct Shared
{
    std::mutex mutex;
    std::shared_ptr<EventManager> instance;
    // The wrapper the main thread is making. Making it may wait for a save of
    // the tick files and serve the workers' requests meanwhile; a request for
    // the wrapper then gets this one.
    std::shared_ptr<EventManager> underConstruction;
};

Shared &shared()
{
    static Shared s;
    return s;
}

} // namespace

// --- Life -------------------------------------------------------------------

std::shared_ptr<EventManager> EventManager::sharedManager()
{
    {
        std::lock_guard lock(shared().mutex);
        if (shared().instance)
            return shared().instance;
        if (shared().underConstruction && MainThread::isCurrent())
            return shared().underConstruction;
    }
    if (!MainThread::isCurrent()) {
        // Made on the main thread only, so that its store's signals and
        // timers live there; a worker waits for it.
        std::shared_ptr<EventManager> made;
        MainThread::runBlocking([&made] { made = sharedManager(); });
        return made;
    }
    const std::shared_ptr<EventManager> made = makeOnMainThread();
    std::lock_guard lock(shared().mutex);
    shared().instance = made;
    return made;
}

std::shared_ptr<EventManager> EventManager::makeOnMainThread(const CheckTables *unsaved)
{
    std::shared_ptr<EventManager> manager(new EventManager());
    {
        std::lock_guard lock(shared().mutex);
        shared().underConstruction = manager;
    }
    manager->init();
    if (unsaved) {
        // Still changed, so that the next save writes them.
        manager->tables().finishReload(unsaved->checks(), unsaved->stars());
        manager->tables().setChanged(true);
    }
    std::lock_guard lock(shared().mutex);
    shared().underConstruction.reset();
    return manager;
}

void EventManager::dropManager()
{
    std::shared_ptr<EventManager> dropped;
    {
        std::lock_guard lock(shared().mutex);
        dropped = std::move(shared().instance);
    }
    // Released outside the lock; holders on other threads keep theirs.
}

void EventManager::replaceOnMainThread(const EventManager *current, const CheckTables *unsaved)
{
    {
        std::lock_guard lock(shared().mutex);
        if (shared().instance.get() != current)
            return;
    }
    const std::shared_ptr<EventManager> fresh = makeOnMainThread(unsaved);
    std::shared_ptr<EventManager> dropped;
    std::lock_guard lock(shared().mutex);
    if (shared().instance.get() == current) {
        dropped = std::move(shared().instance);
        shared().instance = fresh;
    }
}

EventManager::EventManager()
    : m_store(EventStoreHolder::create()),
      m_finder(*m_store),
      m_marks(m_finder),
      m_calendars(*m_store),
      m_writer(*m_store, m_histories, [this] { dropAndForceReset(); })
{
}

EventManager::~EventManager() = default;

void EventManager::init()
{
    m_store->checkPrivacy();
    CheckPersistence::loadCheckNow(m_marks.tables());
}

CalendarEvent EventManager::selectedEvent() const
{
    std::lock_guard lock(m_fieldMutex);
    return m_selectedEvent;
}

void EventManager::setSelectedEvent(const CalendarEvent &event)
{
    std::lock_guard lock(m_fieldMutex);
    m_selectedEvent = event;
}

void EventManager::dataMigration()
{
    EventKeyMigration(m_marks, m_finder).dataMigration();
}

void EventManager::dropAndForceReset()
{
    // The new wrapper loads the tables from storage: unsaved ticks and stars
    // must be there first, or else go over in memory.
    const std::shared_ptr<CheckTables> &tables = m_marks.tables();
    const bool saved = !tables->isChanged() || CheckPersistence::saveCheckNow(tables) == Outcome::Done;
    if (!saved)
        qCWarning(lcEventManager) << "ticks and stars not saved before the rebuild; the new wrapper keeps them";
    // The replacement and its store are made on the main thread whichever
    // thread asked (a worker waits), so that the store's change signal reaches
    // the application. Until it is in place this one stays the shared one.
    MainThread::runBlocking([this, saved] { replaceOnMainThread(this, saved ? nullptr : m_marks.tables().get()); });
    forceReset();
}

void EventManager::forceReset()
{
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_FORCE_GO_TODAY);
}

namespace {

// The wrapper as the reminders and the automatic deletion see it.
class WrapperReminderHost final : public EventReminderHost
{
public:
    explicit WrapperReminderHost(EventManager &manager) : m_manager(manager) {}

    std::shared_ptr<EventStore> eventStore() const override { return m_manager.eventStore(); }
    QList<EventCalendar> calendarsShown() override { return m_manager.getSelectedCalList(); }
    bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const override
    {
        return m_manager.getCheckWithEvent(event, date);
    }
    bool eventRemove(const CalendarEvent &event, StoreError *error) override
    {
        return m_manager.eventRemoveQuietly(event, EventSpan::ThisEvent, error);
    }

private:
    EventManager &m_manager;
};

} // namespace

bool EventManager::setPostNotifWithEvent(const CalendarEvent &event)
{
    WrapperReminderHost host(*this);
    return EventReminders(host).setPostNotifWithEvent(event);
}

QDateTime EventManager::standBy24hLocalNotifications()
{
    WrapperReminderHost host(*this);
    return EventReminders(host).standBy24hLocalNotifications();
}

std::optional<EventReminders::ComingDay> EventManager::comingDayReminders()
{
    WrapperReminderHost host(*this);
    return EventReminders(host).comingDay();
}

QDateTime EventManager::postComingDayReminders(const QList<CalendarEvent> &answer, const QDateTime &now)
{
    WrapperReminderHost host(*this);
    return EventReminders(host).post(answer, now);
}

void EventManager::cancelNotificationEvent(const CalendarEvent &event)
{
    WrapperReminderHost host(*this);
    EventReminders(host).cancelNotificationEvent(event);
}

void EventManager::cancelAllNotification()
{
    WrapperReminderHost host(*this);
    EventReminders(host).cancelAllNotification();
}

void EventManager::execAutodel()
{
    WrapperReminderHost host(*this);
    EventAutoDelete(host).execAutodel();
}
