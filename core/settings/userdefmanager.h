#pragma once

#include "core/settings/dataerrorexit.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/mirroredsettings.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The one settings store of the process. Every write goes to the user defaults
// and to the keychain mirror, a backup copy kept apart. When the user defaults
// come back empty while the mirror still holds the settings, the store reads
// the mirror first (backup mode); a key the mirror lacks falls back to the user
// defaults, so first-run values still count.
//
// A few keys belong to the user defaults alone and never reach the mirror
// (isStandardDefaultsOnlyKey()); callers reach them through userDefault().
//
// Its parts: the routing between the two stores (MirroredSettings), the
// first-run values (SettingsFirstRun) and the end after a data error
// (DataErrorExit).
//
// Safe to use from any thread.
class UserDefManager
{
public:
    // The keychain's "item not found": a read of a missing key, not a failure.
    static constexpr int kErrorItemNotFound = -25300;
    // The mirror could not be written or read back.
    static constexpr int kErrorMirrorWrite = -25293;

    // The instance, made on the main thread (the start-up object makes it
    // there; a worker that finds none waits for the main thread to make it).
    // Null only for a worker once shutdown began and no instance exists.
    static std::shared_ptr<UserDefManager> sharedManager();
    // Forgets the instance; the next sharedManager() makes a new one. Holders
    // of the old instance keep a working store.
    static void dropManager();

    // Writes USERDEF_ALIVE = 1 to the user defaults and the mirror, so that the
    // next instance leaves backup mode.
    void forceAliveSet();

    // Reads: the mirror first in backup mode, else the user defaults.
    QVariant objectForKey(const QString &key) const;
    // A text, null when absent or not a text.
    QString stringForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    std::optional<QDateTime> dateForKey(const QString &key) const;
    // A stored array of texts; nullopt when absent or of another shape.
    std::optional<QStringList> mutablearrayForKey(const QString &key) const;

    // Writes: the mirror first, then the user defaults. A nil (invalid or null)
    // value writes nothing.
    void setObject(const QVariant &value, const QString &key);
    void setString(const QString &value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setBool(bool value, const QString &key);
    void setDate(const QDateTime &value, const QString &key);
    void setMutableArray(const std::optional<QStringList> &array, const QString &key);
    void removeObjectForKey(const QString &key);

    // Writes the user defaults out.
    void sync();
    // Writes a probe value and reads it back.
    bool checkKeyChainAvailable();

    bool isBackupMode() const { return m_store.isBackupMode(); }
    bool isBackFetch() const;

    // The value behind a stored option index (minutes for the date-picker
    // step, weeks for the mini calendar); 0 for any other key.
    qint64 getIntResultValueForKey(const QString &key) const;

    bool isUseIcloud() const;
    // The cloud key-value store while cloud synchronisation is on and the
    // store is usable, else nullptr.
    std::shared_ptr<KeyValueStore> iCloudStore();
    // False only when cloud synchronisation is on but the store is not usable.
    bool isTekiseiIcloud();

    // The platform's standard user defaults, without the mirror.
    std::shared_ptr<KeyValueStore> userDefault() const { return m_defaults; }

    // Runs block on the main thread and waits for it (inline when already there).
    static void mainSyncSafe(const std::function<void()> &block);

    static bool isStandardDefaultsOnlyKey(const QString &key);

    // Whether a background fetch runs (asked of the application delegate).
    static void setBackFetchSource(std::function<bool()> source);
    // How the process ends after a data error: the status is never 0. Tests
    // record the call instead of ending, and may shorten the time the alert
    // is kept up when nobody answers it.
    static constexpr int kDataErrorAlertWaitMs = DataErrorExit::kAlertWaitMs;
    static void setProcessTerminator(std::function<void(int status)> terminator,
                                     int alertWaitMs = kDataErrorAlertWaitMs);

    // Runs the first-run values and one-time migrations (at every creation).
    void setAppDefault();

    // The keychain wrapper's error hook.
    void keychainAccessReceivedError(int code, const QString &description);

    UserDefManager(const UserDefManager &) = delete;
    UserDefManager &operator=(const UserDefManager &) = delete;
    ~UserDefManager();

private:
    UserDefManager();

    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<KeyValueStore> m_mirror;
    MirroredSettings m_store;
    DataErrorExit m_dataError;

    std::mutex m_cloudMutex;
    std::shared_ptr<KeyValueStore> m_cloud;
};
