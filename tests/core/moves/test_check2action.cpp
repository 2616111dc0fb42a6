#include "core/moves/check2action.h"
#include "core/moves/starforwardcheck.h"
#include "tests/core/moves/movefixture.h"

namespace {

class Check2ActionTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        settings()->setInteger(1, "USERDEF_C2A_ON");
    }

    // The rewrite and save of a tick at hh:mm today; the stored event afterwards.
    CalendarEvent tickAt(CalendarEvent event, int hour, int minute)
    {
        EXPECT_TRUE(Check2Action::doCheck2ActionWithEvent(event, at(2024, 3, 20, hour, minute)));
        return event;
    }
};

} // namespace

TEST_F(Check2ActionTest, TimesFollowTheTickAsTheSettingSays)
{
    const struct
    {
        const char *what;
        int mode;
        int hour, minute;
        QDateTime start, end;
    } cases[] = {
        {"end at the tick, before the start: the event ends there", 2, 9, 0, at(2024, 3, 20, 8), at(2024, 3, 20, 9)},
        {"end at the tick inside the event", 2, 10, 30, at(2024, 3, 20, 10), at(2024, 3, 20, 10, 30)},
        {"end at the tick exactly at the start", 2, 10, 0, at(2024, 3, 20, 9), at(2024, 3, 20, 10)},
        {"start at the tick", 1, 15, 0, at(2024, 3, 20, 15), at(2024, 3, 20, 16)},
        {"times left alone", 0, 15, 0, at(2024, 3, 20, 10), at(2024, 3, 20, 11)},
    };
    int n = 0;
    for (const auto &c : cases) {
        settings()->setInteger(c.mode, "USERDEF_C2A_TIME");
        const CalendarEvent event =
            addEvent(QStringLiteral("plan %1").arg(++n), at(2024, 3, 20, 10), at(2024, 3, 20, 11));
        const CalendarEvent after = tickAt(event, c.hour, c.minute);
        EXPECT_EQ(after.startDate(), c.start) << c.what;
        EXPECT_EQ(after.endDate(), c.end) << c.what;
        EXPECT_EQ(findEvent(event.title(), c.start).endDate(), c.end) << c.what; // committed
    }
}

TEST_F(Check2ActionTest, StarAndTickMoveWithTheStart)
{
    settings()->setInteger(1, "USERDEF_C2A_TIME");
    const CalendarEvent event = addEvent("report", at(2024, 3, 20, 10), at(2024, 3, 20, 11));
    manager()->setStarWithEvent(event);
    manager()->setCheckWithEvent(event, event.startDate());
    const CalendarEvent after = tickAt(event, 15, 0);
    EXPECT_TRUE(manager()->getStarWithEvent(after));
    EXPECT_TRUE(manager()->getCheckWithEvent(after, at(2024, 3, 20, 15)));
    EXPECT_FALSE(manager()->getStarWithEvent(event));
    EXPECT_FALSE(manager()->getCheckWithEvent(event, event.startDate()));
    EXPECT_EQ(manager()->dicStars().size() + manager()->dicChecks().size(), 2);
}

TEST_F(Check2ActionTest, TitleMarkAlarmsAndAllDayEvents)
{
    settings()->setInteger(1, "USERDEF_C2A_TITLE");
    settings()->setInteger(1, "USERDEF_C2A_TIME");
    settings()->setInteger(1, "USERDEF_C2A_ALARMOFF");
    const QString mark = L("SETTINGS_C2A_TITLE1");
    CalendarEvent holiday = addEvent("holiday", at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), true);
    holiday.addAlarm(EventAlarm::alarmWithRelativeOffset(-3600));
    const CalendarEvent after = tickAt(holiday, 15, 0);
    EXPECT_EQ(after.title(), mark + " holiday");
    EXPECT_TRUE(after.isAllDay());
    EXPECT_EQ(after.startDate(), at(2024, 3, 20));
    EXPECT_FALSE(after.hasAlarms());
    // Ticked again: still one mark.
    EXPECT_EQ(tickAt(after, 16, 0).title(), mark + " holiday");
    // No mark chosen: the title stays as it is.
    settings()->setInteger(0, "USERDEF_C2A_TITLE");
    EXPECT_EQ(tickAt(addEvent("plain", at(2024, 3, 21), at(2024, 3, 21, 23, 59, 59), true), 9, 0).title(), "plain");
}

