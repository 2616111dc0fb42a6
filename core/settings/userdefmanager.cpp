#include "core/settings/userdefmanager.h"

#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/interfaces/settingsstorage.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/utilicloudstore.h"

#include <QDebug>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kAlive = QStringLiteral("USERDEF_ALIVE");
const QString kChainProbe = QStringLiteral("UD_KEY_chainAvaiable");
const QString &kIcloudUse = SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE;

struct Shared
{
    std::mutex instanceMutex;
    std::shared_ptr<UserDefManager> instance;

    std::mutex hooksMutex;
    std::function<bool()> backFetchSource;
    std::function<void(int)> terminator;
    int alertWaitMs = UserDefManager::kDataErrorAlertWaitMs;
    std::atomic_bool ending{false};
};

Shared &shared()
{
    static Shared s;
    return s;
}

void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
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
      m_mirror(SettingsStorage::current()->keychainMirror())
{
    setAppDefault();
    attachMirror();
}

UserDefManager::~UserDefManager()
{
    m_defaults->synchronize();
}

void UserDefManager::attachMirror()
{
    const QString mirrorFault = m_mirror->takeFault();
    m_mirrorAttached = true;
    // The stores log what they set aside; the user hears of the settings only.
    reportStoreFaults();

    const qint64 a = m_defaults->integerForKey(kAlive);
    KeyValueStore *keychain = keychainaccess();
    const qint64 k = keychain ? keychain->integerForKey(kAlive) : 0;
    if (a == 0 && k == 0) {
        setInteger(1, kAlive);
    } else if (a == 0) {
        m_backupMode = true;
    } else if (!mirrorFault.isEmpty()) {
        // The mirror was unreadable but the settings are whole: make it a
        // backup again.
        rebuildMirrorFromDefaults();
    }
}

void UserDefManager::reportStoreFaults()
{
    const QString fault = m_defaults->takeFault();
    if (fault.isEmpty())
        return;
    MainThread::later([] { CoreShell::current()->alertMsg(L(QStringLiteral("SETTINGS_FILE_SET_ASIDE"))); });
}

void UserDefManager::rebuildMirrorFromDefaults()
{
    KeyValueStore *keychain = keychainaccess();
    if (!keychain)
        return;
    for (const QString &key : m_defaults->keys()) {
        if (isStandardDefaultsOnlyKey(key))
            continue;
        if (!keychain->setValue(key, m_defaults->value(key))) {
            keychainAccessReceivedError(kErrorMirrorWrite, keychain->lastError());
            return;
        }
    }
}

bool UserDefManager::isStandardDefaultsOnlyKey(const QString &key)
{
    static const QStringList keys = {
        SettingsKeys::choiceCalendarName,
        SettingsKeys::choiceCalendarTitle,
        SettingsKeys::choiceCalendarBKName,
        SettingsKeys::USERDEF_SETTINGS_ENKI_MEMO,
        SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR,
    };
    return keys.contains(key);
}

void UserDefManager::setBackFetchSource(std::function<bool()> source)
{
    std::lock_guard lock(shared().hooksMutex);
    shared().backFetchSource = std::move(source);
}

