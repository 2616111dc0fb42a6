#include "platform/settings/cloudfolderstore.h"

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/utilicloudstore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Bursts of file events (temporary file, rename, sync tool) settle first.
constexpr int kSettleMs = 60;

KeyValueFile::Options cloudOptions()
{
    KeyValueFile::Options options;
    options.shapes = UtilIcloudStore::expectedShapes();
    return options;
}

} // namespace

CloudFolderStore::CloudFolderStore(const QString &folder, QObject *parent)
    : QObject(parent),
      m_folder(QDir::cleanPath(folder)),
      m_file(m_folder + QLatin1Char('/') + kFileName, cloudOptions())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CloudFolderStore::announceForeignChanges);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    folderUsable();
    // What is on disk now is the starting point, not a change.
    m_file.takeForeignChanges();
}

bool CloudFolderStore::folderUsable()
{
    QString error;
    const QFileInfo info(m_folder);
    if (!info.exists() && QDir().mkpath(m_folder))
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo made(m_folder);
    if (!made.isDir())
        error = QStringLiteral("the cloud folder %1 does not exist").arg(m_folder);
    else if (!made.isWritable())
        error = QStringLiteral("the cloud folder %1 is not writable").arg(m_folder);
    {
        std::lock_guard lock(m_errorMutex);
        m_folderError = error;
    }
    if (error.isEmpty())
        QMetaObject::invokeMethod(this, &CloudFolderStore::watch, Qt::AutoConnection);
    return error.isEmpty();
}

void CloudFolderStore::watch()
{
    if (!m_watcher.directories().contains(m_folder))
        m_watcher.addPath(m_folder);
    const QString file = m_file.path();
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
}

void CloudFolderStore::announceForeignChanges()
{
    watch();
    const QStringList changed = m_file.takeForeignChanges();
    if (changed.isEmpty())
        return;
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY,
                                             {{PostNames::changedKeys, changed}});
}

KeyValueStore::WriteResult CloudFolderStore::setValue(const QString &key, const QVariant &value)
{
    if (!folderUsable())
        return WriteResult::Failed;
    return m_file.setValue(key, value);
}

KeyValueStore::WriteResult CloudFolderStore::remove(const QString &key)
{
    if (!folderUsable())
        return WriteResult::Failed;
    return m_file.remove(key);
}

bool CloudFolderStore::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    return folderUsable() && m_file.modify(key, change);
}

bool CloudFolderStore::synchronize()
{
    return folderUsable() && m_file.synchronize();
}

QString CloudFolderStore::lastError() const
{
    std::lock_guard lock(m_errorMutex);
    return m_folderError.isEmpty() ? m_file.lastError() : m_folderError;
}
