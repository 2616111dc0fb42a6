#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// A flat store of typed values by key: the user defaults, the settings mirror,
// the app-group store and the cloud store all have this shape.
//
// Values are limited to what survives a JSON round trip: integers, doubles,
// booleans, texts, dates, and lists and maps of those. An invalid QVariant means
// "absent". Keys are plain texts; "/" has no special meaning.
//
// Implementations are safe to use from any thread.
class KeyValueStore
{
public:
    // What became of a write. Only a saved write tests true: one that has
    // not reached its file is never taken for saved.
    class WriteResult
    {
    public:
        enum State {
            Saved,   // kept where the store keeps its values (for a file: on disk)
            Pending, // kept and seen by later reads, but not saved yet (its file
                     // is held by another process, or writes are deferred);
                     // written as soon as that can be
            Failed,  // refused: the store is unchanged (lastError() says why)
        };
        WriteResult(State state) : m_state(state) {}
        WriteResult(bool saved) : m_state(saved ? Saved : Failed) {}
        State state() const { return m_state; }
        bool isPending() const { return m_state == Pending; }
        bool isFailed() const { return m_state == Failed; }
        explicit operator bool() const { return m_state == Saved; }

    private:
        State m_state;
    };

    virtual ~KeyValueStore() = default;

    // The stored value, or an invalid QVariant when absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual QStringList keys() const = 0;

    // Writes are visible to later reads at once, unless they failed.
    virtual WriteResult setValue(const QString &key, const QVariant &value) = 0;
    virtual WriteResult remove(const QString &key) = 0;

    // Read-modify-write of one key that no other writer (thread or process)
    // can interleave with. change gets the current value (invalid when absent)
    // and returns the new one (invalid removes the key).
    virtual bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) = 0;
    // The same for several keys at once: change gets the present ones among
    // keys and returns their new values; a key it leaves out is removed.
    virtual bool modifyValues(const QStringList &keys,
                              const std::function<QVariantMap(const QVariantMap &)> &change) = 0;

    enum class AppendResult { Appended, Full, Failed };
    // Appends entry to the list under key (absent, or not a list: empty) in
    // one step that no other writer can interleave with; Full when the list
    // holds maxEntries already.
    virtual AppendResult appendToList(const QString &key, const QVariant &entry, int maxEntries);
    // The value under key (invalid when absent), removed in the same step;
    // nullopt when that failed.
    virtual std::optional<QVariant> take(const QString &key);

    // Writes pending changes out; false when that failed.
    virtual bool synchronize() = 0;
    // At the end of the process: waits up to waitMs for pending changes to
    // reach the disk; false (with a warning) when some did not.
    virtual bool writePendingBeforeExit(int waitMs)
    {
        Q_UNUSED(waitMs)
        return synchronize();
    }

    // While deferred, writes stay in memory until synchronize(): a burst of
    // writes then costs one write to disk.
    virtual void setWritesDeferred(bool deferred) { Q_UNUSED(deferred) }

    virtual QString lastError() const = 0;

    // A problem found in the backing file since the last call (an unreadable
    // copy set aside), reported once; empty when there was none.
    virtual QString takeFault() { return {}; }

    // Typed reads in the manner of the platform's user defaults.
    bool contains(const QString &key) const { return value(key).isValid(); }
    QVariant objectForKey(const QString &key) const { return value(key); }
    // A text, null when absent or not a text.
    QString stringForKey(const QString &key) const { return toText(value(key)); }
    // 0 when absent or not a number; a numeric text counts, as it does there.
    qint64 integerForKey(const QString &key) const { return toInteger(value(key)); }
    bool boolForKey(const QString &key) const { return toBool(value(key)); }
    std::optional<QDateTime> dateForKey(const QString &key) const { return toDate(value(key)); }
    // nullopt when absent or of another type.
    std::optional<QVariantList> arrayForKey(const QString &key) const { return toArray(value(key)); }
    std::optional<QVariantMap> dictionaryForKey(const QString &key) const { return toDictionary(value(key)); }
    // Only when every entry is a text.
    std::optional<QStringList> stringArrayForKey(const QString &key) const { return toStringArray(value(key)); }

    WriteResult setInteger(qint64 value, const QString &key) { return setValue(key, QVariant::fromValue(value)); }
    WriteResult setBool(bool value, const QString &key) { return setValue(key, value); }
    WriteResult removeObjectForKey(const QString &key) { return remove(key); }

    // Whether a value can be stored at all (its type and nesting).
    static bool isStorable(const QVariant &value);

    // modifyValues() over values held in a table: change gets the present
    // ones among keys, and its answer replaces them; false (values as they
    // were, error set) when a value cannot be stored.
    static bool changeValues(QHash<QString, QVariant> *values, const QStringList &keys,
                             const std::function<QVariantMap(const QVariantMap &)> &change, QString *error);

    // The conversions behind the typed reads, for stores that read otherwise.
    static QString toText(const QVariant &value);
    static qint64 toInteger(const QVariant &value);
    static bool toBool(const QVariant &value);
    static std::optional<QDateTime> toDate(const QVariant &value);
    static std::optional<QVariantList> toArray(const QVariant &value);
    static std::optional<QVariantMap> toDictionary(const QVariant &value);
    static std::optional<QStringList> toStringArray(const QVariant &value);
    // An invalid value or a null text: "nil", which writes nothing.
    static bool isNil(const QVariant &value);
};
