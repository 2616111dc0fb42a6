#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class KeyValueStore;

// The user defaults with the keychain mirror, a backup copy kept apart,
// beside them. A write goes to the mirror first, then to the user defaults;
// a read takes the user defaults, or the mirror first in backup mode (the
// user defaults came back empty while the mirror still held the settings),
// falling back to the user defaults for a key the mirror lacks. Keys that
// belong to the user defaults alone never reach the mirror. The mirror is
// left out until it is attached and while a background fetch runs.
class MirroredSettings
{
public:
    MirroredSettings(KeyValueStore &defaults, KeyValueStore &mirror, std::function<bool()> isBackFetch,
                     std::function<void(const QString &description)> mirrorWriteFailed);

    // Takes the mirror into use and decides backup mode by the alive mark: a
    // first run sets it; a mirror that was unreadable while the settings are
    // whole becomes a backup of them again. A settings file set aside is told
    // to the user.
    void attachMirror();
    bool isBackupMode() const { return m_backupMode; }
    // Writes the alive mark, so that the next start leaves backup mode.
    void markAlive();

    QVariant read(const QString &key) const;
    // An invalid value removes the key.
    void write(const QString &key, const QVariant &value);

    static bool isStandardDefaultsOnlyKey(const QString &key);

private:
    // nullptr before the mirror is attached and during a background fetch.
    KeyValueStore *keychainaccess() const;
    void reportStoreFaults();
    void rebuildMirrorFromDefaults();

    KeyValueStore &m_defaults;
    KeyValueStore &m_mirror;
    std::function<bool()> m_isBackFetch;
    std::function<void(const QString &)> m_mirrorWriteFailed;
    bool m_mirrorAttached = false;
    bool m_backupMode = false;
};
