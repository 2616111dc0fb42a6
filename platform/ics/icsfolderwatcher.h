#pragma once

#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

// Notices changes of the calendar folders by other programs: entries added,
// removed or renamed, and files written in place or touched, through one
// watch per folder (never one per file, which a big calendar would run out
// of). It gathers a burst of them into one rescan and a burst of changes
// into one announcement, both on the main thread. Where the system gives no
// watch, the folders are rescanned every few seconds instead.
class IcsFolderWatcher
{
public:
    // owner: the store, which the watcher and the calls live with.
    IcsFolderWatcher(QObject *owner, std::function<void()> rescan, std::function<void()> announce);
    ~IcsFolderWatcher();
    IcsFolderWatcher(const IcsFolderWatcher &) = delete;
    IcsFolderWatcher &operator=(const IcsFolderWatcher &) = delete;

    // Delay that gathers a burst into one rescan or announcement.
    void setDelay(int ms);
    // Runs job(0) ... job(count - 1), side by side where it can.
    using SideBySide = std::function<void(qsizetype count, const std::function<void(qsizetype)> &job)>;
    // Watches these folders too: the watches are added side by side, since
    // the system walks the entries it knows of a folder for each.
    void watch(const QStringList &folders, const SideBySide &run);
    // From any thread.
    void scheduleAnnouncement();

private:
    void readEvents();
    void scheduleRescan();

    QObject *m_owner;
    QTimer m_announceTimer;
    QTimer m_rescanTimer;
    QTimer m_pollTimer; // without a watch
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
