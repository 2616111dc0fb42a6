#pragma once

#include "core/store/eventstore.h"
#include "platform/ics/icsadapter.h"

#include <atomic>

#include <QHash>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

class QFileSystemWatcher;

struct IcsFolderStoreOptions
{
    // Files above this size are skipped.
    qint64 maxFileSize = 4 * 1024 * 1024;
    // Create missing roots, and one calendar when there is none at all.
    bool createMissing = true;
};

// The calendar store on folders of .ics files, the layout sync tools use:
// each root folder is a source, each sub-folder a calendar (optional
// "displayname" and "color" files), each .ics file one event or series.
//
// Parsed events are indexed in memory; only changed files are read again.
// Saves are staged until commit(); commit writes each file atomically and
// refuses (stale data) when a file changed on disk since it was read. Changes
// by other programs are noticed through a folder watcher and by
// refreshSourcesIfNecessary(); the store-changed signal comes once per burst,
// on the main thread. Files are outside input: malformed or oversized ones are
// skipped with a warning, rules are expanded within bounds, and file names are
// always generated, never taken from their contents.
class IcsFolderStore : public EventStore
{
    Q_OBJECT
public:
    // The local calendars folder of the application.
    static QString defaultRoot();

    using Options = IcsFolderStoreOptions;

    explicit IcsFolderStore(const QStringList &roots = {defaultRoot()}, const Options &options = Options(),
                            QObject *parent = nullptr);

    // For EventStore::setFactory(): folder stores on these roots.
    static EventStore::Factory factory(const QStringList &roots = {defaultRoot()});
    ~IcsFolderStore() override;

    QStringList roots() const { return m_roots; }

    // The calendar proposed for new events when it exists and is writable.
    void setDefaultCalendarIdentifier(const QString &identifier);
    // Delay that gathers a burst of changes into one signal.
    void setAnnounceDelay(int ms);
    // Files that could not be read, with the reason (for tools and tests).
    QStringList skippedFiles() const;

    // EventStore
    void requestAccessToEntityType(EntityType entityType, AccessCompletion completion) override;
    QList<EventCalendar> calendarsForEntityType(EntityType entityType) const override;
    EventCalendar defaultCalendarForNewEvents() const override;
    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override;
    CalendarEvent eventWithIdentifier(const QString &identifier) const override;
    bool didReadEverySource() const override { return m_readEverySource; }
    bool saveEvent(CalendarEvent &event, EventSpan span, bool commit, StoreError *error = nullptr) override;
    bool commit(StoreError *error = nullptr) override;
    void reset() override;
    bool removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error = nullptr) override;
    void refreshSourcesIfNecessary() override;

private:
    struct Stamp
    {
        qint64 modified = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const Stamp &other) const = default;
    };
    struct Folder
    {
        EventCalendar calendar;
        QString path; // canonical
        QString root; // canonical
    };
    struct Series;
    struct FileEntry
    {
        QString path;
        QString calendarIdentifier;
        QByteArray text;
        Stamp stamp;       // on disk when read or written by us
        bool onDisk = false;
        quint64 revision = 0;
        QStringList seriesKeys;
    };
    struct Staged
    {
        QByteArray text; // empty: delete the file
        Stamp base;      // what the disk held when we first changed it
        bool existed = false;
        QString calendarIdentifier;
    };
    struct Occurrence
    {
        qint64 start;
        qint64 end;
        const Series *series;
        int overrideIndex; // -1: the series' own instance
        qint64 occurrence;
    };
    struct Block;

    // Scanning and reading.
    void scan(bool announceChanges);
    bool ensureDefaultCalendar();
    void loadFile(const QString &path, const QString &calendarIdentifier, const Stamp &stamp);
    void indexText(FileEntry &entry, const QList<IcsSeriesData> *alreadyParsed = nullptr);
    void dropFile(const QString &path);
    void updateBlocks(const QList<std::shared_ptr<Series>> &removed, const QList<std::shared_ptr<Series>> &added);
    static Stamp stampOf(const QString &path);
    bool isInsideRoot(const QString &path, const QString &calendarIdentifier) const;

    // Queries.
    void ensureZoneCurrent() const;
    void deriveSeries(Series &series) const;
    CalendarEvent makeTemplate(const Series &series, int overrideIndex) const;
    const Block &block(qint64 index) const;
    void expandSeries(const Series &series, qint64 from, qint64 to, std::vector<Occurrence> *out) const;
    CalendarEvent makeEvent(const Series &series, int overrideIndex, qint64 occurrence, qint64 start,
                            qint64 end) const;
    QDateTime localDateTime(qint64 secs) const;
    CalendarEvent occurrenceEvent(const Series &series, qint64 occurrence) const;
    QList<CalendarEvent> occurrencesLocked(const QDateTime &from, const QDateTime &to,
                                           const std::optional<QList<EventCalendar>> &calendars) const;
    const Folder *folder(const QString &calendarIdentifier) const;

    // Saving.
    bool fail(StoreError *error, StoreError::Code code, const QString &detail = {}) const;
    bool checkBinding(const CalendarEvent &event, StoreError *error) const;
    bool saveLocked(CalendarEvent &event, EventSpan span, StoreError *error);
    bool removeLocked(const CalendarEvent &event, EventSpan span, StoreError *error);
    void stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text);
    QString newFilePath(const QString &calendarIdentifier) const;
    IcsChanges changesFor(const CalendarEvent &event, const CalendarEvent &stored, const IcsComponentData &component,
                          bool full) const;
    IcsTime timeFor(const QDateTime &instant, const IcsTime &like) const;
    IcsTime recurrenceIdFor(const Series &series, qint64 occurrence) const;
    IcsTime untilBefore(const Series &series, qint64 occurrence) const;
    int instancesBefore(const Series &series, qint64 occurrence) const;
    QStringList overridesFrom(const Series &series, qint64 occurrence) const;
    bool writeFile(const QString &path, const Staged &staged, QString *error);

    void scheduleAnnouncement();
    void invalidateBlocksLocked();

    QStringList m_roots;
    std::atomic_bool m_readEverySource{true};
    QString m_defaultCalendar;
    Options m_options;

    mutable std::recursive_mutex m_mutex;
    QList<Folder> m_folders;
    QHash<QString, FileEntry> m_files;
    QHash<QString, std::shared_ptr<Series>> m_series;
    QHash<QString, Staged> m_staged;
    QHash<QString, QList<quint64>> m_lineage; // revisions of a file our own writes replaced
    QStringList m_skipped;
    quint64 m_nextRevision = 1;
    mutable QByteArray m_zoneKey;
    mutable QHash<qint64, std::shared_ptr<Block>> m_blocks;
    mutable QList<std::shared_ptr<Series>> m_underived;
    mutable QHash<qint64, QDateTime> m_localTimes;

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_announceTimer;
    QTimer m_rescanTimer;
};
