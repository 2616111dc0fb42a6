#pragma once

#include "core/settings/keyvaluestore.h"
#include "platform/settings/heldchanges.h"
#include "platform/settings/keyvaluefilereader.h"
#include "platform/settings/keyvaluefilestate.h"

#include <mutex>

class FileLock;

// A key-value store kept in one JSON file: the user defaults, the settings
// mirror, the app-group store and the cloud store.
//
// Every write that changes a value replaces the file atomically (user-only)
// and, unless writes are deferred, before it returns; one that changes
// nothing leaves the file as it is. A file changed by another process is read again
// at the next access. Writes hold a lock beside the store (FileLock), so that
// processes sharing it never lose each other's changes; when another live
// process holds it beyond the wait, a set or remove is kept in memory (seen
// by reads) and answered Pending, never Saved: it is tried again at every
// later access and every kRetryMs on the project's clock (on the main
// thread), until it is on disk; writePendingBeforeExit() waits for it at the
// end. The main thread does not wait at all (Options::mainThreadWaits): its
// first write to a held file is answered at once, as the later ones are. An unreadable file, or one
// shared with other programs (a file with shapes) holding a value over the
// bounds of values from outside (a text too long, a list or map with too
// many entries), is set aside under a new name (never deleted) and reported
// once through takeFault(); the values already in memory (or the file's
// other values, with its journal) stay in use.
//
// Appends to a list go to a journal beside the file (AppendJournal, named in
// the file under "$journal"), so that they cost the same however long the
// list is; writing the list as a whole (a take, a set) folds them back in.
//
// Its parts: KeyValueFileState holds what is in memory of the file (this
// class owns it), KeyValueFileReader reads the disk, sets aside what cannot
// be read and answers what it found, KeyValueFileCodec makes and reads the
// text, HeldChanges retries what waits for a held file; this class writes
// under the lock.
class KeyValueFile : public KeyValueStore
{
public:
    using Options = KeyValueFileOptions;

    // How often changes kept for a held file are tried again.
    static constexpr int kRetryMs = 500;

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

    QString path() const { return m_state.path; }

    // Keys changed by another writer since the last call.
    QStringList takeForeignChanges();

private:
    enum class Outcome { Written, Busy, Failed };

    // Takes the lock (waiting up to waitMs; held until lock goes) and brings
    // everything up to date.
    Outcome beginWriteLocked(FileLock &lock, int waitMs);
    // keys: those whose lists are written whole (their appends fold in).
    Outcome transactLocked(const QStringList &keys, const std::function<bool()> &change, int waitMs);
    // The wait of a write: none while changes wait for the file already.
    int writeWaitLocked() const { return m_held.isHeld() ? 0 : m_state.lockWaitMs(); }
    bool writeLocked();
    QString newJournalIdLocked() const;
    void keepPendingLocked(const QString &key, const QVariant &value);
    // The file on disk already holds value under key (absent for an invalid
    // one): a set or remove of it writes nothing.
    bool holdsOnDiskLocked(const QString &key, const QVariant &value) const;
    WriteResult keepWhenBusyLocked(Outcome outcome, const QString &key, const QVariant &value);
    // Sets the key, or removes it when the value is invalid: kept for later
    // while deferred, nothing written when the file holds it already.
    WriteResult writeKeyLocked(const QString &key, const QVariant &value);
    // Brings the state up to date with the disk: the file (read again when
    // another process changed it, or when reload) and its journal.
    void refreshLocked(bool reload = false) const;
    // Changes kept for a held file: tried again without waiting.
    void retryHeldLocked() const;
    void retryFromTimer();

    mutable std::mutex m_mutex;
    // Brought up to date by reads as well; under m_mutex.
    mutable KeyValueFileState m_state;
    KeyValueFileReader m_reader{m_state.path, m_state.options};
    HeldChanges m_held;
    // Temporaries of killed writers were looked for (once, under the lock).
    bool m_temporariesSwept = false;
    bool m_deferred = false;
    // writePendingBeforeExit() ran: the destructor waits no more.
    bool m_exitWaitDone = false;
};
