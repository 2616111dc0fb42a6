#pragma once

#include "core/checks/checkpersistence.h"
#include "core/checks/checktables.h"
#include "core/checks/markmove.h"
#include "core/store/eventstore.h"
#include "core/texts/brchache.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The one calendar-store wrapper of the process. It owns the calendar store,
// the tick and star tables with their files and copies, the day cache that
// turns event keys back into events, the list of calendars the lists show and
// the title and notes histories; it saves and removes events with a span and
// tells the user about store failures.
//
// Threads: used from the main thread, the day loader's queue and the watch
// session. Every table, cache and field is guarded; readers get copies.
// Holders keep the instance alive with the shared pointer they were given, so
// dropping the shared instance never frees one another thread still uses.
class EventManager
{
public:
    using Outcome = CheckPersistence::Outcome;

    // The instance, made on the main thread (the start-up object makes it
    // there; a worker that finds none waits for the main thread to make it).
    // Null only for a worker once shutdown began and no instance exists.
    static std::shared_ptr<EventManager> sharedManager();
    // Forgets the instance; the next sharedManager() makes a fresh one, which
    // loads the tables from storage again.
    static void dropManager();

    ~EventManager();
    EventManager(const EventManager &) = delete;
    EventManager &operator=(const EventManager &) = delete;

    // Makes sure the wrapper exists early (start-up).
    void dummycall() {}

    // The store; a new one is made (on the main thread) whenever none is
    // held. Null only when the application installed no store factory.
    std::shared_ptr<EventStore> eventStore();

    CalendarEvent selectedEvent() const;
    void setSelectedEvent(const CalendarEvent &event);

    // Set after the application itself saved or removed an event (a save or
    // removal the store refused leaves it as it was); the store-change
    // handling reads and clears it.
    bool flgCalNotifDeRefresh() const { return m_flgCalNotifDeRefresh; }
    void setFlgCalNotifDeRefresh(bool own) { m_flgCalNotifDeRefresh = own; }

    // --- Event keys -------------------------------------------------------
    // The OldEventKey of a day text and an identifier (cut to its key part
    // only while cloud synchronisation is chosen); empty without identifier.
    QString getEventKeyWithStrDate(const QString &strDate, const QString &identifier) const;
    // The event a key names, through the day cache: one store query per date
    // text until the cache is cleared. Null when nothing matches.
    CalendarEvent eventWithEventkey(const QString &eventKey);
    CalendarEvent eventWithOldEventkey(const QString &oldEventKey);
    void clearEventCashe();
    // The two one-time conversions of stored keys; each runs once per settings store.
    void dataMigration();

    // --- Tick and star tables ---------------------------------------------
    // Copies of the tables.
    KeyTable dicChecks() const { return m_tables->checks(); }
    KeyTable dicStars() const { return m_tables->stars(); }
    bool isChanged() const { return m_tables->isChanged(); }
    void setFlgIsChanged(bool changed) { m_tables->setChanged(changed); }

    void setCheckWithEvent(const CalendarEvent &event, const QDateTime &date);
    void removeCheckWithEvent(const CalendarEvent &event, const QDateTime &date);
    bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const;
    void setCheckWithKey(const QString &key);
    void removecheckWithKey(const QString &key);
    bool getCheckWithEventkey(const QString &key) const;
    void setCheckDate(const QString &dayText, const QString &identifier);
    void removeCheckDate(const QString &dayText, const QString &identifier);
    bool getCheckSDate(const QString &dayText, const QString &identifier) const;

    void setStarWithEvent(const CalendarEvent &event);
    void removeStarWithEvent(const CalendarEvent &event);
    bool getStarWithEvent(const CalendarEvent &event) const;
    void setStarWithEventkey(const QString &key);
    void setStarWithEventkey(const QString &key, const QString &value);
    void removeStarWithEventkey(const QString &key);
    QString getORGStarWithEventkey(const QString &key) const;
    bool getStarWithEventkey(const QString &key) const;

    void moveStarWithOldEvent(const CalendarEvent &event, const QDateTime &date);
    // Carries the star and tick of from's occurrence to moved's (the keys of
    // both starts, computed once here) and saves the tables when a mark moved.
    MarkMove moveMarks(const CalendarEvent &from, const CalendarEvent &moved, MarkMove::Tick tick,
                       bool countsDayStar);
    // Puts back what moveMarks moved, in this wrapper's tables, and saves.
    void undoMarks(const MarkMove &move);
    int getStarTimesWithEventkey(const QString &key) const;
    int getStarTimesWithEvent(const CalendarEvent &event) const;
    // Star key to event, for the stars counted at least times.
    QMap<QString, CalendarEvent> delayStarsAtTimes(int times);
    QStringList eventKeysPastStars() const;
    QStringList eventKeysExpirationStars() const;

    // Drops keys older than nine days; not a change, not saved.
    void cleanCheck();
    // Empties both tables and saves the empty tables.
    [[nodiscard]] Outcome resetCheck();

    // --- Persistence --------------------------------------------------------
    // A failed save keeps the tables changed, so the next save tries again; a
    // deferred one repeats by itself.
    [[nodiscard]] Outcome autoSaveCheck();
    [[nodiscard]] Outcome saveCheck();
    // autoSaveCheck that waits for a running save or load instead of
    // repeating later: for the end of the process, when later never comes.
    [[nodiscard]] Outcome autoSaveCheckNow();
    void saveGUDCheck();
    [[nodiscard]] Outcome loadCheck();

