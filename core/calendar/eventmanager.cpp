#include "core/calendar/eventmanager.h"

#include "core/calendar/calendarselection.h"
#include "core/checks/keyutil.h"
#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/dates/minicalrange.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/moves/commoneventtools.h"
#include "core/reminders/eventautodelete.h"
#include "core/reminders/eventreminderhost.h"
#include "core/reminders/eventreminders.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEventManager, "plovik.eventmanager")

namespace {

const QString kTitleHistoryKey = QStringLiteral("USERDEF_TITLE_HISTORY_ARRAY");
const QString kNotesHistoryKey = QStringLiteral("USERDEF_NOTES_HISTORY");
constexpr qint64 kCleanCheckSeconds = 777600; // nine days
constexpr qint64 kStarMaxSeconds = 86400;

// The calendar choice arrays come from the settings file, which other
// programs can write too; keep them to a sane size.
constexpr int kMaxChosenCalendars = 1000;
constexpr int kMaxCalendarTextLength = 1024;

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

QStringList boundedTexts(const std::optional<QStringList> &texts)
{
    QStringList result;
    if (!texts)
        return result;
    for (const QString &text : *texts) {
        if (result.size() >= kMaxChosenCalendars)
            break;
        if (text.size() <= kMaxCalendarTextLength)
            result.append(text);
    }
    return result;
}

QString baseDay(const QDateTime &date)
{
    return CommonDateFormTools::getBaseDateFormat(date);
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
    manager->m_self = manager;
    {
        std::lock_guard lock(shared().mutex);
        shared().underConstruction = manager;
    }
    manager->init();
    if (unsaved) {
        // Still changed, so that the next save writes them.
        manager->m_tables->finishReload(unsaved->checks(), unsaved->stars());
        manager->m_tables->setChanged(true);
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

EventManager::EventManager() = default;

EventManager::~EventManager() = default;

void EventManager::init()
{
    checkPrivacy(eventStore());
    CheckPersistence::loadCheckNow(m_tables);
}

std::shared_ptr<EventStore> EventManager::eventStore()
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
            qCWarning(lcEventManager) << "no calendar store installed";
        else
            QObject::connect(store.get(), &EventStore::occurrencesCut, store.get(), [weak = m_self] {
                if (auto self = weak.lock())
                    self->announceOccurrencesCut();
            });
        std::lock_guard lock(m_storeMutex);
        m_eventStore = store;
    });
    return store;
}

void EventManager::checkPrivacy(const std::shared_ptr<EventStore> &store)
{
    if (!store || !store->defaultCalendarForNewEvents().isNull())
        return;
    auto settings = UserDefManager::sharedManager();
    const QString countKey = QStringLiteral("ENABLE_PRIVACY_MESSAGE_3times_SKIP");
    const qint64 count = settings->integerForKey(countKey);
    if (count > 2)
        performBlock([] { PostNames::postToast(L(QStringLiteral("ENABLE_PRIVACY_MESSAGE"))); }, 3.0);
    else
        settings->setInteger(count + 1, countKey);

    std::weak_ptr<EventManager> weak = m_self;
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

void EventManager::announceOccurrencesCut()
{
    // Once a run, whichever store of it cut what: the log names the files.
    if (m_occurrencesCutAnnounced.exchange(true))
        return;
    MainThread::later([] { CoreShell::current()->alertMsg(L(QStringLiteral("CALENDAR_OCCURRENCES_CUT"))); });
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

// --- Event keys ---------------------------------------------------------------

QString EventManager::getEventKeyWithStrDate(const QString &strDate, const QString &identifier) const
{
    const bool cut = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE) == 1;
    const QString part = cut ? KeyUtil::identifierPart(identifier) : identifier;
    if (strDate.isEmpty() || KeyUtil::isEmptyIdentifierPart(part))
        return {};
    return strDate + u' ' + part;
}

QList<CalendarEvent> EventManager::cachedDay(const QString &dateText, const QDateTime &from,
                                             const QDateTime &to)
{
    {
        std::lock_guard lock(m_cacheMutex);
        const auto it = m_eventCashe.constFind(dateText);
        if (it != m_eventCashe.constEnd())
            return it.value();
    }
    const auto store = eventStore();
    if (!store)
        return {};
    const QList<CalendarEvent> events =
        store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(from, to, std::nullopt));
    std::lock_guard lock(m_cacheMutex);
    m_eventCashe.insert(dateText, events);
    return events;
}

