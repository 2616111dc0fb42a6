#include "platform/notifications/desktopnotificationcenter.h"

#include "core/foundation/clock.h"
#include "platform/notifications/freedesktopnotifier.h"
#include "platform/notifications/launcherentrybadge.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScheduler, "plovik.notifications.scheduler", QtWarningMsg)

DesktopNotificationCenter::DesktopNotificationCenter(Options options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_file(m_options.stateFile),
      m_sounds(m_options.soundDirectory),
      m_serverIcon(m_options.appIcon),
      m_notifier(new FreedesktopNotifier(QDBusConnection::sessionBus(), this)),
      m_badge(std::make_unique<LauncherEntryBadge>(QDBusConnection::sessionBus(),
                                                   m_options.desktopEntry))
{
    m_state = m_file.load();
    m_categoriesRegistered = !m_state.categories.isEmpty();
    // Notifications shown before a restart still take their actions.
    for (const NotificationRequestFile::Shown &shown : std::as_const(m_state.delivered))
        m_notifier->adoptIssued(shown.id, shown.server);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotificationCenter::deliverDueRequests);
    connect(m_notifier, &FreedesktopNotifier::actionInvoked, this,
            &DesktopNotificationCenter::onActionInvoked);
    connect(m_notifier, &FreedesktopNotifier::notificationClosed, this,
            &DesktopNotificationCenter::onNotificationClosed);
    if (m_state.badge > 0)
        m_badge->show(m_state.badge);
    // What fell due while the application was not running goes out first.
    m_timer.start(0);
}

DesktopNotificationCenter::~DesktopNotificationCenter()
{
    flush();
}

void DesktopNotificationCenter::setDelegate(ResponseHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(handler);
}

void DesktopNotificationCenter::requestAuthorizationWithOptions(int, AuthorizationHandler completion)
{
    // The desktop asks no permission for notifications.
    if (completion)
        completion(true, QString());
}

void DesktopNotificationCenter::setNotificationCategories(const QList<NotificationCategory> &categories)
{
    {
        std::lock_guard lock(m_mutex);
        m_state.categories = categories;
        m_categoriesRegistered = true;
    }
    scheduleSave();
    // Requests that waited for their actions go out now.
    onOwnThread([this] { deliverDueRequests(); });
}

bool DesktopNotificationCenter::awaitsCategories(const NotificationRequest &request) const
{
    return !m_categoriesRegistered && !request.content.categoryIdentifier.isEmpty();
}

void DesktopNotificationCenter::addNotificationRequest(const NotificationRequest &request,
                                                       AddHandler completion)
{
    if (request.identifier.isEmpty() || !request.fireDate.isValid()) {
        if (completion)
            completion(QStringLiteral("A reminder needs an identifier and a valid time."));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        auto &pending = m_state.pending;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const NotificationRequest &r) {
                                         return r.identifier == request.identifier;
                                     }),
                      pending.end());
        // A time already past never fires.
        if (request.fireDate > Clock::now())
            pending.append(request);
        else
            qCDebug(lcScheduler) << "not scheduled, its time has passed:" << request.fireDate;
    }
    scheduleSave();
    onOwnThread([this] { armTimer(); });
    if (completion)
        completion(QString());
}

QList<NotificationRequest> DesktopNotificationCenter::pendingNotificationRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_state.pending;
}

QStringList DesktopNotificationCenter::deliveredNotificationIdentifiers() const
{
    std::lock_guard lock(m_mutex);
    QStringList identifiers = m_state.delivered.keys();
    identifiers.sort();
    return identifiers;
}

void DesktopNotificationCenter::removePendingNotificationRequestsWithIdentifiers(
    const QStringList &identifiers)
{
    {
        std::lock_guard lock(m_mutex);
        auto &pending = m_state.pending;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const NotificationRequest &r) {
                                         return identifiers.contains(r.identifier);
                                     }),
                      pending.end());
    }
    scheduleSave();
    onOwnThread([this] { armTimer(); });
}

void DesktopNotificationCenter::removeDeliveredNotificationsWithIdentifiers(
    const QStringList &identifiers)
{
    closeDelivered(identifiers, false);
}

void DesktopNotificationCenter::removeAllPendingNotificationRequests()
{
    {
        std::lock_guard lock(m_mutex);
        m_state.pending.clear();
    }
    scheduleSave();
    onOwnThread([this] { armTimer(); });
}

void DesktopNotificationCenter::removeAllDeliveredNotifications()
{
    closeDelivered({}, true);
}

void DesktopNotificationCenter::closeDelivered(const QStringList &identifiers, bool all)
{
    QList<NotificationRequestFile::Shown> shown;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_state.delivered.begin(); it != m_state.delivered.end();) {
            if (all || identifiers.contains(it.key())) {
                shown.append(it.value());
                it = m_state.delivered.erase(it);
            } else {
                ++it;
            }
        }
        // One still on its way is closed as soon as the server names it.
        for (auto it = m_inFlight.begin(); it != m_inFlight.end(); ++it)
            if (all || identifiers.contains(it.key()))
                it.value() = true;
    }
    scheduleSave();
    onOwnThread([this, shown] {
        for (const NotificationRequestFile::Shown &entry : shown)
            m_notifier->close(entry.id, entry.server);
    });
}

void DesktopNotificationCenter::setApplicationIconBadgeNumber(int number)
{
    number = qMax(0, number);
    {
        std::lock_guard lock(m_mutex);
        if (m_state.badge == number)
            return;
        m_state.badge = number;
    }
    scheduleSave();
    onOwnThread([this, number] {
        m_badge->show(number);
        emit applicationIconBadgeNumberChanged(number);
    });
}

