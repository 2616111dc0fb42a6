#pragma once

#include "core/settings/valueshape.h"
#include "platform/settings/appendjournal.h"
#include "platform/settings/keyvaluefilecodec.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>


struct KeyValueFileOptions
{
    // Values of these keys must have these shapes; others are dropped.
    QHash<QString, ValueShape> shapes;
    qint64 maxFileSize = 16 * 1024 * 1024;
    // How long a write waits for another process that holds the file.
    int lockWaitMs = 5000;
    // Whether the main thread waits as well. The application's main thread
    // runs its window: it never waits for another process, and a write there
    // that finds the file held is answered at once (kept for later or
    // refused). A process without a window (the widget's) may wait.
    bool mainThreadWaits = false;
};

// The file as it was last seen: another one (or a changed one) is read again.
struct KeyValueFileSignature
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const KeyValueFileSignature &other) const = default;

    // The path itself: a link (even one leading nowhere) is something there
    // that cannot be read, and is set aside like any other.
    static KeyValueFileSignature of(const QString &path);
};

// Where a key-value file keeps its lock and journals, and how long a thread
// waits for another process's lock.
namespace KeyValueFilePaths {

QString lockPath(const QString &path);
QString journalPath(const QString &path, const QString &id);
// How long the calling thread may wait for another process's lock.
int lockWaitMs(const KeyValueFileOptions &options);

} // namespace KeyValueFilePaths

// What one look at a key-value file found.
struct KeyValueFileLoad
{
    enum class Found {
        Nothing,    // no file there: what is in memory stays
        Unreadable, // nothing of it could be read
        Contents,   // its values (without those over the bounds)
    };
    Found found = Found::Nothing;
    KeyValueFileCodec::Contents contents;
    // The file as it was read; none when nothing was there.
    KeyValueFileSignature signature;
    // It could not be read, even at a second look, and was not set aside
    // (no lock). Every look decides it anew: a file that reads fine again,
    // or is gone, has nothing left to set aside.
    bool mustSetAside = false;
    // Set aside now (or tried to): the report.
    QString fault;
};

// What one look at a key-value file's journal of appends found.
struct KeyValueJournalLook
{
    // Keys whose appended entries changed.
    QSet<QString> changed;
    // The journal was set aside: the report.
    QString fault;
};

// What a KeyValueFile holds in memory of its file; the file owns it and uses
// it only under its mutex. It takes in what the reader found.
struct KeyValueFileState
{
    KeyValueFileState(const QString &path, KeyValueFileOptions options);

    KeyValueFileSignature currentSignature() const { return KeyValueFileSignature::of(path); }
    int lockWaitMs() const { return KeyValueFilePaths::lockWaitMs(options); }
    QString lockPath() const { return KeyValueFilePaths::lockPath(path); }
    QString journalPath(const QString &id) const { return KeyValueFilePaths::journalPath(path, id); }

    // A look at the file: its values (with the pending changes over them)
    // replace those in memory, the keys another writer changed noted.
    void take(const KeyValueFileLoad &load);
    // A look at the journal: the keys whose appends another writer changed noted.
    void take(const KeyValueJournalLook &look);
    // The value with what was appended to it.
    QVariant merged(const QString &key) const;

    const QString path;
    const KeyValueFileOptions options;

    // The values of the file itself (and pending changes).
    QHash<QString, QVariant> values;
    QString journalId;
    AppendJournal journal;
    bool journalRead = false;
    KeyValueFileSignature signature;
    bool loaded = false;
    QString fault;
    QStringList foreignChanges;
    // Set while this object holds the lock (inside a write).
    bool holdingFileLock = false;
    // The file on disk must be set aside before it is replaced (it could not
    // be read, or holds an oversized value), and was not yet.
    bool mustSetAside = false;
    // Writes not yet on disk: value, or invalid for a removal.
    QHash<QString, QVariant> pending;
    QString lastError;
};