CalendarEvent EventManager::eventWithEventkey(const QString &eventKey)
{
    if (eventKey.size() < KeyUtil::kDatePartLength + 1 || eventKey.size() > KeyUtil::kMaxKeyLength)
        return {};
    const QString dateText = KeyUtil::datePart(eventKey);
    const QString part = KeyUtil::keyIdentifierPart(eventKey);
    if (KeyUtil::isEmptyIdentifierPart(part))
        return {};
    const QDateTime from = KeyUtil::parseDatePart(dateText);
    if (!from.isValid())
        return {};
    const QDateTime to = DateUtil().dateByAddingMinute(DateUtil().dateByAddingDay(from, 1), -1);
    for (const CalendarEvent &event : cachedDay(dateText, from, to)) {
        // Equality, not a substring: one UID may be the prefix of another.
        if (!event.eventIdentifier().isEmpty() && KeyUtil::identifierPart(event.eventIdentifier()) == part)
            return event;
    }
    return {};
}

CalendarEvent EventManager::eventWithOldEventkey(const QString &oldEventKey)
{
    if (oldEventKey.size() < KeyUtil::kOldDatePartLength + 1 || oldEventKey.size() > KeyUtil::kMaxKeyLength)
        return {};
    const QString dateText = oldEventKey.left(KeyUtil::kOldDatePartLength);
    const QString identifier = oldEventKey.mid(KeyUtil::kOldDatePartLength + 1);
    if (KeyUtil::isEmptyIdentifierPart(identifier))
        return {};
    const QDate day = KeyUtil::parseOldDatePart(dateText);
    if (!day.isValid())
        return {};
    const QDateTime from = day.startOfDay();
    const QDateTime to = QDateTime(day, QTime(23, 59));
    for (const CalendarEvent &event : cachedDay(dateText, from, to)) {
        if (event.eventIdentifier().contains(identifier))
            return event;
    }
    return {};
}

void EventManager::clearEventCashe()
{
    std::lock_guard lock(m_cacheMutex);
    m_eventCashe = {};
}

void EventManager::dataMigration()
{
    auto settings = UserDefManager::sharedManager();
    const QString ridStep = QStringLiteral("DM_V5_0_0a");
    if (settings->stringForKey(ridStep).isNull()) {
        CheckPersistence::loadCheckNow(m_tables);
        m_tables->renameKeys([](const QString &key) {
            const qsizetype rid = key.indexOf(QStringLiteral("/RID="));
            return rid >= 0 ? key.left(rid) : key;
        });
        // A step counts as done only once its keys are on disk; else it
        // runs again at the next start (it changes nothing twice).
        if (CheckPersistence::saveCheckNow(m_tables) == Outcome::Done)
            settings->setString(ridStep, ridStep);
    }
    const QString keyStep = QStringLiteral("DM_V5_0_6");
    if (settings->stringForKey(keyStep).isNull()) {
        CheckPersistence::loadCheckNow(m_tables);
        for (const QString &key : m_tables->checks().keys()) {
            if (!KeyUtil::isOldEventKey(key))
                continue;
            const CalendarEvent event = eventWithOldEventkey(key);
            if (!event.isNull())
                setCheckWithEvent(event, event.startDate());
        }
        for (const QString &key : m_tables->stars().keys()) {
            if (!KeyUtil::isOldEventKey(key))
                continue;
            const CalendarEvent event = eventWithOldEventkey(key);
            if (!event.isNull())
                setStarWithEvent(event);
        }
        if (CheckPersistence::saveCheckNow(m_tables) == Outcome::Done)
            settings->setString(keyStep, keyStep);
    }
}

// --- Tick and star tables -------------------------------------------------------

QString EventManager::tickKey(const CalendarEvent &event, const QDateTime &date) const
{
    if (event.isNull())
        return {};
    return KeyUtil::getKeyWithEvent(event, KeyUtil::getTargetDate(date, event));
}

QString EventManager::starKey(const CalendarEvent &event)
{
    if (event.isNull())
        return {};
    return KeyUtil::getKeyWithEvent(event, event.startDate());
}

QString EventManager::dayKey(const CalendarEvent &event, const QDateTime &day) const
{
    if (event.isNull())
        return {};
    return getEventKeyWithStrDate(baseDay(day), event.eventIdentifier());
}

void EventManager::setCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
{
    m_tables->setCheck(tickKey(event, date));
}

void EventManager::removeCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
{
    m_tables->removeCheck(tickKey(event, date));
}

