#include "platform/ics/icsfolderwatcher.h"

#include "core/foundation/mainthread.h"

#include <QFileSystemWatcher>

IcsFolderWatcher::IcsFolderWatcher(QObject *owner, std::function<void()> rescan, std::function<void()> announce)
    : m_owner(owner)
{
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(100);
    QObject::connect(&m_announceTimer, &QTimer::timeout, owner, std::move(announce));
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(100);
    QObject::connect(&m_rescanTimer, &QTimer::timeout, owner, std::move(rescan));
    m_watcher = new QFileSystemWatcher(owner);
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, owner, [this] {
        if (!m_rescanTimer.isActive())
            m_rescanTimer.start();
    });
}

void IcsFolderWatcher::setDelay(int ms)
{
    m_announceTimer.setInterval(ms);
    m_rescanTimer.setInterval(ms);
}

void IcsFolderWatcher::watch(const QStringList &folders)
{
    const QStringList current = m_watcher->directories();
    QStringList added;
    for (const QString &path : folders) {
        if (!current.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void IcsFolderWatcher::scheduleAnnouncement()
{
    if (!MainThread::isCurrent()) {
        QMetaObject::invokeMethod(m_owner, [this] { scheduleAnnouncement(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_announceTimer.isActive())
        m_announceTimer.start();
}