TEST_F(Check2ActionTest, ARefusedSaveOrFailedCommitChangesNothing)
{
    settings()->setInteger(1, "USERDEF_C2A_TIME");
    settings()->setInteger(2, "USERDEF_C2A_TITLE");
    for (const bool saveFails : {true, false}) {
        SCOPED_TRACE(saveFails ? "refused save" : "failed commit");
        CalendarEvent event = addEvent(saveFails ? "report" : "review", at(2024, 3, 20, 10), at(2024, 3, 20, 11));
        const QString title = event.title();
        manager()->setStarWithEvent(event);
        manager()->setCheckWithEvent(event, event.startDate());
        const auto stars = manager()->dicStars();
        const auto checks = manager()->dicChecks();
        if (saveFails)
            store().failNextSave(StoreError::make(StoreError::IoFailure, "disk full"));
        else
            store().failNextCommit(StoreError::make(StoreError::IoFailure, "disk full"));
        EXPECT_FALSE(Check2Action::doCheck2ActionWithEvent(event, at(2024, 3, 20, 15)));
        EXPECT_EQ(event.title(), title);
        EXPECT_EQ(event.startDate(), at(2024, 3, 20, 10));
        EXPECT_EQ(findEvent(title, at(2024, 3, 20, 10)).title(), title);
        EXPECT_EQ(manager()->dicStars(), stars);
        EXPECT_EQ(manager()->dicChecks(), checks);
    }
}

TEST_F(Check2ActionTest, WhichEventsAreRewritten)
{
    const CalendarEvent day = addEvent("day", at(2024, 3, 20, 9), at(2024, 3, 21, 9));
    const CalendarEvent longer = addEvent("longer", at(2024, 3, 20, 9), at(2024, 3, 21, 9, 0, 1));
    const CalendarEvent twoDays = addEvent("two days", at(2024, 3, 20), at(2024, 3, 21, 23, 59, 59), true);
    EXPECT_TRUE(Check2Action::needCheck2ActionWithEvent(day));
    EXPECT_FALSE(Check2Action::needCheck2ActionWithEvent(longer));
    EXPECT_FALSE(Check2Action::needCheck2ActionWithEvent(twoDays));
    settings()->setInteger(0, "USERDEF_C2A_ON");
    EXPECT_FALSE(Check2Action::needCheck2ActionWithEvent(day));
}

TEST_F(Check2ActionTest, StarredUntickedEventsOfTheLastDaysComeToToday)
{
    const struct
    {
        const char *what;
        QDateTime start;
        bool star;
        bool tickOnItsDay;
        bool commitFails;
        bool moves;
    } cases[] = {
        {"yesterday", at(2024, 3, 19, 8, 15), true, false, false, true},
        {"eight days ago", at(2024, 3, 12, 8, 15), true, false, false, true},
        {"nine days ago", at(2024, 3, 11, 8, 15), true, false, false, false},
        {"ticked on its day", at(2024, 3, 18, 8, 15), true, true, false, false},
        {"not starred", at(2024, 3, 18, 8, 15), false, false, false, false},
        {"today", at(2024, 3, 20, 8, 15), true, false, false, false},
        {"yesterday, the commit fails", at(2024, 3, 19, 9, 15), true, false, true, false},
    };
    int expectedToasts = 0;
    for (const auto &c : cases) {
        CalendarEvent event = addEvent(QString::fromLatin1(c.what), c.start, c.start.addSecs(1800));
        if (c.star)
            manager()->setStarWithEvent(event);
        if (c.tickOnItsDay)
            manager()->setCheckWithEvent(event, c.start);
        if (c.commitFails)
            store().failNextCommit(StoreError::make(StoreError::IoFailure, "disk full"));
        EXPECT_TRUE(StarForwardCheck::checkStarAndForwardEvent(event, c.start.toString("yyyyMMdd")));
        const QDateTime expected = c.moves ? at(2024, 3, 20, 8, 15) : c.start;
        EXPECT_EQ(event.startDate(), expected) << c.what;
        EXPECT_EQ(findEvent(event.title(), expected).title(), event.title()) << c.what;
        // The star is where the event is, moved or not.
        EXPECT_EQ(manager()->getStarWithEvent(event), c.star) << c.what;
        EXPECT_EQ(manager()->dicStars().size(), c.star ? 1 : 0) << c.what;
        manager()->removeStarWithEvent(event);
        if (c.moves)
            ++expectedToasts;
        EXPECT_EQ(recordedToasts().size(), expectedToasts) << c.what;
    }
    EXPECT_EQ(recordedToasts().value(0), L("STARS_MOVED"));
}
