#include "platform/ics/icsfolderstoreprivate.h"

// ---------------------------------------------------------------------------
// The looks at what the folder watch saw. A sync tool's write names its
// files: only those are stamped, and read when they changed, on the thread
// of the looks, without the store's lock; under it, what they changed is
// taken in, and the built blocks take all of it in one update. The main
// thread only hears of the change. Calendars that may have come, gone or
// changed their fields are found again, and where names cannot be trusted
// every folder is looked at, as a refresh does.

namespace {

// The files of a calendar folder that give its calendar's fields.
bool isCalendarField(const QString &name)
{
    return name == QLatin1String("displayname") || name == QLatin1String("color");
}

} // namespace

void IcsFolderStore::Private::watched(const IcsWatchedChanges &changes)
{
    {
        std::lock_guard lock(watchedMutex);
        watchedSince.add(changes);
    }
    looks.ask(IcsLooksBehind::Look::Watched);
}

void IcsFolderStore::Private::watchedBehind()
{
    IcsWatchedChanges seen;
    {
        std::lock_guard lock(watchedMutex);
        seen = std::exchange(watchedSince, {});
    }
    if (seen.isEmpty())
        return;
    if (seen.everything) {
        refreshBehind();
        return;
    }

    // The files named in each calendar folder, and what the store held of
    // them as the look began.
    QList<Folder> foldersThen;
    ToLook look;
    std::vector<QStringList> named;
    IcsKnownWhenLooked known;
    bool calendarsMayDiffer = !seen.folders.isEmpty();
    {
        std::lock_guard lock(mutex);
        foldersThen = folders;
        IcsWatchedChanges behindFirstRead;
        for (auto it = seen.names.constBegin(); it != seen.names.constEnd(); ++it) {
            const auto folder = std::find_if(folders.cbegin(), folders.cend(),
                                             [&](const Folder &candidate) { return candidate.path == it.key(); });
            // Entries of a root are calendars.
            if (folder == folders.cend()) {
                calendarsMayDiffer = true;
                continue;
            }
            // A first read under way lists that calendar itself, as it was
            // then: what the watch named there is looked at once it has
            // taken its files in (a file it read and another program
            // removed since would show otherwise).
            if (firstRead.reads(folder->path)) {
                behindFirstRead.names.insert(it.key(), it.value());
                continue;
            }
            const QString identifier = folder->calendar.calendarIdentifier();
            QStringList names;
            for (const QString &name : it.value()) {
                if (isCalendarField(name))
                    calendarsMayDiffer = true;
                else if (IcsFileIo::isCalendarName(name))
                    names.append(name);
            }
            if (names.isEmpty())
                continue;
            for (const QString &name : std::as_const(names)) {
                const QString path = folder->path + QLatin1Char('/') + name;
                if (stagedFiles.contains(path))
                    known.staged.insert(path);
                else if (const std::optional<Stamp> stamp = stampRead(path, identifier))
                    known.files.insert(path, {identifier, *stamp});
            }
            look.folders.append(*folder);
            look.trust.push_back(cache ? deferred.trusted(folder->path, identifier) : std::nullopt);
            named.push_back(std::move(names));
        }
        // Under the lock, which the first read takes to end.
        if (!behindFirstRead.isEmpty()) {
            std::lock_guard waiting(watchedMutex);
            watchedSince.add(behindFirstRead);
        }
    }
    if (calendarsMayDiffer) {
        // Only the roots are read: calendars that came, went or changed
        // their fields are for a scan to take in, which looks at every file.
        const IcsCalendarFolders::Found found = calendarFolders.find();
        std::lock_guard lock(mutex);
        if (!hasFolders(found.folders)) {
            if (!looks.stopAsked())
                scan(true);
            return;
        }
    }
    look.held = [&known](const QString &path) { return known.files.contains(path); };

    // The named files that are calendar files now, compared with what the
    // store held or with their rows, as a listing compares them.
    IcsFolderReader looker(options, known);
    Looked looked;
    looked.listings.resize(size_t(look.folders.size()));
    std::atomic_bool damaged{false};
    bool unanswered = false;
    for (qsizetype i = 0; i < look.folders.size() && !unanswered; ++i) {
        if (looks.stopAsked())
            return;
        const std::optional<qint64> &trusted = look.trust[size_t(i)];
        FolderListing &listing = looked.listings[size_t(i)];
        listing = looker.listNamed(look.folders.at(i), named[size_t(i)], trusted && cache ? cache->path() : QString(),
                                   &damaged, trusted.value_or(-1));
        // Without their rows, the files left to the cache are not told
        // from new ones, nor those that went from those never there; and
        // no later look names them again.
        unanswered = trusted && !listing.rowsRead;
        looked.uncached += listing.uncached;
    }
    if (damaged || unanswered) {
        std::lock_guard lock(mutex);
        if (looks.stopAsked())
            return;
        // A cache that cannot answer does not stand for any file.
        if (damaged)
            scan(true);
        else
            readFilesLeftToTheCache();
        return;
    }
    std::vector<FileRead> &reads = looked.reads;
    readAtLowerPriority([&] {
        for (const FolderListing &listing : looked.listings) {
            if (!looks.stopAsked())
                looker.toRead(listing, 0, qsizetype(listing.listed.size()), &reads);
        }
        for (FileRead &read : reads) {
            if (looks.stopAsked())
                return;
            looker.readChanged(read, cache != nullptr);
        }
    });

    // What it read goes to the cache through a connection of the looks'
    // own, without the lock (a query meanwhile does not wait for the
    // disk), and before it is taken in: the take-in finds there the UIDs
    // the files share with files left to the cache. A row of a file the
    // store writes meanwhile may be the older one; its stamp tells, and the
    // next start reads that file again, as it does the files of a look cut
    // short by a quit.
    const auto keepBehind = [this](const IcsParseCache::NewRows &rows, const QStringList &uncached) {
        if (rowsBehind && !looks.stopAsked())
            rowsBehind->write(rows, uncached, true);
    };
    {
        IcsParseCache::NewRows rows;
        QStringList uncached;
        {
            std::lock_guard lock(mutex);
            for (FileRead &read : reads) {
                if (read.changed && unchangedSince(read.path, read.calendarIdentifier, read.known, look.held(read.path)))
                    keepRowOf(read, rows, uncached);
            }
        }
        keepBehind(rows, uncached);
    }
    QStringList uncached;
    bool changed = false;
    {
        std::lock_guard lock(mutex);
        if (looks.stopAsked())
            return;
        if (!hasFolders(foldersThen)) {
            scan(true);
            return;
        }
        const BlockUpdates blockUpdates(*this);
        // The rows of named files that went, but of those the store wrote
        // since; and the files it held that went, unless it wrote them
        // since: first, so that an event that moved to another file of the
        // look finds its key free.
        uncached = rowsWithoutFiles(looked);
        for (qsizetype i = 0; i < look.folders.size(); ++i) {
            for (const QString &name : named[size_t(i)]) {
                const QString path = look.folders[i].path + QLatin1Char('/') + name;
                const auto held = known.files.constFind(path);
                if (held == known.files.constEnd() || looked.listings[size_t(i)].names.contains(name)
                    || !unchangedSince(path, held->calendarIdentifier, held->stamp, true))
                    continue;
                dropFile(path);
                uncached.append(path);
                changed = true;
            }
        }
        changed = takeInLooked(reads, look) || changed;
    }
    keepBehind({}, uncached);
    if (changed)
        folderWatcher.scheduleAnnouncement();
}
