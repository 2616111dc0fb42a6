#pragma once

#include <QStringList>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

// Notices changes of the calendar folders by other programs, and gathers a
// burst of them into one rescan and a burst of changes into one
// announcement, both on the main thread.
class IcsFolderWatcher
{
public:
    // owner: the store, which the watcher and the calls live with.
    IcsFolderWatcher(QObject *owner, std::function<void()> rescan, std::function<void()> announce);

    // Delay that gathers a burst into one rescan or announcement.
    void setDelay(int ms);
    // Watches these folders too.
    void watch(const QStringList &folders);
    // From any thread.
    void scheduleAnnouncement();

private:
    QObject *m_owner;
    QTimer m_announceTimer;
    QTimer m_rescanTimer;
    QFileSystemWatcher *m_watcher;
};
