#include "core/foundation/notificationcenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void *owner, const QString &name, Handler handler)
{
    auto observation = std::make_shared<Observation>(
        Observation{owner, name, std::move(handler), std::make_shared<std::atomic_bool>(true)});
    std::lock_guard lock(m_mutex);
    m_observations.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(const void *owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observations, [owner](const auto &o) {
        if (o->owner != owner)
            return false;
        *o->alive = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void *owner, const QString &name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observations, [&](const auto &o) {
        if (o->owner != owner || o->name != name)
            return false;
        *o->alive = false;
        return true;
    });
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo)
{
    std::vector<std::shared_ptr<Observation>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto &o : m_observations) {
            if (o->name == name)
                matching.push_back(o);
        }
    }
    // Handlers run without the lock, so they may post or change observers.
    for (const auto &o : matching) {
        if (*o->alive)
            o->handler(userInfo);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_observations.begin(), m_observations.end(),
                             [&](const auto &o) { return o->name == name; }));
}