int DesktopNotificationCenter::applicationIconBadgeNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_state.badge;
}

void DesktopNotificationCenter::deliverDueRequests()
{
    const QDateTime now = Clock::now();
    QList<NotificationRequest> due;
    {
        std::lock_guard lock(m_mutex);
        auto &pending = m_state.pending;
        // A due request of a category not registered yet waits for it (while
        // it is not too late), so that it never goes out without its actions.
        auto firstDue = std::stable_partition(pending.begin(), pending.end(),
                                              [&](const NotificationRequest &r) {
                                                  return r.fireDate > now
                                                         || (awaitsCategories(r)
                                                             && r.fireDate.secsTo(now) <= maxLatenessSeconds);
                                              });
        due = QList<NotificationRequest>(firstDue, pending.end());
        pending.erase(firstDue, pending.end());
    }
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) {
        return a.fireDate < b.fireDate;
    });
    for (const NotificationRequest &request : due) {
        if (request.fireDate.secsTo(now) > maxLatenessSeconds)
            qCDebug(lcScheduler) << "dropped a reminder more than an hour late";
        else
            deliver(request);
    }
    if (!due.isEmpty())
        scheduleSave();
    armTimer();
}

void DesktopNotificationCenter::flush()
{
    NotificationRequestFile::State state;
    {
        std::lock_guard lock(m_mutex);
        m_saveQueued = false;
        state = m_state;
    }
    m_file.save(state);
}

void DesktopNotificationCenter::deliver(const NotificationRequest &request)
{
    const NotificationContent &content = request.content;
    if (content.badge)
        setApplicationIconBadgeNumber(*content.badge);
    // A badge alone shows nothing; an event reminder shows even without a title.
    if (content.title.isEmpty() && content.body.isEmpty() && content.categoryIdentifier.isEmpty())
        return;

    FreedesktopNotifier::Notification notification;
    notification.appName = m_options.appName;
    notification.appIcon = m_serverIcon.icon();
    notification.summary = content.title.isEmpty() ? m_options.appName : content.title;
    notification.body = content.body;
    notification.hints = m_sounds.hints(content.sound);
    notification.hints.insert(QStringLiteral("desktop-entry"),
                              QFileInfo(m_options.desktopEntry).completeBaseName());
    {
        std::lock_guard lock(m_mutex);
        for (const NotificationCategory &category : std::as_const(m_state.categories)) {
            if (category.identifier != content.categoryIdentifier)
                continue;
            for (const NotificationAction &action : category.actions)
                notification.actions << action.identifier << action.title;
        }
        notification.actions << kDefaultAction << m_options.appName;
        const auto earlier = m_state.delivered.constFind(request.identifier);
        if (earlier != m_state.delivered.cend() && earlier->server == m_notifier->serverName())
            notification.replacesId = earlier->id;
        m_inFlight.insert(request.identifier, false);
    }
    m_notifier->notify(notification, [this, identifier = request.identifier](uint id, const QString &server) {
        bool withdrawn = false;
        {
            std::lock_guard lock(m_mutex);
            withdrawn = m_inFlight.take(identifier);
            if (id != 0 && !withdrawn)
                m_state.delivered.insert(identifier, NotificationRequestFile::Shown{id, server});
        }
        if (id != 0 && withdrawn)
            m_notifier->close(id, server);
        scheduleSave();
    });
}

void DesktopNotificationCenter::onActionInvoked(uint id, const QString &actionKey)
{
    QString identifier;
    NotificationRequestFile::Shown shown;
    ResponseHandler delegate;
    {
        std::lock_guard lock(m_mutex);
        identifier = shownIdentifier(id);
        if (identifier.isEmpty())
            return;
        shown = m_state.delivered.take(identifier);
        delegate = m_delegate;
    }
    // Acted on: it goes, so that "1hour" cannot follow "Complete".
    scheduleSave();
    m_notifier->close(shown.id, shown.server);
    if (actionKey == kDefaultAction)
        emit activationRequested(identifier);
    else if (delegate)
        delegate(identifier, actionKey);
}

void DesktopNotificationCenter::onNotificationClosed(uint id)
{
    {
        std::lock_guard lock(m_mutex);
        const QString identifier = shownIdentifier(id);
        if (identifier.isEmpty())
            return;
        m_state.delivered.remove(identifier);
    }
    scheduleSave();
}

QString DesktopNotificationCenter::shownIdentifier(uint id) const
{
    const QString server = m_notifier->serverName();
    for (auto it = m_state.delivered.cbegin(); it != m_state.delivered.cend(); ++it)
        if (it->id == id && it->server == server)
            return it.key();
    return {};
}

void DesktopNotificationCenter::armTimer()
{
    QDateTime earliest;
    {
        std::lock_guard lock(m_mutex);
        for (const NotificationRequest &request : std::as_const(m_state.pending))
            if (!earliest.isValid() || request.fireDate < earliest)
                earliest = request.fireDate;
    }
    if (!earliest.isValid()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = std::clamp<qint64>(Clock::now().msecsTo(earliest), 0, maxTimerIntervalMs);
    m_timer.start(int(wait));
}

void DesktopNotificationCenter::scheduleSave()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_saveQueued)
            return;
        m_saveQueued = true;
    }
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

void DesktopNotificationCenter::onOwnThread(std::function<void()> fn)
{
    if (QThread::currentThread() == thread())
        fn();
    else
        QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}