    // --- Calendars ----------------------------------------------------------
    QList<EventCalendar> calendars();
    EventCalendar calendarAtCalendarIdentifier(const QString &calendarIdentifier);
    static bool isAvailableCalendar(const EventCalendar &calendar);
    EventCalendar defaultCalendarForAvailableCals();
    // The calendars the lists show. Empty when none is chosen: then the lists
    // show nothing (never "every calendar").
    QList<EventCalendar> getSelectedCalList();
    QList<EventCalendar> selectedCalList() { return getSelectedCalList(); }
    void resetSelectedCalList();

    // --- Events -------------------------------------------------------------
    // Each returns whether the store accepted the change; failures are
    // shown to the user as well. The first adds the postpone memo to the
    // notes when the save moves the start, then saves this occurrence.
    [[nodiscard]] bool eventSave(CalendarEvent &event);
    [[nodiscard]] bool eventSave(CalendarEvent &event, EventSpan span);
    [[nodiscard]] bool commitEvent();
    [[nodiscard]] bool eventRemove(const CalendarEvent &event);
    [[nodiscard]] bool eventRemove(const CalendarEvent &event, EventSpan span);
    // The same without telling the user: a failure comes back in error
    // (when given). For work the user did not ask for.
    [[nodiscard]] bool eventRemoveQuietly(const CalendarEvent &event, EventSpan span, StoreError *error);
    // Saves the tables, replaces the shared wrapper by a fresh one made on the
    // main thread (from any thread; a worker waits for it) and returns the
    // lists to today. When the tables cannot be saved, the fresh wrapper takes
    // them over instead of loading older ones from the files.
    void dropAndForceReset();
    static void forceReset();
    void refreshSourcesIfNecessary();
    // The one event of the event's calendar and times with all its fields
    // equal; null when there is not exactly one.
    CalendarEvent searchSameEvent(const CalendarEvent &event);

    // --- Per-event reminders and automatic deletion -------------------------
    // See EventReminders and EventAutoDelete.
    bool setPostNotifWithEvent(const CalendarEvent &event);
    void standBy24hLocalNotifications();
    // Withdraws the event's reminders; the day list calls it when it ticks or
    // deletes the event.
    void cancelNotificationEvent(const CalendarEvent &event);
    void cancelAllNotification();
    void execAutodel();

    // --- Rules --------------------------------------------------------------
    bool canStarEvent(const CalendarEvent &event) const;
    // Minutes; -1 means all-day.
    int getDefaultEventLength() const;
    int defaultEventLength() const { return getDefaultEventLength(); }
    // The title mark of check-to-action; empty when none is chosen.
    static QString checkmark();

    // --- Histories (newest first, at most 20) ------------------------------
    static constexpr int kHistoryLimit = 20;
    QStringList getHistoryTitle();
    QStringList getHistoryNotes();
    QStringList historyTitle() { return getHistoryTitle(); }
    QStringList historyNotes() { return getHistoryNotes(); }
    void saveHistoryTitleFromArray(const QStringList &newestFirst);
    void saveHistoryNotesFromArray(const QStringList &newestFirst);

private:
    EventManager();
    static std::shared_ptr<EventManager> makeOnMainThread(const CheckTables *unsaved = nullptr);
    static void replaceOnMainThread(const EventManager *current, const CheckTables *unsaved);
    void init();
    void checkPrivacy(const std::shared_ptr<EventStore> &store);
    // Tells the user, once, that the store left occurrences out.
    void announceOccurrencesCut();
    void reportSaveFailure(const StoreError &error);
    QList<CalendarEvent> cachedDay(const QString &dateText, const QDateTime &from, const QDateTime &to);
    QString tickKey(const CalendarEvent &event, const QDateTime &date) const;
    static QString starKey(const CalendarEvent &event);
    QString dayKey(const CalendarEvent &event, const QDateTime &day) const;
    BRChache &historyLocked(BRChache *history, bool *loaded, const QString &settingsKey);
    void addToHistory(BRChache *history, bool *loaded, const QString &settingsKey, const QString &text);
    void replaceHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                        const QStringList &newestFirst);

    std::weak_ptr<EventManager> m_self;

    mutable std::mutex m_storeMutex;
    std::shared_ptr<EventStore> m_eventStore;

    std::shared_ptr<CheckTables> m_tables = std::make_shared<CheckTables>();

    mutable std::mutex m_cacheMutex;
    QHash<QString, QList<CalendarEvent>> m_eventCashe;

    std::mutex m_selectionMutex; // held while the list is computed
    std::optional<QList<EventCalendar>> m_chaceSelectedCalList;

    mutable std::mutex m_fieldMutex;
    CalendarEvent m_selectedEvent;
    BRChache m_arHistoryTitle;
    BRChache m_arHistoryNotes;
    bool m_historyTitleLoaded = false;
    bool m_historyNotesLoaded = false;

    std::atomic_bool m_flgCalNotifDeRefresh{false};
    std::atomic_bool m_occurrencesCutAnnounced{false};
};
