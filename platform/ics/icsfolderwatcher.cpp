/*
 * Turns inotify events on the calendar folders into batched reports and hands them to the changed
 * callback in the owner's thread. watch() adds one watch per folder and records which folder each
 * watch descriptor stands for. readEvents() drains the descriptor, sorts each event into changed
 * names, changed folders or "everything", and starts the tell timer. tell() then hands over and
 * clears what was gathered. If inotify or the system's watches run out, a poll timer reports
 * everything every few seconds instead.
 */
#include "platform/ics/icsfolderwatcher.h"

#include "core/foundation/mainthread.h"
#include "platform/ics/icsfileio.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Entries of a folder, and its files written in place (closed after a
// write) or touched; the folder itself changed, moved or gone.
constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Events after which the names a folder's watch tells no longer stand for
// its entries.
constexpr uint32_t kNamesLost = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// Without a watch: how often the folders are looked at.
constexpr int kPollMs = 3000;

} // namespace

void IcsWatchedChanges::add(const IcsWatchedChanges &other)
{
    // Sticky: once any batch has lost its names, the merged batch stays "everything".
    everything = everything || other.everything;
    folders.unite(other.folders);
    // Name sets of the same folder are united, so a folder named by both batches keeps every name.
    for (auto it = other.names.constBegin(); it != other.names.constEnd(); ++it)
        names[it.key()].unite(it.value());
}

IcsFolderWatcher::IcsFolderWatcher(QObject *owner, std::function<void(const IcsWatchedChanges &)> changed,
                                   std::function<void()> announce)
    : m_owner(owner), m_changed(std::move(changed))
{
    // Both timers are started only when idle, so a burst is measured from its first event: later
    // events within the delay join the same report.
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(100);
    QObject::connect(&m_announceTimer, &QTimer::timeout, owner, std::move(announce));
    m_tellTimer.setSingleShot(true);
    m_tellTimer.setInterval(100);
    QObject::connect(&m_tellTimer, &QTimer::timeout, owner, [this] { tell(); });
    m_pollTimer.setInterval(kPollMs);
    // Each tick marks everything, so the owner looks at every folder as a refresh does.
    QObject::connect(&m_pollTimer, &QTimer::timeout, owner, [this] {
        m_seen.everything = true;
        tell();
    });
    // Non-blocking, so the read loop in readEvents() ends on EAGAIN instead of waiting.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // m_fd stays negative and no notifier exists; the first watch() then starts polling.
    if (m_fd < 0) {
        qWarning("Calendar folders cannot be watched (%s); they are looked at every %d s", strerror(errno),
                 kPollMs / 1000);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, owner, [this] { readEvents(); });
}

IcsFolderWatcher::~IcsFolderWatcher()
{
    // The notifier goes before the descriptor, so it never watches a closed one.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void IcsFolderWatcher::setDelay(int ms)
{
    m_announceTimer.setInterval(ms);
    m_tellTimer.setInterval(ms);
}

void IcsFolderWatcher::watch(const QStringList &folders, const SideBySide &run)
{
    bool unwatched = m_fd < 0;
    // One slot per folder, so the parallel jobs write only their own index and need no lock.
    std::vector<int> watches(size_t(folders.size()), -1);
    std::vector<int> failures(size_t(folders.size()), 0);
    if (m_fd >= 0) {
        run(folders.size(), [&](qsizetype i) {
            // Watching a folder watched already only hands back its watch.
            watches[size_t(i)] = ::inotify_add_watch(m_fd, QFile::encodeName(folders[i]).constData(), kWatched);
            // errno is thread-local, so it is read right away in the job's own thread.
            if (watches[size_t(i)] < 0)
                failures[size_t(i)] = errno;
        });
    }
    {
        // A folder moved keeps its watch, now under its new path.
        std::lock_guard lock(m_watchesMutex);
        for (size_t i = 0; i < watches.size(); ++i) {
            if (watches[i] >= 0)
                m_watches.insert(watches[i], folders[qsizetype(i)]);
        }
    }
    int noMoreWatches = 0;
    for (const int failure : failures) {
        // Only ENOSPC and ENOMEM mean that no more watches can be had; other failures, such as a
        // folder that is gone, just leave that folder unwatched.
        if (failure == ENOSPC || failure == ENOMEM)
            noMoreWatches = failure;
    }
    // The exchange starts polling at most once, even when watch() runs on several threads at the
    // same time.
    if ((unwatched || noMoreWatches != 0) && !m_polling.exchange(true)) {
        if (!unwatched)
            qWarning("The system gives no more watches (%s); calendar folders are looked at every %d s",
                     strerror(noMoreWatches), kPollMs / 1000);
        startPolling();
    }
}

void IcsFolderWatcher::startPolling()
{
    // The timer belongs to the owner's thread, so a call from any other thread is queued there.
    if (!MainThread::isCurrent()) {
        QMetaObject::invokeMethod(m_owner, [this] { startPolling(); }, Qt::QueuedConnection);
        return;
    }
    m_pollTimer.start();
}

void IcsFolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    IcsWatchedChanges seen;
    std::lock_guard lock(m_watchesMutex);
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is a header followed by len bytes of padded name, so this steps to the
            // next event.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
            // Our own writes' temporaries come and go with every commit.
            if (!name.isEmpty() && IcsFileIo::isTemporaryName(name))
                continue;
            // The folder is looked up before IN_IGNORED removes the descriptor, which the system
            // may later reuse for another folder.
            const QString folder = m_watches.value(event->wd);
            if (event->mask & IN_IGNORED)
                m_watches.remove(event->wd);
            // An event whose descriptor is unknown cannot be placed, so everything is looked at.
            if ((event->mask & kNamesLost) || folder.isEmpty())
                seen.everything = true;
            else if (name.isEmpty() || (event->mask & IN_ISDIR))
                seen.folders.insert(folder);
            else
                seen.names[folder].insert(name);
        }
    }
    if (seen.isEmpty())
        return;
    m_seen.add(seen);
    if (!m_tellTimer.isActive())
        m_tellTimer.start();
}

void IcsFolderWatcher::tell()
{
    // The exchange empties m_seen, so the next burst starts from nothing.
    m_changed(std::exchange(m_seen, {}));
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