void UserDefManager::setProcessTerminator(std::function<void(int)> terminator, int alertWaitMs)
{
    std::lock_guard lock(shared().hooksMutex);
    shared().terminator = std::move(terminator);
    shared().alertWaitMs = alertWaitMs;
    shared().ending = false;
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

KeyValueStore *UserDefManager::keychainaccess() const
{
    if (!m_mirrorAttached || isBackFetch())
        return nullptr;
    return m_mirror.get();
}

QVariant UserDefManager::read(const QString &key) const
{
    if (m_backupMode && !isStandardDefaultsOnlyKey(key)) {
        if (KeyValueStore *keychain = keychainaccess()) {
            const QVariant mirrored = keychain->value(key);
            if (mirrored.isValid())
                return mirrored;
        }
    }
    return m_defaults->value(key);
}

void UserDefManager::write(const QString &key, const QVariant &value)
{
    // A write kept for a file another process holds is no error: it is not
    // saved yet and goes out as soon as the file is free.
    bool mirrorOk = true;
    QString mirrorError;
    if (!isStandardDefaultsOnlyKey(key)) {
        if (KeyValueStore *keychain = keychainaccess()) {
            mirrorOk = !(value.isValid() ? keychain->setValue(key, value) : keychain->remove(key)).isFailed();
            if (!mirrorOk)
                mirrorError = keychain->lastError();
        }
    }
    const KeyValueStore::WriteResult defaults = value.isValid() ? m_defaults->setValue(key, value)
                                                                : m_defaults->remove(key);
    if (defaults.isFailed())
        qWarning().noquote() << "settings: cannot write" << key << ":" << m_defaults->lastError();
    if (!mirrorOk)
        keychainAccessReceivedError(kErrorMirrorWrite, mirrorError);
}

void UserDefManager::keychainAccessReceivedError(int code, const QString &description)
{
    if (isBackFetch() || code == kErrorItemNotFound)
        return;
    if (shared().ending.exchange(true))
        return;
    const QString when = Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"));
    const QString title = QStringLiteral("DATA ERROR");
    const QString message = QStringLiteral("データアクセスエラー。アプリを終了し再起動してください。 \n[%1] code[%2]")
                                .arg(when)
                                .arg(code);
    // Also in the log: without a window nobody sees the alert.
    qCritical().noquote() << "settings mirror error" << code << ":" << description << "--" << title << message;

    std::function<void(int)> terminator;
    int alertWaitMs = 0;
    {
        std::lock_guard lock(shared().hooksMutex);
        terminator = shared().terminator;
        alertWaitMs = shared().alertWaitMs;
    }
    // Ends once, by the answer or by the deadline, whichever comes first;
    // never from inside the alert call itself.
    const auto ended = std::make_shared<std::atomic_bool>(false);
    const auto end = [terminator, ended] {
        if (ended->exchange(true))
            return;
        if (terminator)
            terminator(1);
        else
            endProcess(1);
    };
    const bool shown = CoreShell::current()->showAlertUntilAnswered(title, message, QStringLiteral("OK"),
                                                                    [end] { MainThread::later(end); });
    // Whatever is still in memory is written before the process ends.
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SAVE_BEFORE_EXIT);
    m_defaults->synchronize();
    if (shown)
        MainThread::later(end, alertWaitMs);
    else
        end();
}

void UserDefManager::forceAliveSet()
{
    setInteger(1, kAlive);
}

QVariant UserDefManager::objectForKey(const QString &key) const
{
    return read(key);
}

QString UserDefManager::stringForKey(const QString &key) const
{
    return KeyValueStore::toText(read(key));
}

qint64 UserDefManager::integerForKey(const QString &key) const
{
    return KeyValueStore::toInteger(read(key));
}

bool UserDefManager::boolForKey(const QString &key) const
{
    return KeyValueStore::toBool(read(key));
}

std::optional<QDateTime> UserDefManager::dateForKey(const QString &key) const
{
    return KeyValueStore::toDate(read(key));
}

std::optional<QStringList> UserDefManager::mutablearrayForKey(const QString &key) const
{
    return KeyValueStore::toStringArray(read(key));
}

void UserDefManager::setObject(const QVariant &value, const QString &key)
{
    if (KeyValueStore::isNil(value))
        return;
    if (!KeyValueStore::isStorable(value)) {
        qWarning().noquote() << "settings: a value of type" << value.typeName() << "cannot be stored under" << key;
        return;
    }
    write(key, value);
}

void UserDefManager::setString(const QString &value, const QString &key)
{
    if (value.isNull())
        return;
    write(key, value);
}

void UserDefManager::setInteger(qint64 value, const QString &key)
{
    write(key, QVariant::fromValue(value));
}

void UserDefManager::setBool(bool value, const QString &key)
{
    write(key, value);
}

void UserDefManager::setDate(const QDateTime &value, const QString &key)
{
    if (!value.isValid())
        return;
    write(key, value);
}

