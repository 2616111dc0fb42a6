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
// write) or touched; the folder itself going.
constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Without a watch: how often the folders are looked at.
constexpr int kPollMs = 3000;

} // namespace

IcsFolderWatcher::IcsFolderWatcher(QObject *owner, std::function<void()> rescan, std::function<void()> announce)
    : m_owner(owner)
{
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(100);
    QObject::connect(&m_announceTimer, &QTimer::timeout, owner, std::move(announce));
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(100);
    QObject::connect(&m_rescanTimer, &QTimer::timeout, owner, rescan);
    m_pollTimer.setInterval(kPollMs);
    QObject::connect(&m_pollTimer, &QTimer::timeout, owner, std::move(rescan));
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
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
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void IcsFolderWatcher::setDelay(int ms)
{
    m_announceTimer.setInterval(ms);
    m_rescanTimer.setInterval(ms);
}

void IcsFolderWatcher::watch(const QStringList &folders, const SideBySide &run)
{
    bool unwatched = m_fd < 0;
    std::vector<int> failures(size_t(folders.size()), 0);
    if (m_fd >= 0) {
        run(folders.size(), [&](qsizetype i) {
            // Watching a folder watched already only hands back its watch.
            if (::inotify_add_watch(m_fd, QFile::encodeName(folders[i]).constData(), kWatched) < 0)
                failures[size_t(i)] = errno;
        });
    }
    for (const int failure : failures) {
        if (failure != ENOSPC && failure != ENOMEM)
            continue;
        if (!unwatched && !m_pollTimer.isActive())
            qWarning("The system gives no more watches (%s); calendar folders are looked at every %d s",
                     strerror(failure), kPollMs / 1000);
        unwatched = true;
    }
    if (unwatched && !m_pollTimer.isActive())
        m_pollTimer.start();
}

void IcsFolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                changed = true;
                continue;
            }
            // Our own writes' temporaries come and go with every commit.
            const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
            if (!IcsFileIo::isTemporaryName(name))
                changed = true;
        }
    }
    if (changed)
        scheduleRescan();
}

void IcsFolderWatcher::scheduleRescan()
{
    if (!m_rescanTimer.isActive())
        m_rescanTimer.start();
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
