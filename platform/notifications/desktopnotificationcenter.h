#pragma once

#include "core/interfaces/usernotificationcenter.h"
#include "platform/notifications/notificationrequestfile.h"
#include "platform/notifications/notificationservericon.h"
#include "platform/notifications/notificationsounds.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <mutex>

class FreedesktopNotifier;
class LauncherEntryBadge;

struct DesktopNotificationOptions
{
    QString stateFile = NotificationRequestFile::defaultPath();
    QString appName = QStringLiteral("Plovik");
    QString desktopEntry = QStringLiteral("plovik.desktop");
    // Where named sounds are found as <name without extension>.wav; the
    // built-in ones (":/sounds/<name>.wav") are copied there when missing.
    // Empty: a folder in the state folder.
    QString soundDirectory;
    // The icon notifications carry: an icon name, an image file, or an image
    // resource (":/..."), copied once into the state folder for the server.
    // An image that cannot be had falls back to the icon name "plovik".
    QString appIcon = QStringLiteral(":/art/plovik_app_icon.png");
};

// The desktop's notification centre: an in-process scheduler of one-shot
// requests kept in a file, delivered when due through the session's
// notification server; the badge goes to the launcher entry and to
// applicationIconBadgeNumberChanged() for the window.
//
// Due times follow Clock::now(). A request whose time passed while the
// application was not running is delivered at the next start when it is less
// than an hour late, else dropped. Without a session bus requests are still
// kept and scheduled and nothing is shown.
//
// Categories are kept with the requests, so that a request delivered at the
// next start shows its actions before the application registers them again;
// until any were ever registered, a request naming a category waits for them.
// A notification acted on is closed (no second action can follow it); its
// body (the "default" action) asks for the window with activationRequested().
// Its parts: the state file (NotificationRequestFile), the server
// (FreedesktopNotifier), the sounds (NotificationSounds), the icon
// (NotificationServerIcon) and the launcher's badge (LauncherEntryBadge).
//
// Lives on the main thread; its operations may be called from any thread.
class DesktopNotificationCenter : public QObject, public UserNotificationCenter
{
    Q_OBJECT

public:
    using Options = DesktopNotificationOptions;

    static constexpr qint64 maxLatenessSeconds = 3600;
    // The timer looks again at least this often, so that a changed clock or
    // a suspended machine delays nothing for long.
    static constexpr int maxTimerIntervalMs = 60 * 1000;

    explicit DesktopNotificationCenter(Options options = Options(), QObject *parent = nullptr);
    ~DesktopNotificationCenter() override;

    void setDelegate(ResponseHandler handler) override;
    void requestAuthorizationWithOptions(int options, AuthorizationHandler completion) override;
    void setNotificationCategories(const QList<NotificationCategory> &categories) override;
    void addNotificationRequest(const NotificationRequest &request, AddHandler completion = {}) override;

    QList<NotificationRequest> pendingNotificationRequests() const override;
    QStringList deliveredNotificationIdentifiers() const override;
    void removePendingNotificationRequestsWithIdentifiers(const QStringList &identifiers) override;
    void removeDeliveredNotificationsWithIdentifiers(const QStringList &identifiers) override;
    void removeAllPendingNotificationRequests() override;
    void removeAllDeliveredNotifications() override;

    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const override;

    // Delivers every request due at Clock::now(); the timer calls it as well.
    void deliverDueRequests();
    // Writes the pending state now (it is otherwise written shortly after a change).
    void flush();

    static inline const QString kDefaultAction = QStringLiteral("default");

signals:
    void applicationIconBadgeNumberChanged(int number);
    // The user clicked a notification itself: bring the window forward.
    void activationRequested(const QString &requestIdentifier);

private:
    void deliver(const NotificationRequest &request);
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id);
    void closeDelivered(const QStringList &identifiers, bool all);
    // The request shown by the running server under id; caller holds m_mutex.
    QString shownIdentifier(uint id) const;
    void armTimer();
    void scheduleSave();
    void onOwnThread(std::function<void()> fn);
    // A request that waits for its category to be registered; caller holds m_mutex.
    bool awaitsCategories(const NotificationRequest &request) const;

    Options m_options;
    NotificationRequestFile m_file;
    NotificationSounds m_sounds;
    // Main thread only: resolved at the first delivery.
    NotificationServerIcon m_serverIcon;
    FreedesktopNotifier *m_notifier = nullptr;
    std::unique_ptr<LauncherEntryBadge> m_badge;
    QTimer m_timer;

    mutable std::mutex m_mutex;
    NotificationRequestFile::State m_state;
    bool m_categoriesRegistered = false; // now, or kept from an earlier run
    ResponseHandler m_delegate;
    // Requests shown but not yet answered by the server; true once withdrawn.
    QHash<QString, bool> m_inFlight;
    bool m_saveQueued = false;
};
