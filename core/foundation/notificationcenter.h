#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Named posts with a dictionary of details. Observers run synchronously on the
// posting thread, in the order they were added. An owner (any address that
// identifies it) removes all its observations at once, typically in its
// destructor.
class NotificationCenter
{
public:
    using Handler = std::function<void(const QVariantMap &userInfo)>;

    static NotificationCenter &defaultCenter();

    void addObserver(const void *owner, const QString &name, Handler handler);
    void removeObserver(const void *owner);
    void removeObserver(const void *owner, const QString &name);

    void post(const QString &name, const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    struct Observation
    {
        const void *owner;
        QString name;
        Handler handler;
        // Cleared on removal so that a post already under way skips it.
        std::shared_ptr<std::atomic_bool> alive;
    };

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Observation>> m_observations;
};
