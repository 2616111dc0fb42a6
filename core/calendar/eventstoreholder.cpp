#include "core/calendar/eventstoreholder.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/outsidetext.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/userdefmanager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEventStoreHolder, "plovik.eventmanager")

namespace {

// Other programs name calendars: a banner shows a line of it at most.
QString shortTitle(const QString &title)
{
    constexpr qsizetype kMost = 40;
    const QString line = title.simplified();
    if (line.size() <= kMost)
        return line;
    return OutsideText::cut(line, kMost).toString() + QChar(0x2026);
}

} // namespace

std::shared_ptr<EventStoreHolder> EventStoreHolder::create()
{
    return std::shared_ptr<EventStoreHolder>(new EventStoreHolder());
}

std::shared_ptr<EventStore> EventStoreHolder::eventStore()
{
    {
        std::lock_guard lock(m_storeMutex);
        if (m_eventStore)
            return m_eventStore;
    }
    // Stores are made on the main thread only, so that their change signal
    // and timers live there; a worker waits. Made outside the lock, so that
    // the main thread never waits for a worker here.
    std::shared_ptr<EventStore> store;
    MainThread::runBlocking([this, &store] {
        {
            std::lock_guard lock(m_storeMutex);
            store = m_eventStore;
        }
        if (store)
            return;
        store = EventStore::create();
        if (!store)
            qCWarning(lcEventStoreHolder) << "no calendar store installed";
        else
            QObject::connect(store.get(), &EventStore::occurrencesCut, store.get(),
                             [weak = weak_from_this()](const QString &calendarTitle) {
                                 if (auto self = weak.lock())
                                     self->announceOccurrencesCut(calendarTitle);
                             });
        std::lock_guard lock(m_storeMutex);
        m_eventStore = store;
    });
    return store;
}

void EventStoreHolder::checkPrivacy()
{
    const std::shared_ptr<EventStore> store = eventStore();
    if (!store || !store->defaultCalendarForNewEvents().isNull())
        return;
    auto settings = UserDefManager::sharedManager();
    const QString countKey = QStringLiteral("ENABLE_PRIVACY_MESSAGE_3times_SKIP");
    const qint64 count = settings->integerForKey(countKey);
    if (count > 2)
        performBlock([] { PostNames::postToast(L(QStringLiteral("ENABLE_PRIVACY_MESSAGE"))); }, 3.0);
    else
        settings->setInteger(count + 1, countKey);

    std::weak_ptr<EventStoreHolder> weak = weak_from_this();
    store->requestAccessToEntityType(EventStore::EntityTypeEvent, [weak](bool granted, const StoreError &) {
        if (!granted)
            return;
        if (auto self = weak.lock()) {
            // A fresh store sees the calendars that access opened up.
            std::lock_guard lock(self->m_storeMutex);
            self->m_eventStore.reset();
        }
    });
}

void EventStoreHolder::refreshSourcesIfNecessary()
{
    if (const auto store = eventStore())
        store->refreshSourcesIfNecessary();
}

void EventStoreHolder::announceOccurrencesCut(const QString &calendarTitle)
{
    // Once a run for each calendar, whichever store of it cut what: the log
    // names the files.
    {
        std::lock_guard lock(m_storeMutex);
        if (m_calendarsCut.contains(calendarTitle))
            return;
        m_calendarsCut.insert(calendarTitle);
    }
    const QString text = calendarTitle.isEmpty()
        ? L(QStringLiteral("CALENDAR_OCCURRENCES_CUT"))
        : L(QStringLiteral("CALENDAR_OCCURRENCES_CUT_IN")).arg(shortTitle(calendarTitle));
    MainThread::later([text] { CoreShell::current()->alertMsg(text); });
}
