// The warnings of what a local server refused, on the project's clock.
#include "platform/desktop/refusallog.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcRefusalTest, "plovik.test.refusals")

class RefusalLogTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(clock); }
    void TearDown() override { Clock::install(nullptr); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    LogCapture log;
    RefusalLog refusals{lcRefusalTest(), QStringLiteral("test server")};
};

TEST_F(RefusalLogTest, WhatWasCountedInAMinuteIsToldBeforeTheNextMinutesFirstRefusal)
{
    refusals.refused(7, QStringLiteral("a first"));
    refusals.refused(7, QStringLiteral("a second"));
    refusals.refused(7, QStringLiteral("a third"));
    ASSERT_EQ(log.messages().size(), 1) << log.messages().join("\n").toStdString();

    // The minute is over, but the line that counts it has not had its turn
    // yet when the next refusal comes.
    clock->advanceMSecs(RefusalLog::kWindowMs);
    refusals.refused(7, QStringLiteral("a fourth"));
    testenv::pumpTurns();
    const QStringList told = log.messages();
    ASSERT_EQ(told.size(), 3) << told.join("\n").toStdString();
    EXPECT_TRUE(told.at(1).contains(" 2 more ") && told.at(1).contains("a third")) << told.at(1).toStdString();
    EXPECT_TRUE(told.at(2).contains("refused a fourth of process 7")) << told.at(2).toStdString();
}

} // namespace
