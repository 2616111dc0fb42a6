#pragma once

#include "core/settings/keyvaluestore.h"
#include "core/settings/valueshape.h"

#include <QHash>

#include <mutex>

// A key-value store kept in one JSON file: the user defaults, the settings
// mirror, the app-group store and the cloud store.
//
// Every write replaces the file atomically (user-only) and, unless writes are
// deferred, before it returns. A file changed by another process is read again
// at the next access. Writes hold a lock beside the store (FileLock), so that
// processes sharing it never lose each other's changes; when another live
// process holds it beyond the wait, a set or remove is kept in memory like a
// deferred write and goes out with the next write. An unreadable file is
// set aside under a new name (never deleted) and reported once through
// takeFault(); the values already in memory stay in use.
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

    explicit KeyValueFile(const QString &path);
    KeyValueFile(const QString &path, Options options);
    ~KeyValueFile() override;

    QVariant value(const QString &key) const override;
    QStringList keys() const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) override;
    bool synchronize() override;
    void setWritesDeferred(bool deferred) override;
    QString lastError() const override;
    QString takeFault() override;

    QString path() const { return m_path; }

    // Keys changed by another writer since the last call.
    QStringList takeForeignChanges();

    static QByteArray encode(const QHash<QString, QVariant> &values);
    // false when content is not a JSON object; values that cannot be read are left out.
    static bool decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes,
                       QHash<QString, QVariant> *values);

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

    Signature currentSignature() const;
    void refreshLocked() const;
    void loadLocked() const;
    void setAsideLocked(const QString &reason) const;
    QString lockPath() const;
    bool writeLocked();

    enum class Outcome { Written, Busy, Failed };
    Outcome transactLocked(const std::function<bool()> &change);
    void keepPendingLocked(const QString &key, const QVariant &value);
    bool keepWhenBusyLocked(Outcome outcome, const QString &key, const QVariant &value);

    QString m_path;
    Options m_options;

    mutable std::mutex m_mutex;
    mutable QHash<QString, QVariant> m_values;
    mutable Signature m_signature;
    mutable bool m_loaded = false;
    mutable QString m_fault;
    mutable QStringList m_foreignChanges;
    // Set while this object holds the lock (inside a write).
    mutable bool m_holdingFileLock = false;
    // Temporaries of killed writers were looked for (once, under the lock).
    bool m_temporariesSwept = false;
    // The file on disk could not be read and could not be set aside yet.
    mutable bool m_unreadableOnDisk = false;
    // Deferred writes not yet on disk: value, or invalid for a removal.
    QHash<QString, QVariant> m_pending;
    bool m_deferred = false;
    mutable QString m_lastError;
};
