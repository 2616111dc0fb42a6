#pragma once

#include "core/interfaces/usernotificationcenter.h"

#include <algorithm>
#include <mutex>

// A notification centre in memory for tests of the reminder logic: keeps the
// pending requests by identifier, records categories and the badge, and lets
// a test answer as the user would.
class FakeUserNotificationCenter final : public UserNotificationCenter
{
public:
    void setDelegate(ResponseHandler handler) override { delegate = std::move(handler); }
    void requestAuthorizationWithOptions(int, AuthorizationHandler completion) override
    {
        if (completion)
            completion(true, QString());
    }
    void setNotificationCategories(const QList<NotificationCategory> &list) override
    {
        std::lock_guard lock(mutex);
        categories = list;
    }
    void addNotificationRequest(const NotificationRequest &request, AddHandler completion = {}) override
    {
        {
            std::lock_guard lock(mutex);
            added.append(request);
            removeFrom(pending, {request.identifier});
            pending.append(request);
        }
        if (completion)
            completion(QString());
    }
    QList<NotificationRequest> pendingNotificationRequests() const override
    {
        std::lock_guard lock(mutex);
        return pending;
    }
    QStringList deliveredNotificationIdentifiers() const override
    {
        std::lock_guard lock(mutex);
        return delivered;
    }
    void removePendingNotificationRequestsWithIdentifiers(const QStringList &identifiers) override
    {
        std::lock_guard lock(mutex);
        removeFrom(pending, identifiers);
    }
    void removeDeliveredNotificationsWithIdentifiers(const QStringList &identifiers) override
    {
        std::lock_guard lock(mutex);
        for (const QString &identifier : identifiers)
            delivered.removeAll(identifier);
    }
    void removeAllPendingNotificationRequests() override
    {
        std::lock_guard lock(mutex);
        pending.clear();
    }
    void removeAllDeliveredNotifications() override
    {
        std::lock_guard lock(mutex);
        delivered.clear();
    }
    void setApplicationIconBadgeNumber(int number) override { badge = number; }
    int applicationIconBadgeNumber() const override { return badge; }
    int scheduledLocalNotificationCount() const override { return legacyCount; }
    void cancelAllLocalNotifications() override { legacyCount = 0; }

    // The pending request with this identifier; a null request when none.
    NotificationRequest pendingRequest(const QString &identifier) const
    {
        std::lock_guard lock(mutex);
        for (const NotificationRequest &request : pending)
            if (request.identifier == identifier)
                return request;
        return {};
    }
    QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const NotificationRequest &request : pendingNotificationRequests())
            identifiers.append(request.identifier);
        return identifiers;
    }

    mutable std::mutex mutex;
    QList<NotificationRequest> pending;
    QList<NotificationRequest> added;
    QStringList delivered;
    QList<NotificationCategory> categories;
    ResponseHandler delegate;
    int badge = 0;
    int legacyCount = 0;

private:
    static void removeFrom(QList<NotificationRequest> &list, const QStringList &identifiers)
    {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const NotificationRequest &r) {
                                      return identifiers.contains(r.identifier);
                                  }),
                   list.end());
    }
};
