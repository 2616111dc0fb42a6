#include "core/settings/mirroredsettings.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/settingskeys.h"

#include <QDebug>

namespace {

const QString kAlive = QStringLiteral("USERDEF_ALIVE");

} // namespace

MirroredSettings::MirroredSettings(KeyValueStore &defaults, KeyValueStore &mirror, std::function<bool()> isBackFetch,
                                   std::function<void(const QString &)> mirrorWriteFailed)
    : m_defaults(defaults), m_mirror(mirror), m_isBackFetch(std::move(isBackFetch)),
      m_mirrorWriteFailed(std::move(mirrorWriteFailed))
{
}

void MirroredSettings::attachMirror()
{
    const QString mirrorFault = m_mirror.takeFault();
    m_mirrorAttached = true;
    // The stores log what they set aside; the user hears of the settings only.
    reportStoreFaults();

    const qint64 a = m_defaults.integerForKey(kAlive);
    KeyValueStore *keychain = keychainaccess();
    const qint64 k = keychain ? keychain->integerForKey(kAlive) : 0;
    if (a == 0 && k == 0) {
        markAlive();
    } else if (a == 0) {
        m_backupMode = true;
    } else if (!mirrorFault.isEmpty()) {
        // The mirror was unreadable but the settings are whole: make it a
        // backup again.
        rebuildMirrorFromDefaults();
    }
}

void MirroredSettings::markAlive()
{
    write(kAlive, QVariant::fromValue(qint64(1)));
}

void MirroredSettings::reportStoreFaults()
{
    const QString fault = m_defaults.takeFault();
    if (fault.isEmpty())
        return;
    MainThread::later([] { CoreShell::current()->alertMsg(L(QStringLiteral("SETTINGS_FILE_SET_ASIDE"))); });
}

void MirroredSettings::rebuildMirrorFromDefaults()
{
    KeyValueStore *keychain = keychainaccess();
    if (!keychain)
        return;
    for (const QString &key : m_defaults.keys()) {
        if (isStandardDefaultsOnlyKey(key))
            continue;
        if (!keychain->setValue(key, m_defaults.value(key))) {
            m_mirrorWriteFailed(keychain->lastError());
            return;
        }
    }
}

bool MirroredSettings::isStandardDefaultsOnlyKey(const QString &key)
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

KeyValueStore *MirroredSettings::keychainaccess() const
{
    if (!m_mirrorAttached || m_isBackFetch())
        return nullptr;
    return &m_mirror;
}

QVariant MirroredSettings::read(const QString &key) const
{
    if (m_backupMode && !isStandardDefaultsOnlyKey(key)) {
        if (KeyValueStore *keychain = keychainaccess()) {
            const QVariant mirrored = keychain->value(key);
            if (mirrored.isValid())
                return mirrored;
        }
    }
    return m_defaults.value(key);
}

void MirroredSettings::write(const QString &key, const QVariant &value)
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
    const KeyValueStore::WriteResult defaults = value.isValid() ? m_defaults.setValue(key, value)
                                                                : m_defaults.remove(key);
    if (defaults.isFailed())
        qWarning().noquote() << "settings: cannot write" << key << ":" << m_defaults.lastError();
    if (!mirrorOk)
        m_mirrorWriteFailed(mirrorError);
}
