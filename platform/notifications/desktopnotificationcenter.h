#pragma once

#include "core/interfaces/usernotificationcenter.h"
#include "platform/notifications/notificationrequestfile.h"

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

signals:
    void applicationIconBadgeNumberChanged(int number);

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
    QVariantMap soundHints(const QString &sound) const;
    // A file the server can play for one of our sounds; empty when none.
    QString soundFile(const QString &sound) const;

    Options m_options;
    NotificationRequestFile m_file;
    FreedesktopNotifier *m_notifier = nullptr;
    std::unique_ptr<LauncherEntryBadge> m_badge;
    QTimer m_timer;

    mutable std::mutex m_mutex;
    NotificationRequestFile::State m_state;
    QList<NotificationCategory> m_categories;
    ResponseHandler m_delegate;
    // Requests shown but not yet answered by the server; true once withdrawn.
    QHash<QString, bool> m_inFlight;
    bool m_saveQueued = false;
};
