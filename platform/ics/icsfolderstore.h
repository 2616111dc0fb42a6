#pragma once

#include "core/store/eventstore.h"

#include <QStringList>

#include <functional>
#include <memory>

struct IcsFolderStoreOptions
{
    // Files above this size are skipped.
    qint64 maxFileSize = 4 * 1024 * 1024;
    // Create missing roots, and one calendar when there is none at all.
    bool createMissing = true;
    // Threads that read and parse files at once (0: one per core).
    int readThreads = 0;
    // The cache of parsed files kept across starts (IcsParseCache); empty:
    // none, every start reads every file.
    QString cachePath;
    // A start answers from the cache as the last run left it and checks
    // every file's stamp behind the first query, on a thread of its own;
    // what changed while no run was there shows as any outside change does.
    // Without a cache, or for a calendar the cache holds nothing of, every
    // file is stamped before the first answer. Either way, the files the
    // cache holds as they are stay there until a query reaches their days
    // or an event of theirs is asked for.
    bool checkBehind = false;
    // With checkBehind: the calendars the cache holds nothing of (a first
    // start), or whose first read a quit cut short, are read behind the
    // calls, on a thread of their own, with all the reading threads: the
    // store answers at once, without their events, until that first read
    // ends and a change tells it (firstRead() says how far it got). What it
    // read stays in the cache, so that a quit cuts short only the rest.
    bool firstReadBehind = false;
    // Where this installation keeps the records of commits that change
    // several files (IcsCommitRecord); empty: IcsCommitRecord::defaultFolder().
    QString commitRecords;
    // For a tool that only reads: no calendar file changes, not even at the
    // first scan, which otherwise finishes or takes back what a killed run
    // of this installation left half done and removes the temporaries of
    // interrupted writes.
    bool onlyReads = false;
    // For tests: a write of a calendar file for which this answers true fails
    // as it would on a full disk.
    std::function<bool(const QString &path)> failWrite;
    // For tests: told of a calendar file whose new text is written and
    // synced beside it, just before the file's stamp is checked once more
    // and the new text takes its name.
    std::function<void(const QString &path)> beforePlacing;
    // For tests: told of a calendar file after its last check, just before
    // its new text takes its name or it goes (another program's write now
    // is one the exchange of names must catch).
    std::function<void(const QString &path)> afterLastCheck;
    // For tests: the work one query may spend (0: the store's own bound).
    qint64 workPerQuery = 0;
    // For tests: told of every calendar file read from disk (on the reading
    // threads, side by side).
    std::function<void(const QString &path)> fileRead;
    // For tests: told of every calendar file stamped to tell whether it
    // changed (on the reading threads, side by side).
    std::function<void(const QString &path)> fileStamped;
    // For tests: told of every calendar file whose series are taken from its
    // row in the cache (on the reading threads, side by side).
    std::function<void(const QString &path)> rowTaken;
    // For tests: told as the store begins to close, once what it does
    // behind the calls (the check behind the start, a refresh) is asked to
    // stop and before it waits for that.
    std::function<void()> closing;
};

// The calendar store on folders of .ics files, the layout sync tools use:
// each root folder is a source, each sub-folder a calendar (optional
// "displayname" and "color" files), each .ics file one event or series.
//
// Parsed events are indexed in memory; only changed files are read again,
// on several threads at once, and taken in by path order, so that the result
// and its warnings do not depend on which thread finished first.
// Saves are staged until commit(); commit writes new and changed files first
// and removes files last, so a failure or a crash never loses an event, and it
// refuses (stale data) when a file changed on disk since it was read. Changes
// by other programs are noticed through a folder watcher, which names the
// files written, and by refreshSourcesIfNecessary(); both are looked at
// behind the calls, the watch's only at the files it named; the
// store-changed signal comes once per burst, on the main thread. With
// checkBehind, the start's own check of the files is such a change too; an
// event looked up by identifier, a save and a removal wait for that check
// first. A store that closes does not wait for those looks to end: they stop
// between two files, and the next start looks at what they left. Files are
// outside input: malformed, oversized or hostile ones are skipped with a
// warning, rules are expanded within work and memory budgets, and file names
// are always generated, never taken from their contents.
class IcsFolderStore : public EventStore
{
    Q_OBJECT
public:
    // The local calendars folder of the application.
    static QString defaultRoot();

    using Options = IcsFolderStoreOptions;

    explicit IcsFolderStore(const QStringList &roots = {defaultRoot()}, const Options &options = Options(),
                            QObject *parent = nullptr);
    ~IcsFolderStore() override;

    // For EventStore::setFactory(): folder stores on these roots; the first
    // one made checks its files behind its first query (checkBehind), and
    // with firstReadBehind reads behind the calls the calendars the cache
    // holds nothing of (the application's, whose window shows meanwhile).
    static EventStore::Factory factory(const QStringList &roots = {defaultRoot()}, bool firstReadBehind = false);

    QStringList roots() const;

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
    QList<EventOccurrence> occurrencesMatchingPredicate(const EventPredicate &predicate) const override;
    CalendarEvent eventWithIdentifier(const QString &identifier) const override;
    [[nodiscard]] bool saveEvent(CalendarEvent &event, EventSpan span, bool commit,
                                 StoreError *error = nullptr) override;
    [[nodiscard]] bool commit(StoreError *error = nullptr) override;
    void reset() override;
    [[nodiscard]] bool removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error = nullptr) override;
    void refreshSourcesIfNecessary() override;
    bool didReadEverySource() const override;
    std::optional<FirstRead> firstRead() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