bool EventManager::getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const
{
    return m_tables->hasCheck(tickKey(event, date));
}

void EventManager::setCheckWithKey(const QString &key)
{
    m_tables->setCheck(key);
}

void EventManager::removecheckWithKey(const QString &key)
{
    m_tables->removeCheck(key);
}

bool EventManager::getCheckWithEventkey(const QString &key) const
{
    return m_tables->hasCheck(key);
}

void EventManager::setCheckDate(const QString &dayText, const QString &identifier)
{
    m_tables->setCheck(getEventKeyWithStrDate(dayText, identifier));
}

void EventManager::removeCheckDate(const QString &dayText, const QString &identifier)
{
    m_tables->removeCheck(getEventKeyWithStrDate(dayText, identifier));
}

bool EventManager::getCheckSDate(const QString &dayText, const QString &identifier) const
{
    return m_tables->hasCheck(getEventKeyWithStrDate(dayText, identifier));
}

void EventManager::setStarWithEvent(const CalendarEvent &event)
{
    m_tables->setChanged(true);
    if (!event.isNull() && !event.eventIdentifier().isEmpty())
        m_tables->setStar(starKey(event), QStringLiteral("*"));
}

void EventManager::removeStarWithEvent(const CalendarEvent &event)
{
    m_tables->removeStar(starKey(event));
}

bool EventManager::getStarWithEvent(const CalendarEvent &event) const
{
    return m_tables->hasStar(starKey(event));
}

void EventManager::setStarWithEventkey(const QString &key)
{
    setStarWithEventkey(key, QStringLiteral("*"));
}

void EventManager::setStarWithEventkey(const QString &key, const QString &value)
{
    m_tables->setStar(key, value);
}

void EventManager::removeStarWithEventkey(const QString &key)
{
    m_tables->removeStar(key);
}

QString EventManager::getORGStarWithEventkey(const QString &key) const
{
    return m_tables->starValue(key);
}

bool EventManager::getStarWithEventkey(const QString &key) const
{
    return m_tables->hasStar(key);
}

void EventManager::moveStarWithOldEvent(const CalendarEvent &event, const QDateTime &date)
{
    if (event.isNull())
        return;
    m_tables->moveStarCountingUp(dayKey(event, event.startDate()), dayKey(event, date));
}

MarkMove EventManager::moveMarks(const CalendarEvent &from, const CalendarEvent &moved, MarkMove::Tick tick,
                                 bool countsDayStar)
{
    if (from.isNull() || moved.isNull())
        return {};
    MarkMove move({starKey(from), countsDayStar ? dayKey(from, from.startDate()) : QString()},
                  {starKey(moved), countsDayStar ? dayKey(from, moved.startDate()) : QString()}, tick,
                  countsDayStar);
    // A save that fails keeps the tables changed for the next one.
    if (move.apply(*m_tables))
        (void)autoSaveCheck();
    return move;
}

void EventManager::undoMarks(const MarkMove &move)
{
    if (!move.moved())
        return;
    move.undo(*m_tables);
    (void)autoSaveCheck();
}

int EventManager::getStarTimesWithEventkey(const QString &key) const
{
    return CheckTables::starTimes(m_tables->starValue(key));
}

int EventManager::getStarTimesWithEvent(const CalendarEvent &event) const
{
    if (event.isNull())
        return 0;
    return getStarTimesWithEventkey(dayKey(event, event.startDate()));
}

QMap<QString, CalendarEvent> EventManager::delayStarsAtTimes(int times)
{
    QMap<QString, CalendarEvent> result;
    for (const QString &key : m_tables->starKeysWithTimesAtLeast(times)) {
        const CalendarEvent event = eventWithEventkey(key);
        if (!event.isNull())
            result.insert(key, event);
    }
    return result;
}

QStringList EventManager::eventKeysPastStars() const
{
    return m_tables->starKeysBefore(baseDay(Clock::now()));
}

QStringList EventManager::eventKeysExpirationStars() const
{
    const QDateTime firstShown = DateUtil().dateByAddingDay(Clock::now(), MiniCalRange::minOffset());
    return m_tables->starKeysBefore(baseDay(firstShown));
}

void EventManager::cleanCheck()
{
    m_tables->removeKeysBefore(baseDay(Clock::now().addSecs(-kCleanCheckSeconds)));
}

EventManager::Outcome EventManager::resetCheck()
{
    m_tables->reset();
    return autoSaveCheck();
}

