#include "core/interfaces/usernotificationcenter.h"

#include "core/foundation/installedinstance.h"

namespace {

// Until the application installs its centre: accepts everything, keeps nothing.
class InactiveNotificationCenter final : public UserNotificationCenter
{
public:
    void setDelegate(ResponseHandler) override {}
    void requestAuthorizationWithOptions(int, AuthorizationHandler completion) override
    {
        if (completion)
            completion(true, QString());
    }
    void setNotificationCategories(const QList<NotificationCategory> &) override {}
    void addNotificationRequest(const NotificationRequest &, AddHandler completion) override
    {
        if (completion)
            completion(QString());
    }
    QList<NotificationRequest> pendingNotificationRequests() const override { return {}; }
    QStringList deliveredNotificationIdentifiers() const override { return {}; }
    void removePendingNotificationRequestsWithIdentifiers(const QStringList &) override {}
    void removeDeliveredNotificationsWithIdentifiers(const QStringList &) override {}
    void removeAllPendingNotificationRequests() override {}
    void removeAllDeliveredNotifications() override {}
    void setApplicationIconBadgeNumber(int) override {}
    int applicationIconBadgeNumber() const override { return 0; }
};

InstalledInstance<UserNotificationCenter> &slot()
{
    static InstalledInstance<UserNotificationCenter> s;
    return s;
}

} // namespace

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::currentNotificationCenter()
{
    return slot().current<InactiveNotificationCenter>();
}

void UserNotificationCenter::install(std::shared_ptr<UserNotificationCenter> center)
{
    slot().install(std::move(center));
}
