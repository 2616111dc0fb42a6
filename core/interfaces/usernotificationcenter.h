#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What a reminder shows.
struct NotificationContent
{
    QString title;
    QString body;
    // Empty: silent. "default": the desktop's own sound. Otherwise the name of
    // one of the application's sound files (for example "TAMF_decide10.caf").
    QString sound;
    // The icon badge to set when the request is delivered; none leaves it.
    std::optional<int> badge;
    QString categoryIdentifier;

    static QString defaultSound() { return QStringLiteral("default"); }

    bool operator==(const NotificationContent &) const = default;
};

// A one-shot request: delivered once at fireDate, then forgotten.
struct NotificationRequest
{
    QString identifier;
    NotificationContent content;
    QDateTime fireDate;

    bool operator==(const NotificationRequest &) const = default;
};

struct NotificationAction
{
    QString identifier;
    QString title;
};

// A group of actions offered on every request that names the category.
struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;
    QStringList intentIdentifiers;
};

// The notification centre of the desktop session, as the reminders use it.
// Requests are kept by identifier: adding an equal identifier replaces the
// pending request. A request whose time is already past when it is added is
// never delivered. Calls may come from any thread.
class UserNotificationCenter
{
public:
    // The request's identifier and the chosen action's identifier.
    using ResponseHandler = std::function<void(const QString &requestIdentifier,
                                               const QString &actionIdentifier)>;
    // An empty error text means success.
    using AuthorizationHandler = std::function<void(bool granted, const QString &error)>;
    using AddHandler = std::function<void(const QString &error)>;

    enum AuthorizationOption { Badge = 1, Sound = 2, Alert = 4 };

    virtual ~UserNotificationCenter() = default;

    // The centre the application uses; one that keeps nothing until the
    // application installs its own.
    static std::shared_ptr<UserNotificationCenter> currentNotificationCenter();
    static void install(std::shared_ptr<UserNotificationCenter> center);

    // Responses to actions reach handler, on the main thread.
    virtual void setDelegate(ResponseHandler handler) = 0;
    virtual void requestAuthorizationWithOptions(int options, AuthorizationHandler completion) = 0;
    // Replaces earlier categories.
    virtual void setNotificationCategories(const QList<NotificationCategory> &categories) = 0;
    virtual void addNotificationRequest(const NotificationRequest &request,
                                        AddHandler completion = {}) = 0;

    virtual QList<NotificationRequest> pendingNotificationRequests() const = 0;
    virtual QStringList deliveredNotificationIdentifiers() const = 0;
    virtual void removePendingNotificationRequestsWithIdentifiers(const QStringList &identifiers) = 0;
    virtual void removeDeliveredNotificationsWithIdentifiers(const QStringList &identifiers) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;
    virtual void removeAllDeliveredNotifications() = 0;

    // The application's badge; 0 hides it.
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;

    // Older scheduled notifications; the desktop keeps none, so there is
    // nothing to list or cancel unless an implementation says otherwise.
    virtual int scheduledLocalNotificationCount() const { return 0; }
    virtual void cancelAllLocalNotifications() {}
};
