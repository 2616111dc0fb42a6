#include "core/foundation/clock.h"
#include "core/foundation/randomsource.h"
#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

#include <vector>

using ClockAndChanceTest = EnvironmentTest;

TEST_F(ClockAndChanceTest, TheInstalledClockIsNowUntilTheApplicationEnds)
{
    const QDateTime start = at(2024, 3, 5, 10, 30);
    clock->set(start);
    EXPECT_EQ(Clock::now(), start);
    clock->advanceSeconds(90);
    EXPECT_EQ(Clock::now(), start.addSecs(90));

    end();
    EXPECT_LT(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(ClockAndChanceTest, SeededSequenceRepeatsAndStaysInRange)
{
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 200; ++i)
            values.push_back(RandomSource::bounded(1, 7));
        return values;
    };
    RandomSource::seed(42);
    const auto first = draw();
    RandomSource::seed(42);
    EXPECT_EQ(draw(), first);
    for (int v : first) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 7);
    }
    EXPECT_EQ(RandomSource::bounded(5, 5), 5);
    EXPECT_EQ(RandomSource::bounded(5, 2), 5);
}
