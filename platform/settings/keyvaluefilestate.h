#pragma once

#include "core/settings/valueshape.h"
#include "platform/settings/appendjournal.h"

#include <QHash>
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

// What a KeyValueFile and its parts share; used only under the file's mutex.
struct KeyValueFileState
{
    KeyValueFileState(const QString &path, KeyValueFileOptions options);

    KeyValueFileSignature currentSignature() const { return KeyValueFileSignature::of(path); }
    // How long the calling thread may wait for another process's lock.
    int lockWaitMs() const;
    QString lockPath() const;
    QString journalPath(const QString &id) const;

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