// --- Persistence ------------------------------------------------------------------

EventManager::Outcome EventManager::autoSaveCheck()
{
    return CheckPersistence::autoSaveCheck(m_tables);
}

EventManager::Outcome EventManager::saveCheck()
{
    return CheckPersistence::saveCheck(m_tables);
}

EventManager::Outcome EventManager::autoSaveCheckNow()
{
    if (!m_tables->isChanged())
        return Outcome::Done;
    return CheckPersistence::saveCheckNow(m_tables);
}

void EventManager::saveGUDCheck()
{
    CheckPersistence::saveGUDCheck(*m_tables);
}

EventManager::Outcome EventManager::loadCheck()
{
    return CheckPersistence::loadCheck(m_tables);
}

// --- Calendars --------------------------------------------------------------------

QList<EventCalendar> EventManager::calendars()
{
    const auto store = eventStore();
    return store ? store->calendarsForEntityType(EventStore::EntityTypeEvent) : QList<EventCalendar>{};
}

EventCalendar EventManager::calendarAtCalendarIdentifier(const QString &calendarIdentifier)
{
    if (calendarIdentifier.isEmpty())
        return {};
    for (const EventCalendar &calendar : calendars()) {
        if (calendar.calendarIdentifier() == calendarIdentifier)
            return calendar;
    }
    return {};
}

bool EventManager::isAvailableCalendar(const EventCalendar &calendar)
{
    return !calendar.isNull() && calendar.type() != EventCalendar::Birthday
           && calendar.allowsContentModifications();
}

EventCalendar EventManager::defaultCalendarForAvailableCals()
{
    const auto store = eventStore();
    if (!store)
        return {};
    const EventCalendar proposed = store->defaultCalendarForNewEvents();
    if (!proposed.isNull())
        return proposed;
    for (const EventCalendar &calendar : calendars()) {
        if (isAvailableCalendar(calendar))
            return calendar;
    }
    return {};
}

QList<EventCalendar> EventManager::getSelectedCalList()
{
    QStringList takenByTitle;
    QStringList missingTitles;
    QList<EventCalendar> result;
    {
        std::lock_guard lock(m_selectionMutex);
        if (m_chaceSelectedCalList)
            return *m_chaceSelectedCalList;
    }
    // Asked without the lock: a worker may wait here for the main thread to
    // make the store, and the main thread may be asking for the list too.
    const QList<EventCalendar> all = calendars();
    if (all.isEmpty())
        return {};
    {
        std::lock_guard lock(m_selectionMutex);
        if (m_chaceSelectedCalList)
            return *m_chaceSelectedCalList;

        auto settings = UserDefManager::sharedManager();
        const auto defaults = settings->userDefault();
        // No choice made yet: every calendar, as the choice list first shows
        // them; not kept, so that calendars that come later show at once.
        if (!defaults->contains(SettingsKeys::choiceCalendarName))
            return all;
        const QStringList ids = boundedTexts(defaults->stringArrayForKey(SettingsKeys::choiceCalendarName));
        const QStringList titles = boundedTexts(defaults->stringArrayForKey(SettingsKeys::choiceCalendarTitle));

        bool recheck = false;
        const QString onceKey = SettingsKeys::ONETIME_CAL_CHECKED;
        if (!settings->boolForKey(onceKey)) {
            settings->setBool(true, onceKey);
            // The saved choice exists exactly while the filter is on.
            recheck = !defaults->contains(SettingsKeys::choiceCalendarBKName);
        }

        QList<CalendarSelection::Calendar> refs;
        refs.reserve(all.size());
        for (const EventCalendar &calendar : all)
            refs.append({calendar.calendarIdentifier(), calendar.title()});
        const CalendarSelection::Result selection = CalendarSelection::select(refs, ids, titles, recheck);
        for (int index : selection.selected)
            result.append(all.at(index));

        if (!selection.takenByTitle.isEmpty() || !selection.missingTitles.isEmpty())
            settings->setBool(true, SettingsKeys::CALENDER_RECHECK_WARNING);
        if (settings->integerForKey(SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL) == 0)
            takenByTitle = selection.takenByTitle;
        missingTitles = selection.missingTitles;

        if (!result.isEmpty())
            m_chaceSelectedCalList = result;
    }
    // Toasts go out after the lock: their receiver may wait for the main thread.
    for (const QString &title : std::as_const(takenByTitle))
        PostNames::postToast(L(QStringLiteral("CALENDAR_WARNING1")).arg(title));
    for (const QString &title : std::as_const(missingTitles))
        PostNames::postToast(L(QStringLiteral("CALENDAR_WARNING2")).arg(title));
    return result;
}