void UserDefManager::setMutableArray(const std::optional<QStringList> &array, const QString &key)
{
    if (!array)
        return;
    write(key, QVariant(*array));
}

void UserDefManager::removeObjectForKey(const QString &key)
{
    write(key, QVariant());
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
    const auto absent = [this](const QString &key) { return !objectForKey(key).isValid(); };
    const auto integer = [this](const QString &key) { return integerForKey(key); };
    const auto set = [this](qint64 value, const QString &key) { setInteger(value, key); };

    m_defaults->setWritesDeferred(true);

    const bool lengthWasPresent = !absent(SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    if (!lengthWasPresent)
        set(4, SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    if (integer(SettingsKeys::USERDEF_ZURASI_ROWS) < 1)
        set(3, SettingsKeys::USERDEF_ZURASI_ROWS);
    if (absent(SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR))
        set(1, SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR);
    if (integer("UPDATE_TABSET_VALUE") != 1) {
        // 0 and 1 swap meaning once; wraps as 32-bit signed arithmetic.
        const auto flipped = [&](const QString &key) {
            return static_cast<qint64>(static_cast<qint32>(1u - static_cast<quint32>(integer(key))));
        };
        set(flipped(SettingsKeys::USERDEF_AFTER_DISP), SettingsKeys::USERDEF_AFTER_DISP);
        set(flipped(SettingsKeys::USERDEF_TABPCALSEL_DISP), SettingsKeys::USERDEF_TABPCALSEL_DISP);
        set(1, "UPDATE_TABSET_VALUE");
    }
    if (integer("UPDATE_DEF_LEN0531") != 1) {
        // The flag is set whatever the length was, so that a later choice of
        // 90 minutes is never turned into all-day.
        if (integer(SettingsKeys::SETTINGS_DEFAULT_LENGTH) == 5)
            set(7, SettingsKeys::SETTINGS_DEFAULT_LENGTH);
        set(1, "UPDATE_DEF_LEN0531");
    }
    if (absent(SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL))
        set(1, SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL);
    if (absent(SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS))
        set(3, SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS);
    set(1, "USERDEF_DERUR_STYLE");
    if (absent(SettingsKeys::USERDEF_TOMORROW_DISP))
        set(1, SettingsKeys::USERDEF_TOMORROW_DISP);
    if (absent(SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE))
        set(2, SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE);
    if (absent(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING))
        set(4, SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    if (absent(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT))
        set(57, SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
    if (absent(SettingsKeys::USERDEF_SOUNDON))
        set(2, SettingsKeys::USERDEF_SOUNDON);
    if (absent(SettingsKeys::USERDEF_BACKGROUNDFETCH_ON))
        set(1, SettingsKeys::USERDEF_BACKGROUNDFETCH_ON);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START1) == 0)
        set(7, SettingsKeys::USERDEF_QUICKBAR_START1);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START2) == 0)
        set(12, SettingsKeys::USERDEF_QUICKBAR_START2);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START3) == 0)
        set(17, SettingsKeys::USERDEF_QUICKBAR_START3);

    const QString &gudCalendars = SettingsKeys::GUD_C_CALENDARS;
    const std::shared_ptr<GudManager> gud = GudManager::sharedManager();
    const QVariant chosen = objectForKey(SettingsKeys::choiceCalendarName);
    if (!gud->objectForKey(gudCalendars).isValid() && chosen.isValid())
        gud->setObject(chosen, gudCalendars);

    if (absent(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE))
        set(1, SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
    if (absent(SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE)) {
        set(2, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
        if (lengthWasPresent && CommonLangTools::isJa()) {
            // Shown after the store exists: showing it must not re-enter its creation.
            MainThread::later([] {
                CoreShell::current()->alertMsg(QStringLiteral(
                    "Plovikから、イベントごとの通知を表示できるようになりました。\n「通知・連携設定」よりオフにできます"));
            });
        }
    }

    m_defaults->setWritesDeferred(false);
    sync();
}
