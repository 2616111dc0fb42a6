#pragma once

#include "core/settings/keyvaluestore.h"
#include "core/settings/valueshape.h"
#include "platform/settings/appendjournal.h"

#include <QHash>

#include <mutex>

class FileLock;

// A key-value store kept in one JSON file: the user defaults, the settings
// mirror, the app-group store and the cloud store.
//
// Every write replaces the file atomically (user-only) and, unless writes are
// deferred, before it returns. A file changed by another process is read again
// at the next access. Writes hold a lock beside the store (FileLock), so that
// processes sharing it never lose each other's changes; when another live
// process holds it beyond the wait, a set or remove is kept in memory (seen
// by reads) and answered Pending, never Saved: it is tried again at every
// later access and every kRetryMs on the project's clock (on the main
// thread), until it is on disk; writePendingBeforeExit() waits for it at the
// end. An unreadable file, or one
// shared with other programs (a file with shapes) holding a value over the
// bounds of values from outside (a text too long, a list or map with too
// many entries), is set aside under a new name (never deleted) and reported
// once through takeFault(); the values already in memory (or the file's
// other values, with its journal) stay in use.
//
// Appends to a list go to a journal beside the file (AppendJournal, named in
// the file under "$journal"), so that they cost the same however long the
// list is; writing the list as a whole (a take, a set) folds them back in.
class KeyValueFile : public KeyValueStore
{
public:
    struct Options
    {
        // Values of these keys must have these shapes; others are dropped.
        QHash<QString, ValueShape> shapes;
        qint64 maxFileSize = 16 * 1024 * 1024;
        // How long a write waits for another process that holds the file.
        int lockWaitMs = 5000;
    };

    // How often changes kept for a held file are tried again.
    static constexpr int kRetryMs = 500;

    // What the file holds.
    struct Contents
    {
        QHash<QString, QVariant> values;
        // The journal of appends that belongs to this file; empty when none.
        QString journalId;
        // Keys left out of values: over the bounds of values from outside.
        QStringList oversized;
    };

    explicit KeyValueFile(const QString &path);
    KeyValueFile(const QString &path, Options options);
    ~KeyValueFile() override;

    QVariant value(const QString &key) const override;
    QStringList keys() const override;
    WriteResult setValue(const QString &key, const QVariant &value) override;
    WriteResult remove(const QString &key) override;
    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) override;
    bool modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change) override;
    AppendResult appendToList(const QString &key, const QVariant &entry, int maxEntries) override;
    bool synchronize() override;
    bool writePendingBeforeExit(int waitMs) override;
    void setWritesDeferred(bool deferred) override;
    QString lastError() const override;
    QString takeFault() override;

    QString path() const { return m_path; }

    // Keys changed by another writer since the last call.
    QStringList takeForeignChanges();

    static QByteArray encode(const QHash<QString, QVariant> &values, const QString &journalId = {});
    // false when content is not a JSON object; values that cannot be read are left out.
    static bool decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes, Contents *contents);

private:
    struct Signature
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        bool operator==(const Signature &other) const = default;
    };
    enum class Reading { Read, Oversized, Unreadable };
    enum class Outcome { Written, Busy, Failed };

    Signature currentSignature() const;
    QString lockPath() const;
    QString journalPath(const QString &id) const;

    // Brings the values and the journal up to date with the disk.
    void refreshLocked(bool reload = false) const;
    void loadLocked() const;
    Reading readLocked(Contents *contents, Signature *signature, QString *problem) const;
    void setAsideLocked(const QString &reason, const Contents *keep) const;
    void refreshJournalLocked() const;
    QVariant mergedLocked(const QString &key) const;

    // Takes the lock (waiting up to waitMs; held until lock goes) and brings
    // everything up to date.
    Outcome beginWriteLocked(FileLock &lock, int waitMs);
    // keys: those whose lists are written whole (their appends fold in).
    Outcome transactLocked(const QStringList &keys, const std::function<bool()> &change, int waitMs);
    // The wait of a write: none while changes wait for the file already.
    int writeWaitLocked() const { return m_heldElsewhere ? 0 : m_options.lockWaitMs; }
    bool writeLocked();
    QString newJournalIdLocked() const;
    void keepPendingLocked(const QString &key, const QVariant &value);
    WriteResult keepWhenBusyLocked(Outcome outcome, const QString &key, const QVariant &value);
    void heldChangesWrittenLocked();
    // Changes kept for a held file: tried again without waiting.
    void retryHeldLocked() const;
    void scheduleRetryLocked();
    void retryFromTimer();

    // The link between the retry timer and this store, cut when it goes.
    struct RetryLink
    {
        std::mutex mutex;
        KeyValueFile *file = nullptr;
    };

    QString m_path;
    Options m_options;

    mutable std::mutex m_mutex;
    // The values of the file itself (and pending changes).
    mutable QHash<QString, QVariant> m_values;
    mutable QString m_journalId;
    mutable AppendJournal m_journal;
    mutable bool m_journalRead = false;
    mutable Signature m_signature;
    mutable bool m_loaded = false;
    mutable QString m_fault;
    mutable QStringList m_foreignChanges;
    // Set while this object holds the lock (inside a write).
    mutable bool m_holdingFileLock = false;
    // Temporaries of killed writers were looked for (once, under the lock).
    bool m_temporariesSwept = false;
    // The file on disk must be set aside before it is replaced (it could not
    // be read, or holds an oversized value), and was not yet.
    mutable bool m_mustSetAside = false;
    // Deferred writes not yet on disk: value, or invalid for a removal.
    QHash<QString, QVariant> m_pending;
    bool m_deferred = false;
    // Some of m_pending wait because another process holds the file.
    bool m_heldElsewhere = false;
    bool m_retryScheduled = false;
    std::shared_ptr<RetryLink> m_retryLink = std::make_shared<RetryLink>();
    // writePendingBeforeExit() ran: the destructor waits no more.
    bool m_exitWaitDone = false;
    mutable QString m_lastError;
};
