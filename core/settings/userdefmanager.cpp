#include "core/settings/userdefmanager.h"

#include "core/foundation/mainthread.h"
#include "core/interfaces/settingsstorage.h"
#include "core/settings/settingsfirstrun.h"
#include "core/settings/settingskeys.h"
#include "core/settings/utilicloudstore.h"

#include <QDebug>

namespace {

const QString kChainProbe = QStringLiteral("UD_KEY_chainAvaiable");
const QString &kIcloudUse = SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE;

struct Shared
{
    std::mutex instanceMutex;
    std::shared_ptr<UserDefManager> instance;

    std::mutex hooksMutex;
    std::function<bool()> backFetchSource;
};

Shared &shared()
{
    static Shared s;
    return s;
}

} // namespace

std::shared_ptr<UserDefManager> UserDefManager::sharedManager()
{
    {
        std::lock_guard lock(shared().instanceMutex);
        if (shared().instance)
            return shared().instance;
    }
    if (!MainThread::isCurrent()) {
        // Made on the main thread only; a worker waits for it.
        std::shared_ptr<UserDefManager> made;
        MainThread::runBlocking([&made] { made = sharedManager(); });
        return made;
    }
    // Only the main thread makes one, so two are never made at once.
    std::shared_ptr<UserDefManager> made(new UserDefManager);
    std::lock_guard lock(shared().instanceMutex);
    shared().instance = made;
    return made;
}

void UserDefManager::dropManager()
{
    std::shared_ptr<UserDefManager> dropped;
    {
        std::lock_guard lock(shared().instanceMutex);
        dropped.swap(shared().instance);
    }
}

UserDefManager::UserDefManager()
    : m_defaults(SettingsStorage::current()->standardDefaults()),
      m_mirror(SettingsStorage::current()->keychainMirror()),
      m_store(*m_defaults, *m_mirror, [this] { return isBackFetch(); },
              [this](const QString &description) { keychainAccessReceivedError(kErrorMirrorWrite, description); }),
      m_dataError(*m_defaults)
{
    setAppDefault();
    m_store.attachMirror();
}

UserDefManager::~UserDefManager()
{
    m_defaults->synchronize();
}

bool UserDefManager::isStandardDefaultsOnlyKey(const QString &key)
{
    return MirroredSettings::isStandardDefaultsOnlyKey(key);
}

void UserDefManager::setBackFetchSource(std::function<bool()> source)
{
    std::lock_guard lock(shared().hooksMutex);
    shared().backFetchSource = std::move(source);
}

void UserDefManager::setProcessTerminator(std::function<void(int)> terminator, int alertWaitMs)
{
    DataErrorExit::setProcessTerminator(std::move(terminator), alertWaitMs);
}

bool UserDefManager::isBackFetch() const
{
    std::function<bool()> source;
    {
        std::lock_guard lock(shared().hooksMutex);
        source = shared().backFetchSource;
    }
    return source && source();
}

void UserDefManager::keychainAccessReceivedError(int code, const QString &description)
{
    if (isBackFetch() || code == kErrorItemNotFound)
        return;
    m_dataError.endAfterAlert(code, description);
}

void UserDefManager::forceAliveSet()
{
    m_store.markAlive();
}

QVariant UserDefManager::objectForKey(const QString &key) const
{
    return m_store.read(key);
}

QString UserDefManager::stringForKey(const QString &key) const
{
    return KeyValueStore::toText(m_store.read(key));
}

qint64 UserDefManager::integerForKey(const QString &key) const
{
    return KeyValueStore::toInteger(m_store.read(key));
}

bool UserDefManager::boolForKey(const QString &key) const
{
    return KeyValueStore::toBool(m_store.read(key));
}

std::optional<QDateTime> UserDefManager::dateForKey(const QString &key) const
{
    return KeyValueStore::toDate(m_store.read(key));
}

std::optional<QStringList> UserDefManager::mutablearrayForKey(const QString &key) const
{
    return KeyValueStore::toStringArray(m_store.read(key));
}

void UserDefManager::setObject(const QVariant &value, const QString &key)
{
    if (KeyValueStore::isNil(value))
        return;
    if (!KeyValueStore::isStorable(value)) {
        qWarning().noquote() << "settings: a value of type" << value.typeName() << "cannot be stored under" << key;
        return;
    }
    m_store.write(key, value);
}

void UserDefManager::setString(const QString &value, const QString &key)
{
    if (value.isNull())
        return;
    m_store.write(key, value);
}

void UserDefManager::setInteger(qint64 value, const QString &key)
{
    m_store.write(key, QVariant::fromValue(value));
}

void UserDefManager::setBool(bool value, const QString &key)
{
    m_store.write(key, value);
}

void UserDefManager::setDate(const QDateTime &value, const QString &key)
{
    if (!value.isValid())
        return;
    m_store.write(key, value);
}

void UserDefManager::setMutableArray(const std::optional<QStringList> &array, const QString &key)
{
    if (!array)
        return;
    m_store.write(key, QVariant(*array));
}

void UserDefManager::removeObjectForKey(const QString &key)
{
    m_store.write(key, QVariant());
}

void UserDefManager::sync()
{
    if (!m_defaults->synchronize())
        qWarning().noquote() << "settings: not saved yet:" << m_defaults->lastError();
}

bool UserDefManager::checkKeyChainAvailable()
{
    const qint64 probe = integerForKey(kChainProbe) == 0 ? 1 : 0;
    setInteger(probe, kChainProbe);
    return integerForKey(kChainProbe) == probe;
}

qint64 UserDefManager::getIntResultValueForKey(const QString &key) const
{
    if (key == SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT) {
        const qint64 index = integerForKey(key);
        if (index == 0)
            return 1;
        if (index == 4)
            return 30;
        return index * 5;
    }
    if (key == SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS)
        return integerForKey(key) + 1;
    return 0;
}

bool UserDefManager::isUseIcloud() const
{
    return integerForKey(kIcloudUse) == 1;
}

std::shared_ptr<KeyValueStore> UserDefManager::iCloudStore()
{
    // Asked anew each time: the store's folder may have become unusable or
    // been moved to another folder. Asked without the lock: making the store
    // may wait for the main thread, which may be asking here too.
    std::shared_ptr<KeyValueStore> store = isUseIcloud() ? UtilIcloudStore::iCloudStore() : nullptr;
    std::lock_guard lock(m_cloudMutex);
    m_cloud = store;
    return store;
}

bool UserDefManager::isTekiseiIcloud()
{
    return !isUseIcloud() || iCloudStore() != nullptr;
}

void UserDefManager::mainSyncSafe(const std::function<void()> &block)
{
    MainThread::runBlocking(block);
}

void UserDefManager::setAppDefault()
{
    SettingsFirstRun(*this, *m_defaults).apply();
}