void EventManager::resetSelectedCalList()
{
    std::lock_guard lock(m_selectionMutex);
    m_chaceSelectedCalList.reset();
}

// --- Events -------------------------------------------------------------------------

bool EventManager::eventSave(CalendarEvent &event)
{
    if (const auto store = eventStore())
        CommonEventTools::determineDateChangeWithEvent(event, *store);
    return eventSave(event, EventSpan::ThisEvent);
}

bool EventManager::eventSave(CalendarEvent &event, EventSpan span)
{
    const bool ownChangeBefore = m_flgCalNotifDeRefresh.exchange(true);
    const QString title = event.title();
    const QString mark = checkmark();
    if (!title.isEmpty() && (mark.isEmpty() || !title.startsWith(mark)))
        addToHistory(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey, title);
    if (!event.notes().isNull())
        addToHistory(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey, event.notes());

    const auto store = eventStore();
    StoreError error;
    if (!store)
        error = StoreError::make(StoreError::NoCalendar);
    else if (store->saveEvent(event, span, false, &error))
        return true;
    // Nothing changed, so no change of our own is on its way.
    m_flgCalNotifDeRefresh = ownChangeBefore;
    reportSaveFailure(error);
    return false;
}

void EventManager::reportSaveFailure(const StoreError &error)
{
    const auto shell = CoreShell::current();
    const int code = error.code();
    const QString generic = QStringLiteral("[%1] %2").arg(code).arg(error.localizedDescription());
    bool rebuild = false;
    if (code == StoreError::NoCalendar) {
        shell->alertMsg(L(QStringLiteral("EVENTSAVE_RROR_001_MES")));
        rebuild = true;
    } else if (code == StoreError::OccurrenceCollision && CommonLangTools::isJa()) {
        shell->alertMsg(QStringLiteral("同じ繰り返し予定が、同じ日になるような移動はできません。"));
    } else if (code == StoreError::StaleData) {
        // Stale data needs a fresh store in every language; only the text differs.
        shell->alertMsg(CommonLangTools::isJa()
                            ? QStringLiteral("iOSカレンダーエラーです。再度操作をお試しください。\n"
                                             "頻発するようであれば、一旦アプリを終了してください。")
                            : generic);
        rebuild = true;
    } else {
        shell->alertMsg(generic);
    }
    if (rebuild)
        dropAndForceReset();
    shell->refreshOrder(0);
}

bool EventManager::commitEvent()
{
    const auto store = eventStore();
    StoreError error;
    const bool committed = store && store->commit(&error);
    if (!committed) {
        qCWarning(lcEventManager) << "commit failed:" << error.code() << error.localizedDescription();
        dropAndForceReset();
        CoreShell::current()->alertMsg(QStringLiteral("カレンダーエラー。リロードします"));
    }
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    return committed;
}

bool EventManager::eventRemove(const CalendarEvent &event)
{
    return eventRemove(event, EventSpan::ThisEvent);
}

bool EventManager::eventRemove(const CalendarEvent &event, EventSpan span)
{
    StoreError error;
    if (eventRemoveQuietly(event, span, &error))
        return true;
    CoreShell::current()->alertMsg(
        QStringLiteral("[%1] %2").arg(error.code()).arg(error.localizedDescription()));
    return false;
}

bool EventManager::eventRemoveQuietly(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    const bool ownChangeBefore = m_flgCalNotifDeRefresh.exchange(true);
    const auto store = eventStore();
    StoreError failure;
    if (!store)
        failure = StoreError::make(StoreError::NoCalendar);
    else if (store->removeEvent(event, span, &failure))
        return true;
    // Nothing changed, so no change of our own is on its way.
    m_flgCalNotifDeRefresh = ownChangeBefore;
    if (error)
        *error = failure;
    return false;
}

void EventManager::dropAndForceReset()
{
    // The new wrapper loads the tables from storage: unsaved ticks and stars
    // must be there first, or else go over in memory.
    const bool saved = !m_tables->isChanged() || CheckPersistence::saveCheckNow(m_tables) == Outcome::Done;
    if (!saved)
        qCWarning(lcEventManager) << "ticks and stars not saved before the rebuild; the new wrapper keeps them";
    // The replacement and its store are made on the main thread whichever
    // thread asked (a worker waits), so that the store's change signal reaches
    // the application. Until it is in place this one stays the shared one.
    MainThread::runBlocking([this, saved] { replaceOnMainThread(this, saved ? nullptr : m_tables.get()); });
    forceReset();
}

