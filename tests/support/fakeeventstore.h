#pragma once

#include "core/store/eventstore.h"

#include <QMap>
#include <QSet>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// An in-memory calendar store for logic tests. It keeps the rules of the
// folder store: identifiers "<calendar>:<UID>" and ".../RID=<recurrence id>",
// one event per occurrence overlapping a range (EXDATEs skipped, overrides
// replacing their instance), span saves and removals, staging until commit,
// the error codes and the change signal (posted on the main thread, later).
//
// Store instances made on the same FakeCalendarDisk see the same committed
// data, like two folder stores on the same folders.
class FakeEventStore;

struct FakeSeries
{
    QString calendarIdentifier;
    QString uid;
    CalendarEvent master;              // the series' own fields and rules
    QList<QDateTime> exceptionDates;   // occurrence starts left out
    QMap<qint64, CalendarEvent> overrides; // by the occurrence's original start (ms since epoch)
    bool hasAttendees = false;         // an invitation: other people take part
    quint64 revision = 0;

    QString key() const { return calendarIdentifier + QLatin1Char(':') + uid; }
};

class FakeCalendarDisk
{
public:
    void addCalendar(const EventCalendar &calendar);
    QList<EventCalendar> calendars() const;
    // The calendar's owner lets it take changes or not.
    void setCalendarWritable(const QString &calendarIdentifier, bool writable);

    QMap<QString, FakeSeries> series() const;
    // A change by another program: the stores see it and announce it.
    void writeSeries(FakeSeries series);
    void eraseSeries(const QString &key);

private:
    friend class FakeEventStore;
    quint64 nextRevision() { return ++m_revision; }
    void notifyStores();

    mutable std::recursive_mutex m_mutex;
    QList<EventCalendar> m_calendars;
    QMap<QString, FakeSeries> m_series;
    quint64 m_revision = 0;
    std::vector<FakeEventStore *> m_stores;
};

class FakeEventStore : public EventStore
{
    Q_OBJECT
public:
    explicit FakeEventStore(std::shared_ptr<FakeCalendarDisk> disk = {});
    ~FakeEventStore() override;

    // For the start-up's store factory: fakes on disk.
    static EventStore::Factory factory(std::shared_ptr<FakeCalendarDisk> disk);

    std::shared_ptr<FakeCalendarDisk> disk() const { return m_disk; }

    // Test set-up: a calendar, and an event committed at once (returned as saved).
    EventCalendar addCalendar(const QString &identifier, const QString &title, bool writable = true,
                              const QString &color = {}, const QString &sourceTitle = QStringLiteral("Local"));
    CalendarEvent addEvent(const QString &calendarIdentifier, const QString &title, const QDateTime &start,
                           const QDateTime &end, bool allDay = false, const QList<RecurrenceRule> &rules = {});

    void setAccessGranted(bool granted) { m_accessGranted = granted; }
    void setDefaultCalendarIdentifier(const QString &identifier) { m_defaultCalendar = identifier; }
    // The next save (or commit) fails with this error.
    void failNextSave(const StoreError &error) { failSaveAfter(0, error); }
    // The save after okSaves accepted ones fails with this error.
    void failSaveAfter(int okSaves, const StoreError &error)
    {
        m_savesBeforeError = okSaves;
        m_nextSaveError = error;
    }
    void failNextCommit(const StoreError &error) { m_nextCommitError = error; }

    int saveCount() const { return m_saveCount; }
    int commitCount() const { return m_commitCount; }
    int removeCount() const { return m_removeCount; }
    bool hasStagedChanges() const;

    // EventStore
    void requestAccessToEntityType(EntityType entityType, AccessCompletion completion) override;
    QList<EventCalendar> calendarsForEntityType(EntityType entityType) const override;
    EventCalendar defaultCalendarForNewEvents() const override;
    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override;
    // Made from eventsMatchingPredicate(), so that doubles built on this
    // store see the counts' queries too.
    QList<EventOccurrence> occurrencesMatchingPredicate(const EventPredicate &predicate) const override;
    CalendarEvent eventWithIdentifier(const QString &identifier) const override;
    [[nodiscard]] bool saveEvent(CalendarEvent &event, EventSpan span, bool commit,
                                 StoreError *error = nullptr) override;
    [[nodiscard]] bool commit(StoreError *error = nullptr) override;
    void reset() override;
    [[nodiscard]] bool removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error = nullptr) override;
    void refreshSourcesIfNecessary() override;

private:
    friend class FakeCalendarDisk;

    bool fail(StoreError *out, StoreError::Code code) const;
    bool checkBinding(const CalendarEvent &event, StoreError *error) const;
    QString seriesKeyOf(const CalendarEvent &event) const;
    QList<CalendarEvent> occurrences(const FakeSeries &series, const QDateTime &from, const QDateTime &to) const;
    CalendarEvent makeOccurrence(const FakeSeries &series, const CalendarEvent &source, const QDateTime &occurrence,
                                 bool detached) const;
    bool saveSeriesFields(FakeSeries &series, CalendarEvent &event, EventSpan span, StoreError *error);
    void stage(const FakeSeries &series);
    void stageErase(const QString &key);
    void reloadFromDisk();
    void scheduleAnnouncement();

    std::shared_ptr<FakeCalendarDisk> m_disk;
    mutable std::recursive_mutex m_mutex;
    QMap<QString, FakeSeries> m_view;       // what reads see: disk plus staged changes
    QMap<QString, quint64> m_baseRevision;  // disk revision each staged key was read at (0: absent)
    QSet<QString> m_staged;
    bool m_accessGranted = true;
    QString m_defaultCalendar;
    StoreError m_nextSaveError;
    int m_savesBeforeError = 0;
    StoreError m_nextCommitError;
    int m_saveCount = 0;
    int m_commitCount = 0;
    int m_removeCount = 0;
    QMap<QString, QSet<quint64>> m_ownLineage; // revisions our own commits replaced
    std::atomic_bool m_announcementPending{false};
};
