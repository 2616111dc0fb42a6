// The application's timers: on the animations' time line, so that they fire as
// the fake clock moves in tests, and on real time without the stepping driver.
#include "shell/timer/tickscheduler.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/steppedtime.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using TickSchedulerTest = EnvironmentTest;

TEST_F(TickSchedulerTest, TimersFireAtTheirMomentsOfTheFakeClock)
{
    SteppedTime time(clock, at(2024, 3, 20, 10));
    time.start();
    const auto timers = TickScheduler::mainThreadTimers();
    QList<QTime> once;
    QList<QTime> repeated;
    auto single = timers->singleShot(1500, [&] { once.append(Clock::now().time()); });
    auto repeating = timers->repeating(11000, [&] { repeated.append(Clock::now().time()); });
    EXPECT_TRUE(single->isActive());
    EXPECT_EQ(repeating->intervalMs(), 11000);

    time.advance(33000);
    EXPECT_EQ(once, QList<QTime>{QTime(10, 0, 1, 500)}) << "the clock reads the timer's own moment";
    EXPECT_EQ(repeated, (QList<QTime>{QTime(10, 0, 11), QTime(10, 0, 22), QTime(10, 0, 33)}));
    EXPECT_FALSE(single->isActive());
    EXPECT_TRUE(repeating->isActive());

    // A jump of the clock is not elapsed time.
    time.setClock(QDateTime(QDate(2024, 3, 21), QTime(0, 0, 5)));
    time.advance(10999);
    EXPECT_EQ(repeated.size(), 3);
    time.advance(1);
    EXPECT_EQ(repeated.last(), QTime(0, 0, 16));

    repeating.reset();
    auto stopped = timers->singleShot(10, [&] { once.append(Clock::now().time()); });
    stopped->cancel();
    time.advance(60000);
    EXPECT_EQ(repeated.size(), 4) << "a timer stops with its handle";
    EXPECT_EQ(once.size(), 1) << "a cancelled timer never fires";
}

TEST_F(TickSchedulerTest, WithoutTheSteppingDriverTheyRunOnRealTime)
{
    const auto timers = TickScheduler::mainThreadTimers();
    int once = 0;
    int repeated = 0;
    auto single = timers->singleShot(5, [&once] { ++once; });
    auto repeating = timers->repeating(5, [&repeated] { ++repeated; });
    ASSERT_TRUE(testenv::pumpUntil([&] { return repeated >= 3; }));
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single->isActive());
    repeating.reset();
    const int seen = repeated;
    // Due after the stopped timer's next turn: real timers fire in the order
    // of their due times.
    bool later = false;
    auto sentinel = timers->singleShot(10, [&later] { later = true; });
    ASSERT_TRUE(testenv::pumpUntil([&later] { return later; }));
    EXPECT_EQ(repeated, seen);
}
