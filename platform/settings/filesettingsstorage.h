#pragma once

#include "core/interfaces/settingsstorage.h"
#include "platform/settings/keyvaluefile.h"

#include <QHash>

#include <mutex>

// The settings stores as files under the data folders:
//   user defaults   <config>/userdefaults.json
//   settings mirror <data>/keychain/settings-mirror.json (a folder of its own,
//                   so that it outlives the user defaults)
//   app group       <data>/<suite>/defaults.json, shared between processes
//   cloud store     <cloud folder>/plovik-kvstore.json; the folder is the
//                   user-defaults text "SETTINGS_CLOUD_FOLDER" when set, else
//                   <data>/cloud
class FileSettingsStorage : public SettingsStorage
{
public:
    static inline const QString kCloudFolderKey = QStringLiteral("SETTINGS_CLOUD_FOLDER");

    // The process whose stores these are: the application's main thread runs
    // its window and never waits for a file another process holds; a process
    // without a window (the widget's) waits on its main thread as well.
    enum class Process { WithWindow, Windowless };

    // lockWaitMs: how long a write waits for a file another process holds.
    explicit FileSettingsStorage(int lockWaitMs = KeyValueFile::Options().lockWaitMs,
                                 Process process = Process::WithWindow)
        : m_lockWaitMs(lockWaitMs), m_process(process)
    {
    }

    std::shared_ptr<KeyValueStore> standardDefaults() override;
    std::shared_ptr<KeyValueStore> keychainMirror() override;
    std::shared_ptr<KeyValueStore> appGroup(const QString &suiteName) override;
    std::shared_ptr<KeyValueStore> cloudStore() override;
    bool writePendingBeforeExit(int waitMs) override;

    static QString standardDefaultsPath();
    static QString keychainMirrorPath();
    static QString appGroupPath(const QString &suiteName);
    static QString defaultCloudFolder();

private:
    KeyValueFile::Options options() const;

    int m_lockWaitMs;
    Process m_process;
    std::mutex m_mutex;
    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<KeyValueStore> m_mirror;
    QHash<QString, std::shared_ptr<KeyValueStore>> m_groups;
    std::shared_ptr<KeyValueStore> m_cloud;
};
