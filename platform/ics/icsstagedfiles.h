#pragma once

#include "core/store/storeerror.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfolderstore.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class IcsCommitRecord;
class IcsFolderWatcher;

// A calendar file changed by saves and not yet written.
struct IcsStagedFile
{
    QByteArray text;    // empty: delete the file
    IcsFileStamp base;  // what the disk held when we first changed it
    bool existed = false;
    QString calendarIdentifier;
};

// What the store keeps of the files a commit writes and removes.
class IcsCommittedFiles
{
public:
    virtual ~IcsCommittedFiles() = default;
    // A file is written or removed only inside its calendar's root.
    virtual bool isInsideRoot(const QString &path, const QString &calendarIdentifier) const = 0;
    // The file on disk now holds its staged text.
    virtual void fileWritten(const QString &path) = 0;
    // The file is gone from disk.
    virtual void fileRemoved(const QString &path) = 0;
};

// Keeps the saves' changes by file until commit, then writes them out:
// refused (stale data) when a file changed on disk since it was read, as
// checked first and again as each new text takes its file's name (or each
// file goes); every new text written and synced beside its file before any
// takes its name, the files of a commit recorded to change together
// (IcsCommitRecord), in one calendar or several; new files first, changed
// ones next and removals last, each folder synced; the writes done are
// undone when one fails. Not locked: the store calls it under its own lock.
class IcsStagedFiles
{
public:
    IcsStagedFiles(const IcsFolderStoreOptions &options, IcsCommittedFiles &store, IcsFolderWatcher &watcher);

    bool contains(const QString &path) const;
    QSet<QString> paths() const;
    // Null when the file has no staged change.
    const IcsStagedFile *find(const QString &path) const;
    // The first change of a file keeps what the disk held then (onDisk;
    // none: the file is new) and its calendar; a later one replaces the text.
    void stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text,
               const std::optional<IcsFileStamp> &onDisk);
    bool commit(StoreError *error);
    // Forgets every staged change, handing them back.
    QHash<QString, IcsStagedFile> takeAll();

private:
    struct WrittenFile
    {
        QString path;
        std::optional<QByteArray> previous; // none: the file is new
    };
    // A new text written beside its file, not yet in place.
    struct Pending
    {
        QString path;
        IcsTemporary temporary;
        std::optional<QByteArray> previous; // none: the file is new
    };
    bool writeBeside(const QString &path, const IcsStagedFile &staged, IcsTemporary *temporary, QString *error);
    // Records the files that change together, when they are more than one;
    // removed: each file to remove with the name it goes under first.
    bool recordTogether(const QList<Pending> &pending, const QList<std::pair<QString, QString>> &removed,
                        IcsCommitRecord *record, QString *error);
    void undoWrites(const QList<WrittenFile> &written);

    const IcsFolderStoreOptions &m_options;
    IcsCommittedFiles &m_store;
    IcsFolderWatcher &m_watcher;
    QHash<QString, IcsStagedFile> m_files; // by path
};
