#include "platform/settings/filesettingsstorage.h"

#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/settings/gudmanager.h"
#include "platform/settings/cloudfolderstore.h"
#include "platform/settings/keyvaluefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

QString FileSettingsStorage::standardDefaultsPath()
{
    return DataPaths::configDir() + QStringLiteral("/userdefaults.json");
}

QString FileSettingsStorage::keychainMirrorPath()
{
    return DataPaths::dataSubDir(QStringLiteral("keychain")) + QStringLiteral("/settings-mirror.json");
}

QString FileSettingsStorage::appGroupPath(const QString &suiteName)
{
    // The suite name becomes a folder name: nothing but plain characters.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString folder = suiteName;
    folder.replace(unsafe, QStringLiteral("_"));
    if (folder.isEmpty() || folder.startsWith(QLatin1Char('.')))
        folder.prepend(QStringLiteral("group_"));
    return DataPaths::dataSubDir(folder) + QStringLiteral("/defaults.json");
}

QString FileSettingsStorage::defaultCloudFolder()
{
    return DataPaths::dataDir() + QStringLiteral("/cloud");
}

KeyValueFile::Options FileSettingsStorage::options() const
{
    KeyValueFile::Options options;
    options.lockWaitMs = m_lockWaitMs;
    options.mainThreadWaits = m_process == Process::Windowless;
    return options;
}

std::shared_ptr<KeyValueStore> FileSettingsStorage::standardDefaults()
{
    std::lock_guard lock(m_mutex);
    if (!m_defaults)
        m_defaults = std::make_shared<KeyValueFile>(standardDefaultsPath(), options());
    return m_defaults;
}

std::shared_ptr<KeyValueStore> FileSettingsStorage::keychainMirror()
{
    std::lock_guard lock(m_mutex);
    if (!m_mirror)
        m_mirror = std::make_shared<KeyValueFile>(keychainMirrorPath(), options());
    return m_mirror;
}

std::shared_ptr<KeyValueStore> FileSettingsStorage::appGroup(const QString &suiteName)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<KeyValueStore> &store = m_groups[suiteName];
    if (!store) {
        KeyValueFile::Options groupOptions = options();
        if (suiteName == GudManager::kSuiteName)
            groupOptions.shapes = GudManager::expectedShapes();
        store = std::make_shared<KeyValueFile>(appGroupPath(suiteName), groupOptions);
    }
    return store;
}

std::shared_ptr<KeyValueStore> FileSettingsStorage::cloudStore()
{
    const QString configured = standardDefaults()->stringForKey(kCloudFolderKey);
    const QString folder = !configured.isEmpty() && QDir::isAbsolutePath(configured) ? configured
                                                                                     : defaultCloudFolder();
    {
        std::lock_guard lock(m_mutex);
        auto *current = dynamic_cast<CloudFolderStore *>(m_cloud.get());
        if (current && current->folder() == QDir::cleanPath(folder))
            return m_cloud;
    }
    if (!QCoreApplication::instance())
        return nullptr;
    // Its watcher and timer belong to the main thread. Made outside the lock,
    // so that the main thread asking meanwhile never waits for this one.
    std::shared_ptr<CloudFolderStore> made;
    MainThread::runBlocking([&] {
        made = std::shared_ptr<CloudFolderStore>(new CloudFolderStore(folder), [](CloudFolderStore *store) {
            if (MainThread::isCurrent())
                delete store;
            else
                store->deleteLater();
        });
    });
    std::lock_guard lock(m_mutex);
    auto *current = dynamic_cast<CloudFolderStore *>(m_cloud.get());
    if (current && current->folder() == QDir::cleanPath(folder))
        return m_cloud;
    m_cloud = made;
    return m_cloud;
}

bool FileSettingsStorage::writePendingBeforeExit(int waitMs)
{
    std::vector<std::shared_ptr<KeyValueStore>> stores;
    {
        std::lock_guard lock(m_mutex);
        stores = {m_defaults, m_mirror, m_cloud};
        for (const auto &group : std::as_const(m_groups))
            stores.push_back(group);
    }
    const QDeadlineTimer deadline(waitMs);
    bool saved = true;
    for (const auto &store : stores) {
        if (store && !store->writePendingBeforeExit(int(std::max<qint64>(deadline.remainingTime(), 0))))
            saved = false;
    }
    return saved;
}
