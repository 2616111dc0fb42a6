#pragma once

#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsparsecache.h"

#include <QString>

#include <climits>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The files of the store's calendars that it leaves to the cache of parsed
// files: a start from the cache, or a listing that finds a file as its row
// says, does not take the file into the store's index. A query takes in the
// files with instances in the days it builds, a look-up the files that hold
// the event asked for, and either with them the files of the calendar that
// share a UID with them, which decide which file holds an event.
//
// A folder's rows stand for its files up to the cache's count of writes
// when the store last compared them with the files (its trust); a row
// written since then by another process is of a file that changed, and is
// taken in as a change. A cache made anew meanwhile (another generation)
// tells nothing of the instants taken in before, which are forgotten.
class IcsDeferredFiles
{
public:
    // Every row read now: the trust of a store's first listing.
    static constexpr qint64 kTrustAll = LLONG_MAX;

    struct Wanted
    {
        QString path;
        QString calendarIdentifier;
        IcsParseCache::Row row;
        bool renewed = false; // written since the store compared it with its file
        // Its days of instances told nothing of those asked (worked out
        // long ago, or in another zone): they are worked out anew.
        bool daysUnknown = false;
    };
    struct Taken
    {
        std::vector<Wanted> files; // by calendar, then in the order of their names
        // The cache could not be read: files the question needs may be missing.
        bool complete = true;
        // The cache is of another generation than the rows left to it.
        bool lost = false;
    };
    // Whether the store holds a file (taken in, or with changes staged).
    using Held = std::function<bool(const QString &path)>;

    bool isEmpty() const { return m_folders.empty(); }
    // How far the rows of the calendar's folder stand for its files (-1:
    // none does); none when the store left none of its files to the cache.
    std::optional<qint64> trusted(const QString &path, const QString &calendarIdentifier) const;
    // The folder's rows were read in that snapshot, and its files found as
    // they say or taken in: they stand for its files up to that write. False
    // when the cache is of another generation than the rows left to it
    // before: the days taken in are forgotten, and the rows of the other
    // folders stand for nothing until they are compared again.
    bool defer(const QString &path, const QString &calendarIdentifier, const IcsParseCache::Snapshot &snapshot);
    // Only the folders among these stay.
    void keepOnly(const QList<IcsCalendarFolder> &folders);
    void clear();

    // The files not held with instances that may meet the instants from to
    // to (their series' spans, and the days of their instances where the
    // cache knows them), unless these instants were taken in before.
    Taken reaching(IcsParseCache &cache, qint64 from, qint64 to, const Held &held);
    // The files of the calendar not held that hold any of the UIDs.
    Taken holding(IcsParseCache &cache, const QString &calendarIdentifier, const QStringList &uids, const Held &held);

private:
    struct Folder
    {
        QString path;
        QString calendarIdentifier;
        qint64 trusted;
    };
    QStringList paths() const;
    Taken take(const IcsParseCache::FoundRows &found, const Held &held) const;
    bool wasTaken(qint64 from, qint64 to) const;
    void noteTaken(qint64 from, qint64 to);

    std::vector<Folder> m_folders;
    QByteArray m_generation;
    // The instants whose files were taken in, in runs apart, in order, and
    // the zone they were taken in for (in another, floating times fall
    // elsewhere).
    std::vector<std::pair<qint64, qint64>> m_taken;
    QByteArray m_takenZone;
};
