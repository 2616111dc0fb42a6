// Tables of the postpone menu's moves, each case a click on the real menu:
// the day codes (the random ones from a seeded source), the time codes in
// either time mode, the time bands; where the event lands, which button is
// deaf, which day lists are flagged. Then the moves' own edges: a bad tag,
// the first of next month in today's year, the star leaving its old start.

#include "tests/editing/postpone/postponefixture.h"

#include "core/foundation/randomsource.h"
#include "editing/postpone/postponemover.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 kSeed = 4711;

class PostponeMoves : public PostponeMenuTest
{
protected:
    // An event of the title alone on the day dayOffset from today, its list
    // shown (the one of an earlier case reloaded) and the menu opened on it;
    // the clock back at 10:00 exactly.
    void openFresh(const QDateTime &start, int dayOffset)
    {
        clearDay();
        addTimed(QStringLiteral("Call"), start);
        if (time)
            setNow(on(20, 10));
        openOn(dayList(dayOffset));
        setNow(on(20, 10));
    }

    QList<CalendarEvent> allCalls()
    {
        QList<CalendarEvent> out;
        for (int day = 18; day <= 31; ++day)
            out << storedOn(QStringLiteral("Call"), QDate(2024, 3, day));
        for (int day = 1; day <= 30; ++day)
            out << storedOn(QStringLiteral("Call"), QDate(2024, 4, day));
        return out;
    }

    // The one event of the title after a click on the button and the close.
    QDateTime startAfterClick(SkinButton *b)
    {
        click(b);
        EXPECT_TRUE(stepUntilClosed());
        const QList<CalendarEvent> calls = allCalls();
        EXPECT_EQ(calls.size(), 1);
        return calls.isEmpty() ? QDateTime() : calls.first().startDate();
    }
};

TEST_F(PostponeMoves, DayCodesCountFromTodayAndFlagTheirDaysAndTheOldOne)
{
    struct Case
    {
        int code;
        QDate first;      // the target, or the first of the random ones
        int drawMax;      // the target is first + a draw of 0..drawMax; -1: no draw
        QList<int> flagged;
    };
    // The event lies five days ahead, on Monday 25 March at 12:00.
    const Case cases[] = {
        {0, QDate(2024, 3, 20), -1, {0, 5}},
        {1, QDate(2024, 3, 21), -1, {1, 5}},
        {3, QDate(2024, 3, 23), -1, {3, 5}},
        {7, QDate(2024, 3, 27), -1, {5, 7}},
        {15, QDate(2024, 3, 21), 6, {}},
        {16, QDate(2024, 3, 25), 6, {}},
        {17, QDate(2024, 4, 25), -1, {5, 36}},
        {18, QDate(2024, 4, 1), -1, {5, 12}},
        {19, QDate(2024, 4, 1), 27, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE2, c.code);
        ASSERT_NO_FATAL_FAILURE(openFresh(on(25, 12), 5));
        SkinButton *b = button(PostponeRow::Day, 2);
        ASSERT_TRUE(b->isEnabled());

        RandomSource::seed(kSeed);
        const int draw = c.drawMax >= 0 ? RandomSource::bounded(0, c.drawMax) : 0;
        RandomSource::seed(kSeed);
        const QDate day = c.first.addDays(draw);
        EXPECT_EQ(startAfterClick(b), QDateTime(day, QTime(12, 0)));
        QList<int> flagged = c.flagged;
        if (flagged.isEmpty()) {
            // Random and month codes flag nothing of their own: the old and the new day.
            flagged = {5};
            if (QDate(2024, 3, 20).daysTo(day) != 5)
                flagged.append(int(QDate(2024, 3, 20).daysTo(day)));
            std::sort(flagged.begin(), flagged.end());
        }
        EXPECT_EQ(flaggedDays(), flagged);
    }
}

TEST_F(PostponeMoves, TheButtonOfTheEventsOwnDayIsDeaf)
{
    setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE3, 5);
    ASSERT_NO_FATAL_FAILURE(openFresh(on(25, 12), 5));
    SkinButton *own = button(PostponeRow::Day, 3);
    EXPECT_FALSE(own->isEnabled());
    EXPECT_EQ(own->text(), QStringLiteral("In 5 days"));
    click(own);
    step(1500);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(menu->isMoving());
    EXPECT_EQ(allCalls().first().startDate(), on(25, 12));
    EXPECT_TRUE(shell->reloadFlags().empty());
}

