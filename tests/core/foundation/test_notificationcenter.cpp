#include "core/foundation/notificationcenter.h"

#include <gtest/gtest.h>

#include <thread>

TEST(NotificationCenter, PostReachesObserversOfThatNameInOrder)
{
    NotificationCenter center;
    QStringList calls;
    int a = 0, b = 0;
    center.addObserver(&a, "REFRESH", [&](const QVariantMap &info) { calls << "a" + info.value("value").toString(); });
    center.addObserver(&b, "REFRESH", [&](const QVariantMap &) { calls << "b"; });
    center.addObserver(&b, "OTHER", [&](const QVariantMap &) { calls << "other"; });

    center.post("REFRESH", {{"value", 2}});
    EXPECT_EQ(calls, (QStringList{"a2", "b"}));
}

TEST(NotificationCenter, OwnerRemovesAllItsObservationsAtOnce)
{
    NotificationCenter center;
    int owner = 0, other = 0, calls = 0;
    center.addObserver(&owner, "X", [&](const QVariantMap &) { ++calls; });
    center.addObserver(&owner, "Y", [&](const QVariantMap &) { ++calls; });
    center.addObserver(&other, "X", [&](const QVariantMap &) { calls += 10; });
    center.removeObserver(&owner);
    center.post("X");
    center.post("Y");
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(center.observerCount("Y"), 0);
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalledAfterwards)
{
    NotificationCenter center;
    int first = 0, second = 0, secondCalls = 0;
    center.addObserver(&first, "X", [&](const QVariantMap &) { center.removeObserver(&second); });
    center.addObserver(&second, "X", [&](const QVariantMap &) { ++secondCalls; });
    center.post("X");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, ObserversRunOnThePostingThread)
{
    NotificationCenter center;
    int owner = 0;
    std::thread::id seen;
    center.addObserver(&owner, "X", [&](const QVariantMap &) { seen = std::this_thread::get_id(); });
    std::thread::id poster;
    std::thread t([&] {
        poster = std::this_thread::get_id();
        center.post("X");
    });
    t.join();
    EXPECT_EQ(seen, poster);
}
