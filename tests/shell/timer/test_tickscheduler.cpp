// The application's timers: Qt timers of the main thread behind the timer source.
#include "shell/timer/tickscheduler.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

TEST(QtTickSchedulerTest, SingleShotsFireOnceRepeatingTimersUntilTheirHandleGoes)
{
    const auto timers = TickScheduler::mainThreadTimers();
    int once = 0;
    int repeated = 0;
    auto single = timers->singleShot(5, [&once] { ++once; });
    auto repeating = timers->repeating(5, [&repeated] { ++repeated; });
    EXPECT_TRUE(single->isActive());
    EXPECT_EQ(repeating->intervalMs(), 5);

    ASSERT_TRUE(testenv::pumpUntil([&] { return repeated >= 3; }));
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single->isActive());
    EXPECT_TRUE(repeating->isActive());

    repeating.reset();
    const int seen = repeated;
    testenv::pumpFor(30);
    EXPECT_EQ(repeated, seen);

    int cancelled = 0;
    auto stopped = timers->singleShot(5, [&cancelled] { ++cancelled; });
    stopped->cancel();
    testenv::pumpFor(30);
    EXPECT_EQ(cancelled, 0);
}
