#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QSocketNotifier;

// What the watch saw of the calendar folders since it last told: the
// entries named in each folder, and the folders whose sub-folders or own
// fields changed. Where names cannot be trusted (events the system lost, a
// watch lost, a watched folder moved or gone, no watch at all), every folder
// is to be looked at again.
struct IcsWatchedChanges
{
    bool everything = false;
    QSet<QString> folders;
    QHash<QString, QSet<QString>> names; // by folder

    bool isEmpty() const { return !everything && folders.isEmpty() && names.isEmpty(); }
    void add(const IcsWatchedChanges &other);
};

// Notices changes of the calendar folders by other programs: entries added,
// removed or renamed, and files written in place or touched, through one
// watch per folder (never one per file, which a big calendar would run out
// of). It gathers a burst of them into one report of what changed where,
// and a burst of changes into one announcement, both on the main thread.
// Where the system gives no watch, every folder is reported every few
// seconds instead.
class IcsFolderWatcher
{
public:
    // owner: the store, which the watcher and the calls live with; changed
    // is told what a burst changed.
    IcsFolderWatcher(QObject *owner, std::function<void(const IcsWatchedChanges &)> changed,
                     std::function<void()> announce);
    ~IcsFolderWatcher();
    IcsFolderWatcher(const IcsFolderWatcher &) = delete;
    IcsFolderWatcher &operator=(const IcsFolderWatcher &) = delete;

    // Delay that gathers a burst into one report or announcement.
    void setDelay(int ms);
    // Runs job(0) ... job(count - 1), side by side where it can.
    using SideBySide = std::function<void(qsizetype count, const std::function<void(qsizetype)> &job)>;
    // Watches these folders too: the watches are added side by side, since
    // the system walks the entries it knows of a folder for each. Any thread.
    void watch(const QStringList &folders, const SideBySide &run);
    // From any thread.
    void scheduleAnnouncement();

private:
    void readEvents();
    void tell();
    void startPolling();

    QObject *m_owner;
    const std::function<void(const IcsWatchedChanges &)> m_changed;
    QTimer m_announceTimer;
    QTimer m_tellTimer;
    QTimer m_pollTimer; // without a watch
    std::atomic_bool m_polling{false};
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    IcsWatchedChanges m_seen; // since the last report
    // The folder of each watch; added to by a scan on any thread.
    std::mutex m_watchesMutex;
    QHash<int, QString> m_watches;
};
