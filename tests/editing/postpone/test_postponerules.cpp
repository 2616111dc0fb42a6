// The postpone menu's rules without widgets: which buttons show and take
// taps, what a tag does, which day lists a move flags, where buttons sit, and
// when the date page's pick is no change.

#include "editing/postpone/postponerules.h"

#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

namespace {

class PostponeRulesTest : public EnvironmentTest
{
protected:
    static PostponeSettings firstRun()
    {
        PostponeSettings s;
        s.dayCodes = {0, 1, 7, 0};
        s.timeCodes = {2, 6, 10, 0};
        s.rows = 3;
        return s;
    }
    static PostponeEventFacts timedIn(int days) { return {false, days, true}; }
};

TEST_F(PostponeRulesTest, DayButtonsAreDisabledWhoseCodeIsTheEventsDistanceFromToday)
{
    struct Case
    {
        std::array<int, 4> codes;
        int daysFromToday;
        std::array<bool, 4> enabled;
    };
    const Case cases[] = {
        {{0, 1, 7, 3}, 0, {false, true, true, true}},   // today's event: "today"
        {{0, 1, 7, 3}, 1, {true, false, true, true}},   // tomorrow's: "tomorrow"
        {{0, 1, 7, 3}, 3, {true, true, true, false}},   // a plain code
        {{15, 16, 17, 19}, 15, {false, true, true, true}}, // random and month codes by equality too
        {{15, 16, 17, 19}, 19, {true, true, true, false}},
        {{0, 1, 7, 3}, -2, {true, true, true, true}},   // an event in the past
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.daysFromToday);
        PostponeSettings s = firstRun();
        s.dayCodes = c.codes;
        s.rows = 4;
        const PostponeFirstPageState page = PostponeRules::firstPage(s, timedIn(c.daysFromToday));
        for (int tag = 1; tag <= 4; ++tag) {
            EXPECT_TRUE(page.button(PostponeRow::Day, tag).visible);
            EXPECT_EQ(page.button(PostponeRow::Day, tag).enabled, c.enabled[tag - 1]) << tag;
            EXPECT_TRUE(page.button(PostponeRow::Time, tag).enabled);
            EXPECT_TRUE(page.button(PostponeRow::Band, tag).enabled);
        }
    }
}

TEST_F(PostponeRulesTest, TitlesComeFromTheCodes)
{
    PostponeSettings s = firstRun();
    s.dayCodes = {0, 1, 7, 3};
    s.timeCodes = {0, 1, 3, 48};
    s.rows = 4;
    const PostponeFirstPageState page = PostponeRules::firstPage(s, timedIn(5));
    const QStringList days{"Today", "Tomorrow", "Next week", "In 3 days"};
    const QStringList times{"Now", "30 min", "1.5 hr", "24 hr"};
    const QStringList bands{"Morning", "Afternoon", "Evening", "Night"};
    for (int tag = 1; tag <= 4; ++tag) {
        EXPECT_EQ(page.button(PostponeRow::Day, tag).title, days[tag - 1]);
        EXPECT_EQ(page.button(PostponeRow::Time, tag).title, times[tag - 1]);
        EXPECT_EQ(page.button(PostponeRow::Band, tag).title, bands[tag - 1]);
    }
}

TEST_F(PostponeRulesTest, ThreeARowHidesTheFourthButtonsAndAnUnmovableEventShowsNoMoves)
{
    const PostponeFirstPageState three = PostponeRules::firstPage(firstRun(), timedIn(2));
    for (int row = 0; row < 3; ++row) {
        const PostponeButton &fourth = three.button(PostponeRow(row), 4);
        EXPECT_FALSE(fourth.visible);
        EXPECT_FALSE(fourth.enabled);
        EXPECT_TRUE(three.button(PostponeRow(row), 3).visible);
    }
    EXPECT_TRUE(three.headingVisible);

    const PostponeFirstPageState locked = PostponeRules::firstPage(firstRun(), {false, 2, false});
    for (int row = 0; row < 3; ++row) {
        for (int tag = 1; tag <= 4; ++tag) {
            EXPECT_FALSE(locked.button(PostponeRow(row), tag).visible);
            EXPECT_FALSE(locked.button(PostponeRow(row), tag).enabled);
        }
    }
    EXPECT_FALSE(locked.headingVisible);
}

TEST_F(PostponeRulesTest, TimeRowsOfAnAllDayEventAndTheLinkButtonFollowTheirSettings)
{
    struct Case
    {
        bool allDay;
        bool timeRowsForAllDay;
        int link;
        bool timeRows;
        bool linkButton;
    };
    for (const Case &c : {Case{true, false, 1, false, false}, Case{true, true, 0, true, false},
                          Case{false, false, 2, true, true}, Case{false, false, 0, true, false}}) {
        PostponeSettings s = firstRun();
        s.timeRowsForAllDay = c.timeRowsForAllDay;
        s.linkTarget = c.link;
        const PostponeFirstPageState page = PostponeRules::firstPage(s, {c.allDay, 1, true});
        EXPECT_EQ(page.timeRowsVisible, c.timeRows);
        EXPECT_EQ(page.linkButtonVisible, c.linkButton);
    }
}