void EventManager::forceReset()
{
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_FORCE_GO_TODAY);
}

void EventManager::refreshSourcesIfNecessary()
{
    if (const auto store = eventStore())
        store->refreshSourcesIfNecessary();
}

CalendarEvent EventManager::searchSameEvent(const CalendarEvent &event)
{
    const auto store = eventStore();
    if (!store || event.isNull())
        return {};
    const auto predicate = store->predicateForEventsWithStartDate(
        event.startDate(), event.endDate(), QList<EventCalendar>{event.calendar()});
    CalendarEvent found;
    int matches = 0;
    for (const CalendarEvent &candidate : store->eventsMatchingPredicate(predicate)) {
        if (candidate.title() == event.title() && candidate.location() == event.location()
            && candidate.startDate() == event.startDate() && candidate.endDate() == event.endDate()
            && candidate.isAllDay() == event.isAllDay() && candidate.url() == event.url()
            && candidate.notes() == event.notes()) {
            found = candidate;
            ++matches;
        }
    }
    return matches == 1 ? found : CalendarEvent();
}

// --- Rules ----------------------------------------------------------------------------

bool EventManager::canStarEvent(const CalendarEvent &event) const
{
    if (event.isNull())
        return false;
    if (event.isAllDay())
        return isAvailableCalendar(event.calendar()) && baseDay(event.startDate()) == baseDay(event.endDate());
    return event.startDate().secsTo(event.endDate()) <= kStarMaxSeconds;
}

int EventManager::getDefaultEventLength() const
{
    const qint64 index = UserDefManager::sharedManager()->integerForKey(SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    switch (index) {
    case 5:
        return 90;
    case 6:
        return 120;
    case 7:
        return -1;
    default:
        return int(index * 15);
    }
}

QString EventManager::checkmark()
{
    const qint64 choice = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_C2A_TITLE);
    if (choice < 1 || choice > 7)
        return QString();
    return L(QStringLiteral("SETTINGS_C2A_TITLE%1").arg(choice));
}

// --- Histories --------------------------------------------------------------------------

BRChache &EventManager::historyLocked(BRChache *history, bool *loaded, const QString &settingsKey)
{
    if (!*loaded) {
        history->setCountLimit(kHistoryLimit);
        QStringList stored = UserDefManager::sharedManager()->mutablearrayForKey(settingsKey).value_or(QStringList{});
        // Stored oldest first: keep the newest entries within the limit.
        if (stored.size() > kHistoryLimit)
            stored = stored.mid(stored.size() - kHistoryLimit);
        history->inputSrcArray(stored);
        *loaded = true;
    }
    return *history;
}

void EventManager::addToHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                                const QString &text)
{
    QStringList stored;
    {
        std::lock_guard lock(m_fieldMutex);
        BRChache &list = historyLocked(history, loaded, settingsKey);
        list.addStrig(text);
        stored = list.outputSrcArray();
    }
    UserDefManager::sharedManager()->setMutableArray(stored, settingsKey);
}

void EventManager::replaceHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                                  const QStringList &newestFirst)
{
    BRChache fresh;
    fresh.setCountLimit(kHistoryLimit);
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        fresh.addStrig(*it);
    {
        std::lock_guard lock(m_fieldMutex);
        *history = fresh;
        *loaded = true;
    }
    UserDefManager::sharedManager()->setMutableArray(fresh.outputSrcArray(), settingsKey);
}

QStringList EventManager::getHistoryTitle()
{
    std::lock_guard lock(m_fieldMutex);
    return historyLocked(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey).allStrings();
}

QStringList EventManager::getHistoryNotes()
{
    std::lock_guard lock(m_fieldMutex);
    return historyLocked(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey).allStrings();
}

void EventManager::saveHistoryTitleFromArray(const QStringList &newestFirst)
{
    replaceHistory(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey, newestFirst);
}

void EventManager::saveHistoryNotesFromArray(const QStringList &newestFirst)
{
    replaceHistory(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey, newestFirst);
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

void EventManager::standBy24hLocalNotifications()
{
    WrapperReminderHost host(*this);
    EventReminders(host).standBy24hLocalNotifications();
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