TEST_F(PostponeMoves, TimeCodesCountFromNowOrFromTheStartByTheTimeMode)
{
    struct Case
    {
        int mode;
        int code;
        QDateTime target;
        QList<int> flagged;
    };
    // The event starts tomorrow at 10:00; now is 10:00.
    const Case cases[] = {
        {0, 2, on(20, 11), {0, 1}},
        {1, 2, on(21, 11), {0, 1}},
        {0, 0, on(20, 10), {0, 1}},
        {1, 0, on(20, 10), {0, 1}},
        {1, 48, on(22, 10), {1, 2}},
        {0, 48, on(21, 10), {1, 2}},
        {1, 3, on(21, 11, 30), {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 code %2").arg(c.mode).arg(c.code).toStdString());
        setSetting(SettingsKeys::USERDEF_ZURASI_TIME_MODE, c.mode);
        setSetting(SettingsKeys::USERDEF_ZURASI_TIME1, c.code);
        ASSERT_NO_FATAL_FAILURE(openFresh(on(21, 10), 1));
        EXPECT_EQ(startAfterClick(button(PostponeRow::Time, 1)), c.target);
        EXPECT_EQ(flaggedDays(), c.flagged);
    }
}

TEST_F(PostponeMoves, BandsAheadStayTodayAndPassedOnesGoToTomorrow)
{
    setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, 4);
    reCreateEventMoveView();
    struct Case
    {
        int band;
        QDateTime target;
        QList<int> flagged;
    };
    // Now is 10:00; the bands are 09:00, 13:00, 20:00 and the unset night, 00:00.
    const Case cases[] = {
        {1, on(21, 9), {0, 1}},
        {2, on(20, 13), {0}},
        {3, on(20, 20), {0}},
        {4, on(21, 0), {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.band);
        ASSERT_NO_FATAL_FAILURE(openFresh(on(20, 12), 0));
        EXPECT_EQ(startAfterClick(button(PostponeRow::Band, c.band)), c.target);
        EXPECT_EQ(flaggedDays(), c.flagged);
    }
}

TEST_F(PostponeMoves, TheStarLeavesTheOldStart)
{
    for (const PostponeRow row : {PostponeRow::Day, PostponeRow::Band}) {
        SCOPED_TRACE(int(row));
        ASSERT_NO_FATAL_FAILURE(openFresh(on(20, 12), 0));
        const CalendarEvent before = allCalls().first();
        manager()->setStarWithEvent(before);
        ASSERT_EQ(manager()->autoSaveCheck(), EventManager::Outcome::Done);
        const QDateTime moved = startAfterClick(button(row, 2));
        ASSERT_NE(moved, before.startDate());
        EXPECT_FALSE(manager()->getStarWithEvent(before));
        EXPECT_TRUE(manager()->getStarWithEvent(allCalls().first()));
        EXPECT_FALSE(manager()->isChanged());
    }
}

// The moves without the menu's widgets.
class PostponeMoverTest : public WrapperTest
{
};

TEST_F(PostponeMoverTest, ABadTagMovesToTodayAndTheFirstOfNextMonthLandsInTodaysYear)
{
    PostponeSettings settings;
    settings.dayCodes = {1, 18, 7, 0};
    struct Case
    {
        QDateTime start;
        int tag;
        QDateTime target;
        QList<int> flagged;
    };
    const Case cases[] = {
        {at(2024, 3, 23, 8, 15), 9, at(2024, 3, 20, 8, 15), {0, 3}},
        {at(2024, 3, 23, 8, 15), 0, at(2024, 3, 20, 8, 15), {0, 3}},
        // An event of another year: the month after the current one, in today's year.
        {at(2022, 11, 10, 7), 2, at(2024, 4, 1, 7), {-496, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        shell->clear();
        const CalendarEvent added = addEvent(QStringLiteral("Call"), c.start, c.start.addSecs(1800));
        // As the lists hand it out: read through the wrapper's store.
        CalendarEvent event = manager()->eventStore()->eventWithIdentifier(added.eventIdentifier());
        PostponeMover mover;
        mover.setTargetEvent(event);
        CalendarEvent target = mover.getTargetWithCopyMode(false);
        mover.moveDay(target, settings, c.tag);
        mover.commitEvent(target);
        EXPECT_EQ(target.startDate(), c.target);
        EXPECT_EQ(mover.targetEvent().startDate(), c.target);
        std::vector<int> flagged = shell->reloadFlags();
        EXPECT_EQ(QList<int>(flagged.begin(), flagged.end()), c.flagged);
        ASSERT_FALSE(manager()->eventStore()->eventWithIdentifier(target.eventIdentifier()).isNull());
        EXPECT_EQ(manager()->eventStore()->eventWithIdentifier(target.eventIdentifier()).startDate(), c.target);
    }
}

TEST_F(PostponeMoverTest, ACopyThatNeverMovedIsDroppedAndTakesNoStar)
{
    const CalendarEvent added = addEvent(QStringLiteral("Call"), at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    CalendarEvent event = manager()->eventStore()->eventWithIdentifier(added.eventIdentifier());
    manager()->setStarWithEvent(event);
    PostponeMover mover;
    mover.setTargetEvent(event);
    CalendarEvent copy = mover.getTargetWithCopyMode(true);
    EXPECT_TRUE(copy.eventIdentifier().isEmpty());
    EXPECT_FALSE(manager()->getStarWithEvent(copy));
    mover.commitEvent(copy);
    EXPECT_TRUE(copy.eventIdentifier().isEmpty());
    EXPECT_EQ(mover.targetEvent().eventIdentifier(), event.eventIdentifier());
    const auto store = manager()->eventStore();
    EXPECT_EQ(store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(at(2024, 3, 20, 0), at(2024, 3, 21, 0),
                                                                                    std::nullopt))
                  .size(),
              1);
}

} // namespace