TEST_F(PostponeRulesTest, ATagPicksItsSettingAndTheCodeTheListsToFlag)
{
    PostponeSettings s = firstRun();
    s.dayCodes = {0, 3, 15, 19};
    struct Case
    {
        int tag;
        int code;
        std::optional<int> flagged;
    };
    for (const Case &c : {Case{1, 0, 0}, Case{2, 3, 3}, Case{3, 15, std::nullopt}, Case{4, 19, std::nullopt},
                          Case{0, 0, 0}, Case{9, 0, 0}}) {
        SCOPED_TRACE(c.tag);
        const PostponeRules::DayMove move = PostponeRules::dayMove(s, c.tag);
        EXPECT_EQ(move.dayCode, c.code);
        EXPECT_EQ(move.flaggedDay, c.flagged);
    }

    s.timeCodes = {2, 47, 48, 100};
    struct TimeCase
    {
        int tag;
        int minutes;
        QList<int> flagged;
    };
    for (const TimeCase &c : {TimeCase{1, 60, {0, 1}}, TimeCase{2, 1410, {0, 1}}, TimeCase{3, 1440, {1, 2}},
                              TimeCase{4, 3000, {2, 3}}, TimeCase{7, 0, {0, 1}}}) {
        SCOPED_TRACE(c.tag);
        const PostponeRules::TimeMove move = PostponeRules::timeMove(s, c.tag);
        EXPECT_EQ(move.minutes, c.minutes);
        EXPECT_EQ(move.flaggedDays, c.flagged);
    }
}

TEST_F(PostponeRulesTest, TheMovedDaysJoinTheFlagsOnce)
{
    // The clock stands at 20 March 2024, 10:00.
    EXPECT_EQ(PostponeRules::withMovedDays({}, at(2024, 3, 25, 9), at(2024, 3, 21, 9)), (QList<int>{5, 1}));
    EXPECT_EQ(PostponeRules::withMovedDays({1}, at(2024, 3, 20, 23), at(2024, 3, 21, 0, 30)), (QList<int>{1, 0}));
    EXPECT_EQ(PostponeRules::withMovedDays({0, 1}, at(2024, 3, 19, 8), at(2024, 3, 20, 8)), (QList<int>{0, 1, -1}));
}

TEST_F(PostponeRulesTest, TheDatePagesPickIsComparedAtThePickersPrecision)
{
    const QDateTime start(QDate(2024, 3, 20), QTime(10, 0, 30));
    EXPECT_TRUE(PostponeRules::isSameDate(QDateTime(QDate(2024, 3, 20), QTime(10, 0)), start, false));
    EXPECT_FALSE(PostponeRules::isSameDate(QDateTime(QDate(2024, 3, 20), QTime(10, 5)), start, false));
    EXPECT_FALSE(PostponeRules::isSameDate(QDateTime(QDate(2024, 3, 21), QTime(10, 0)), start, false));
    // All-day: the day alone counts.
    EXPECT_TRUE(PostponeRules::isSameDate(QDateTime(QDate(2024, 3, 20), QTime(17, 45)), at(2024, 3, 20, 0), true));
    EXPECT_FALSE(PostponeRules::isSameDate(QDateTime(QDate(2024, 3, 19), QTime(0, 0)), at(2024, 3, 20, 0), true));
}

TEST_F(PostponeRulesTest, ButtonFramesInTheirRows)
{
    EXPECT_EQ(PostponeRules::buttonFrame(1, false, false, 10), QRect(1, 2, 80, 35));
    EXPECT_EQ(PostponeRules::buttonFrame(2, false, false, 10), QRect(91, 2, 80, 35));
    EXPECT_EQ(PostponeRules::buttonFrame(3, false, false, 10), QRect(181, 2, 80, 35));
    EXPECT_EQ(PostponeRules::buttonFrame(1, false, false, 0), QRect(11, 2, 80, 35));
    EXPECT_EQ(PostponeRules::buttonFrame(4, true, false, 10), QRect(195, 2, 65, 35));
    EXPECT_EQ(PostponeRules::buttonFrame(2, true, true, 10), QRect(65, 2, 63, 33));
    // The shown buttons stay within the row.
    for (int tag = 1; tag <= 4; ++tag) {
        EXPECT_LE(PostponeRules::buttonFrame(tag, true, false, 10).right(), PostponeRules::kRowWidth);
        if (tag <= 3) {
            EXPECT_LE(PostponeRules::buttonFrame(tag, false, false, 10).right(), PostponeRules::kRowWidth);
        }
    }
}

} // namespace
