#pragma once

#include "core/calendar/eventcalendars.h"
#include "core/calendar/eventfinder.h"
#include "core/calendar/eventhistories.h"
#include "core/calendar/eventmarks.h"
#include "core/calendar/eventrules.h"
#include "core/calendar/eventstoreholder.h"
#include "core/calendar/eventwriter.h"
#include "core/reminders/eventreminders.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// The one calendar-store wrapper of the process, the face its callers use.
// Its parts do the work: the store (EventStoreHolder), finding events by key
// through the day cache (EventFinder), the tick and star tables with their
// files and copies (EventMarks, EventKeyMigration), the store's calendars and
// the ones the lists show (EventCalendars), saving and removing events with a
// span and telling the user about store failures (EventWriter), and the
// title and notes histories (EventHistories).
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
    std::shared_ptr<EventStore> eventStore() { return m_store->eventStore(); }

    CalendarEvent selectedEvent() const;
    void setSelectedEvent(const CalendarEvent &event);

    // Set after the application itself saved or removed an event (a save or
    // removal the store refused leaves it as it was); the store-change
    // handling reads and clears it.
    bool flgCalNotifDeRefresh() const { return m_writer.flgCalNotifDeRefresh(); }
    void setFlgCalNotifDeRefresh(bool own) { m_writer.setFlgCalNotifDeRefresh(own); }

    // --- Event keys -------------------------------------------------------
    // The OldEventKey of a day text and an identifier (cut to its key part
    // only while cloud synchronisation is chosen); empty without identifier.
    QString getEventKeyWithStrDate(const QString &strDate, const QString &identifier) const
    {
        return m_finder.getEventKeyWithStrDate(strDate, identifier);
    }
    // The event a key names, through the day cache: one store query per date
    // text until the cache is cleared. Null when nothing matches.
    CalendarEvent eventWithEventkey(const QString &eventKey) { return m_finder.eventWithEventkey(eventKey); }
    CalendarEvent eventWithOldEventkey(const QString &oldEventKey)
    {
        return m_finder.eventWithOldEventkey(oldEventKey);
    }
    void clearEventCashe() { m_finder.clearEventCashe(); }
    // The two one-time conversions of stored keys; each runs once per settings store.
    void dataMigration();

    // --- Tick and star tables ---------------------------------------------
    // Copies of the tables.
    KeyTable dicChecks() const { return tables().checks(); }
    KeyTable dicStars() const { return tables().stars(); }
    bool isChanged() const { return tables().isChanged(); }
    void setFlgIsChanged(bool changed) { tables().setChanged(changed); }

    void setCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
    {
        m_marks.setCheckWithEvent(event, date);
    }
    void removeCheckWithEvent(const CalendarEvent &event, const QDateTime &date)
    {
        m_marks.removeCheckWithEvent(event, date);
    }
    bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const
    {
        return m_marks.getCheckWithEvent(event, date);
    }
    void setCheckWithKey(const QString &key) { tables().setCheck(key); }
    void removecheckWithKey(const QString &key) { tables().removeCheck(key); }
    bool getCheckWithEventkey(const QString &key) const { return tables().hasCheck(key); }
    void setCheckDate(const QString &dayText, const QString &identifier)
    {
        m_marks.setCheckDate(dayText, identifier);
    }
    void removeCheckDate(const QString &dayText, const QString &identifier)
    {
        m_marks.removeCheckDate(dayText, identifier);
    }
    bool getCheckSDate(const QString &dayText, const QString &identifier) const
    {
        return m_marks.getCheckSDate(dayText, identifier);
    }

    void setStarWithEvent(const CalendarEvent &event) { m_marks.setStarWithEvent(event); }
    void removeStarWithEvent(const CalendarEvent &event) { m_marks.removeStarWithEvent(event); }
    bool getStarWithEvent(const CalendarEvent &event) const { return m_marks.getStarWithEvent(event); }
    void setStarWithEventkey(const QString &key) { setStarWithEventkey(key, QStringLiteral("*")); }
    void setStarWithEventkey(const QString &key, const QString &value) { tables().setStar(key, value); }
    void removeStarWithEventkey(const QString &key) { tables().removeStar(key); }
    QString getORGStarWithEventkey(const QString &key) const { return tables().starValue(key); }
    bool getStarWithEventkey(const QString &key) const { return tables().hasStar(key); }

    void moveStarWithOldEvent(const CalendarEvent &event, const QDateTime &date)
    {
        m_marks.moveStarWithOldEvent(event, date);
    }
    // Carries the star and tick of from's occurrence to moved's (the keys of
    // both starts, computed once here) and saves the tables when a mark moved.
    MarkMove moveMarks(const CalendarEvent &from, const CalendarEvent &moved, MarkMove::Tick tick,
                       bool countsDayStar)
    {
        return m_marks.moveMarks(from, moved, tick, countsDayStar);
    }
    // Puts back what moveMarks moved, in this wrapper's tables, and saves.
    void undoMarks(const MarkMove &move) { m_marks.undoMarks(move); }
    int getStarTimesWithEventkey(const QString &key) const { return m_marks.getStarTimesWithEventkey(key); }
    int getStarTimesWithEvent(const CalendarEvent &event) const { return m_marks.getStarTimesWithEvent(event); }
    // Star key to event, for the stars counted at least times.
    QMap<QString, CalendarEvent> delayStarsAtTimes(int times) { return m_marks.delayStarsAtTimes(times); }
    QStringList eventKeysPastStars() const { return m_marks.eventKeysPastStars(); }
    QStringList eventKeysExpirationStars() const { return m_marks.eventKeysExpirationStars(); }

    // Drops keys older than nine days; not a change, not saved.
    void cleanCheck() { m_marks.cleanCheck(); }
    // Empties both tables and saves the empty tables.
    [[nodiscard]] Outcome resetCheck() { return m_marks.resetCheck(); }

    // --- Persistence --------------------------------------------------------
    // A failed save keeps the tables changed, so the next save tries again; a
    // deferred one repeats by itself.
    [[nodiscard]] Outcome autoSaveCheck() { return m_marks.autoSaveCheck(); }
    [[nodiscard]] Outcome saveCheck() { return m_marks.saveCheck(); }
    // autoSaveCheck that waits for a running save or load instead of
    // repeating later: for the end of the process, when later never comes.
    [[nodiscard]] Outcome autoSaveCheckNow() { return m_marks.autoSaveCheckNow(); }
    void saveGUDCheck() { m_marks.saveGUDCheck(); }
    [[nodiscard]] Outcome loadCheck() { return m_marks.loadCheck(); }

    // --- Calendars ----------------------------------------------------------
    QList<EventCalendar> calendars() { return m_calendars.calendars(); }
    EventCalendar calendarAtCalendarIdentifier(const QString &calendarIdentifier)
    {
        return m_calendars.calendarAtCalendarIdentifier(calendarIdentifier);
    }
    static bool isAvailableCalendar(const EventCalendar &calendar)
    {
        return EventCalendars::isAvailableCalendar(calendar);
    }
    EventCalendar defaultCalendarForAvailableCals() { return m_calendars.defaultCalendarForAvailableCals(); }
    // The calendars the lists show. Empty when none is chosen: then the lists
    // show nothing (never "every calendar").
    QList<EventCalendar> getSelectedCalList() { return m_calendars.getSelectedCalList(); }
    void resetSelectedCalList() { m_calendars.resetSelectedCalList(); }

    // --- Events -------------------------------------------------------------
    // Each returns whether the store accepted the change; failures are
    // shown to the user as well. The first adds the postpone memo to the
    // notes when the save moves the start, then saves this occurrence.
    [[nodiscard]] bool eventSave(CalendarEvent &event) { return m_writer.eventSave(event); }
    [[nodiscard]] bool eventSave(CalendarEvent &event, EventSpan span) { return m_writer.eventSave(event, span); }
    [[nodiscard]] bool commitEvent() { return m_writer.commitEvent(); }
    [[nodiscard]] bool eventRemove(const CalendarEvent &event) { return eventRemove(event, EventSpan::ThisEvent); }
    [[nodiscard]] bool eventRemove(const CalendarEvent &event, EventSpan span)
    {
        return m_writer.eventRemove(event, span);
    }
    // The same without telling the user: a failure comes back in error
    // (when given). For work the user did not ask for.
    [[nodiscard]] bool eventRemoveQuietly(const CalendarEvent &event, EventSpan span, StoreError *error)
    {
        return m_writer.eventRemoveQuietly(event, span, error);
    }
    // Saves the tables, replaces the shared wrapper by a fresh one made on the
    // main thread (from any thread; a worker waits for it) and returns the
    // lists to today. When the tables cannot be saved, the fresh wrapper takes
    // them over instead of loading older ones from the files.
    void dropAndForceReset();
    static void forceReset();
    void refreshSourcesIfNecessary() { m_store->refreshSourcesIfNecessary(); }
    // The one event of the event's calendar and times with all its fields
    // equal; null when there is not exactly one.
    CalendarEvent searchSameEvent(const CalendarEvent &event) { return m_finder.searchSameEvent(event); }

    // --- Per-event reminders and automatic deletion -------------------------
    // See EventReminders and EventAutoDelete.
    bool setPostNotifWithEvent(const CalendarEvent &event);
    QDateTime standBy24hLocalNotifications();
    // The same in its steps, for an answer asked off the main thread: the
    // question (main thread), then the answer's reminders posted (main
    // thread; until when they stand, see EventReminders::post()).
    std::optional<EventReminders::ComingDay> comingDayReminders();
    QDateTime postComingDayReminders(const QList<CalendarEvent> &answer, const QDateTime &now);
    // Withdraws the event's reminders; the day list calls it when it ticks or
    // deletes the event.
    void cancelNotificationEvent(const CalendarEvent &event);
    void cancelAllNotification();
    void execAutodel();

    // --- Rules --------------------------------------------------------------
    bool canStarEvent(const CalendarEvent &event) const { return EventRules::canStarEvent(event); }
    // Minutes; -1 means all-day.
    int getDefaultEventLength() const { return EventRules::getDefaultEventLength(); }
    // The title mark of check-to-action; empty when none is chosen.
    static QString checkmark() { return EventRules::checkmark(); }

    // --- Histories (newest first, at most 20) ------------------------------
    static constexpr int kHistoryLimit = EventHistories::kHistoryLimit;
    QStringList getHistoryTitle() { return m_histories.getHistoryTitle(); }
    QStringList getHistoryNotes() { return m_histories.getHistoryNotes(); }
    void saveHistoryTitleFromArray(const QStringList &newestFirst)
    {
        m_histories.saveHistoryTitleFromArray(newestFirst);
    }
    void saveHistoryNotesFromArray(const QStringList &newestFirst)
    {
        m_histories.saveHistoryNotesFromArray(newestFirst);
    }

private:
    EventManager();
    static std::shared_ptr<EventManager> makeOnMainThread(const CheckTables *unsaved = nullptr);
    static void replaceOnMainThread(const EventManager *current, const CheckTables *unsaved);
    void init();
    CheckTables &tables() const { return *m_marks.tables(); }

    // The parts, made in this order by the constructor.
    std::shared_ptr<EventStoreHolder> m_store;
    EventFinder m_finder;
    EventMarks m_marks;
    EventCalendars m_calendars;
    EventHistories m_histories;
    EventWriter m_writer;

    mutable std::mutex m_fieldMutex;
    CalendarEvent m_selectedEvent;
};
