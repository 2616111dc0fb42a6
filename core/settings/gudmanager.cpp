#include "core/settings/gudmanager.h"

#include "core/foundation/mainthread.h"
#include "core/interfaces/settingsstorage.h"
#include "core/settings/settingskeys.h"

#include <QDebug>

#include <mutex>

namespace {

std::mutex &instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<GudManager> &instance()
{
    static std::shared_ptr<GudManager> manager;
    return manager;
}

} // namespace

std::shared_ptr<GudManager> GudManager::sharedManager()
{
    {
        std::lock_guard lock(instanceMutex());
        if (instance())
            return instance();
    }
    if (!MainThread::isCurrent()) {
        // Made on the main thread only; a worker waits for it.
        std::shared_ptr<GudManager> made;
        MainThread::runBlocking([&made] { made = sharedManager(); });
        return made;
    }
    std::shared_ptr<GudManager> made(new GudManager(SettingsStorage::current()->appGroup(kSuiteName)));
    std::lock_guard lock(instanceMutex());
    instance() = made;
    return made;
}

void GudManager::dropManager()
{
    std::lock_guard lock(instanceMutex());
    instance().reset();
}

GudManager::GudManager(std::shared_ptr<KeyValueStore> store) : m_store(std::move(store)) {}

const QHash<QString, ValueShape> &GudManager::expectedShapes()
{
    static const QHash<QString, ValueShape> shapes = {
        {SettingsKeys::GUD_CHECKS, ValueShape::TextMap},
        {SettingsKeys::GUD_STARS, ValueShape::TextMap},
        {SettingsKeys::formatStringFromDateTimeFull, ValueShape::Text},
        {SettingsKeys::GUD_C_CALENDARS, ValueShape::TextList},
        {SettingsKeys::GUD_ZURASI_TIME_MODE, ValueShape::Integer},
        {SettingsKeys::GUD_RET_CHECKS, ValueShape::DateMap},
        {SettingsKeys::GUD_COMMANDARRAY, ValueShape::CommandList},
        {SettingsKeys::GUD_COMMANDS_IN_FLIGHT, ValueShape::CommandList},
        {SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE, ValueShape::Integer},
    };
    return shapes;
}

QVariant GudManager::objectForKey(const QString &key) const
{
    return conformToShapes(expectedShapes(), key, m_store->value(key));
}

QString GudManager::stringForKey(const QString &key) const
{
    return KeyValueStore::toText(objectForKey(key));
}

qint64 GudManager::integerForKey(const QString &key) const
{
    return KeyValueStore::toInteger(objectForKey(key));
}

bool GudManager::boolForKey(const QString &key) const
{
    return KeyValueStore::toBool(objectForKey(key));
}

std::optional<QVariantMap> GudManager::dictionaryForKey(const QString &key) const
{
    return KeyValueStore::toDictionary(objectForKey(key));
}

std::optional<QVariantList> GudManager::arrayForKey(const QString &key) const
{
    return KeyValueStore::toArray(objectForKey(key));
}

KeyValueStore::WriteResult GudManager::written(KeyValueStore::WriteResult result, const QString &key)
{
    // Kept for a file another process holds: the store tries again by itself.
    if (result.isPending())
        return result;
    if (result.isFailed() || !m_store->synchronize()) {
        qWarning().noquote() << "app-group store: cannot write" << key << ":" << m_store->lastError();
        return KeyValueStore::WriteResult::Failed;
    }
    return result;
}

KeyValueStore::WriteResult GudManager::setObject(const QVariant &value, const QString &key)
{
    return written(KeyValueStore::isNil(value) ? m_store->remove(key) : m_store->setValue(key, value), key);
}

void GudManager::setString(const QString &value, const QString &key)
{
    setObject(value.isNull() ? QVariant() : QVariant(value), key);
}

void GudManager::setInteger(qint64 value, const QString &key)
{
    written(m_store->setValue(key, QVariant::fromValue(value)), key);
}

void GudManager::setBool(bool value, const QString &key)
{
    written(m_store->setValue(key, value), key);
}

void GudManager::removeObjectForKey(const QString &key)
{
    written(m_store->remove(key), key);
}

bool GudManager::appendToArray(const QVariant &entry, const QString &key)
{
    switch (m_store->appendToList(key, entry, kMaxArrayEntries)) {
    case KeyValueStore::AppendResult::Appended:
        return true;
    case KeyValueStore::AppendResult::Full:
        qWarning().noquote() << "app-group store:" << key << "is full; entry refused";
        return false;
    case KeyValueStore::AppendResult::Failed:
        break;
    }
    qWarning().noquote() << "app-group store: cannot append to" << key << ":" << m_store->lastError();
    return false;
}

QVariant GudManager::takeConformed(const QString &key)
{
    const std::optional<QVariant> taken = m_store->take(key);
    if (!taken) {
        qWarning().noquote() << "app-group store: cannot take" << key << ":" << m_store->lastError();
        return {};
    }
    return conformToShapes(expectedShapes(), key, *taken);
}

QVariantList GudManager::takeArray(const QString &key)
{
    return KeyValueStore::toArray(takeConformed(key)).value_or(QVariantList());
}

QVariantMap GudManager::takeDictionary(const QString &key)
{
    return KeyValueStore::toDictionary(takeConformed(key)).value_or(QVariantMap());
}

bool GudManager::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    const bool ok = m_store->modify(key, [&](const QVariant &current) {
        return change(conformToShapes(expectedShapes(), key, current));
    });
    if (!ok)
        qWarning().noquote() << "app-group store: cannot change" << key << ":" << m_store->lastError();
    return ok;
}

bool GudManager::modify(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change)
{
    const bool ok = m_store->modifyValues(keys, [&](const QVariantMap &current) {
        QVariantMap conformed;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            const QVariant value = conformToShapes(expectedShapes(), it.key(), it.value());
            if (value.isValid())
                conformed.insert(it.key(), value);
        }
        return change(conformed);
    });
    if (!ok)
        qWarning().noquote() << "app-group store: cannot change" << keys.join(QLatin1String(", ")) << ":"
                             << m_store->lastError();
    return ok;
}
