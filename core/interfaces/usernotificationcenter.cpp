#include "core/interfaces/usernotificationcenter.h"

#include <mutex>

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

std::mutex &centerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UserNotificationCenter> &installedCenter()
{
    static std::shared_ptr<UserNotificationCenter> center;
    return center;
}

} // namespace

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::currentNotificationCenter()
{
    std::lock_guard lock(centerMutex());
    if (!installedCenter())
        installedCenter() = std::make_shared<InactiveNotificationCenter>();
    return installedCenter();
}

void UserNotificationCenter::install(std::shared_ptr<UserNotificationCenter> center)
{
    std::lock_guard lock(centerMutex());
    installedCenter() = std::move(center);
}
