#pragma once

#include "core/settings/keyvaluestore.h"
#include "core/settings/settingskeys.h"
#include "core/settings/valueshape.h"

#include <functional>
#include <memory>
#include <optional>

// The one access point to the store shared with the widget and watch sides
// (the suite "group.plovik.derur"). Every write reaches the shared store before
// it returns, so another process reading right after sees it. Values of the
// known keys that do not have the expected shape read as absent.
class GudManager
{
public:
    static inline const QString kSuiteName = QStringLiteral("group.plovik.derur");
    static inline const QString &kCommandArrayKey = SettingsKeys::GUD_COMMANDARRAY;
    // More pending commands than this are refused.
    static constexpr int kMaxArrayEntries = 10000;

    // The instance, made on the main thread (a worker that finds none waits
    // for the main thread to make it). Null only for a worker once shutdown
    // began and no instance exists.
    static std::shared_ptr<GudManager> sharedManager();
    static void dropManager();

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    std::optional<QVariantMap> dictionaryForKey(const QString &key) const;
    std::optional<QVariantList> arrayForKey(const QString &key) const;

    // An invalid value (or a null text) removes the key. Only a write that
    // reached the store's file answers Saved.
    KeyValueStore::WriteResult setObject(const QVariant &value, const QString &key);
    void setString(const QString &value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setBool(bool value, const QString &key);
    void removeObjectForKey(const QString &key);

    // Appends entry to the array under key in one step that no other process
    // can interleave with. False when it could not be kept (store failure,
    // full queue).
    bool appendToArray(const QVariant &entry, const QString &key);
    // Takes the whole array and removes the key in one step.
    QVariantList takeArray(const QString &key);
    // Takes the whole dictionary and removes the key in one step.
    QVariantMap takeDictionary(const QString &key);
    // Read-modify-write of one key in one step that no other process can
    // interleave with: change gets the value as its shape lets it be read
    // (invalid when absent) and returns the new one (invalid removes the key).
    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change);
    // The same for several keys in one step: change gets the present ones
    // among keys and returns their new values; a key it leaves out is removed.
    bool modify(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change);

    static const QHash<QString, ValueShape> &expectedShapes();

private:
    explicit GudManager(std::shared_ptr<KeyValueStore> store);
    KeyValueStore::WriteResult written(KeyValueStore::WriteResult result, const QString &key);
    QVariant takeConformed(const QString &key);

    std::shared_ptr<KeyValueStore> m_store;
};
