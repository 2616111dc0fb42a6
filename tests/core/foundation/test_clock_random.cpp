#include "core/foundation/clock.h"
#include "core/foundation/randomsource.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

#include <ctime>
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

TEST(ClockLocalZone, AnUnsetZoneNamesTheSystemZoneFileAndKeepsItsOffsets)
{
    auto offsets = [] {
        QList<int> found;
        for (int month = 1; month <= 12; ++month)
            found.append(QDateTime(QDate(2026, month, 15), QTime(12, 0)).offsetFromUtc());
        return found;
    };
    {
        testenv::ScopedEnvironment unset({{"TZ", nullptr}});
        tzset();
        const QList<int> before = offsets();
        Clock::readLocalZoneOnce();
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        EXPECT_EQ(offsets(), before);
    }
    tzset();
    testenv::ScopedTimeZone tokyo("Asia/Tokyo");
    Clock::readLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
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
