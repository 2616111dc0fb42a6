// What a tick, an untick, a star and the cancel mark do to an occurrence in
// the store and the tables, and what they say changed.

#include "core/moves/tickandstaractions.h"
#include "tests/core/moves/movefixture.h"

namespace {

enum class Verb { Tick, Untick, Star, CancelMark };

class TickAndStarActionsTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        settings()->setInteger(12, "USERDEF_ZURASI_TIMEZONE1"); // the morning ends at 6:00
        settings()->setInteger(1, "USERDEF_C2A_TITLE");
        settings()->setInteger(2, "USERDEF_CxA_TITLE");
    }

    int waits = 0;
    TickAndStarActions actions{[this] { ++waits; }};
};

} // namespace

TEST_F(TickAndStarActionsTest, EachVerbSaysWhatChanged)
{
    const QDateTime today = at(2024, 3, 20);
    const QString done = L("SETTINGS_C2A_TITLE1") + " ";
    const QString cancelled = L("SETTINGS_CxA_TITLE3") + " ";
    const struct
    {
        const char *what;
        Verb verb;
        QDateTime now;
        QDateTime listDay; // the day the list shows
        QDateTime start;   // an hour long
        bool starred, ticked;
        qint64 c2a, c2aTime;
        // What changed.
        bool on; // ticked or starred now
        QString mark;
        QDateTime newStart;
        QDateTime day; // where the tick went or left; not for a star
        bool question;
        bool waited;
    } cases[] = {
        {"tick", Verb::Tick, at(2024, 3, 20, 10), today, at(2024, 3, 20, 14), false, false, 0, 0,
         true, "", at(2024, 3, 20, 14), today, false, false},
        {"untick", Verb::Untick, at(2024, 3, 20, 10), today, at(2024, 3, 20, 14), false, true, 1, 1,
         false, "", at(2024, 3, 20, 14), today, false, false},
        {"rewrite moves the start to the tick, and the tick with it", Verb::Tick, at(2024, 3, 20, 10),
         at(2024, 3, 21), at(2024, 3, 21, 14), false, false, 1, 1, true, done, at(2024, 3, 20, 10), at(2024, 3, 20, 10),
         false, true},
        {"starred event of today ticked in the morning", Verb::Tick, at(2024, 3, 20, 5, 30), today, at(2024, 3, 20, 7),
         true, false, 1, 0, true, done, at(2024, 3, 20, 7), today, true, true},
        {"starred, after the morning", Verb::Tick, at(2024, 3, 20, 6), today, at(2024, 3, 20, 7), true, false, 1, 0,
         true, done, at(2024, 3, 20, 7), today, false, true},
        {"in the morning, not starred", Verb::Tick, at(2024, 3, 20, 5, 30), today, at(2024, 3, 20, 7), false, false,
         1, 0, true, done, at(2024, 3, 20, 7), today, false, true},
        {"in the morning, starred, check-to-action off", Verb::Tick, at(2024, 3, 20, 5, 30), today, at(2024, 3, 20, 7),
         true, false, 0, 0, true, "", at(2024, 3, 20, 7), today, false, false},
        {"tomorrow's starred event in the morning", Verb::Tick, at(2024, 3, 20, 5, 30), at(2024, 3, 21),
         at(2024, 3, 21, 7), true, false, 1, 0, true, done, at(2024, 3, 21, 7), at(2024, 3, 21), false, true},
        {"star", Verb::Star, at(2024, 3, 20, 10), today, at(2024, 3, 20, 14), false, false, 1, 1,
         true, "", at(2024, 3, 20, 14), {}, false, false},
        {"unstar", Verb::Star, at(2024, 3, 20, 10), today, at(2024, 3, 20, 14), true, false, 1, 1,
         false, "", at(2024, 3, 20, 14), {}, false, false},
        {"star of two days ago carries it to today", Verb::Star, at(2024, 3, 20, 10), today, at(2024, 3, 18, 8, 15),
         false, false, 1, 1, true, "", at(2024, 3, 20, 8, 15), {}, false, false},
        {"cancel mark", Verb::CancelMark, at(2024, 3, 20, 10), today, at(2024, 3, 20, 14), false, false, 1, 1,
         true, cancelled, at(2024, 3, 20, 14), today, false, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clock->set(c.now);
        waits = 0;
        settings()->setInteger(c.c2a, "USERDEF_C2A_ON");
        settings()->setInteger(c.c2aTime, "USERDEF_C2A_TIME");
        const QString title = QStringLiteral("event %1").arg(++n);
        const CalendarEvent event = addEvent(title, c.start, c.start.addSecs(3600));
        if (c.starred)
            manager()->setStarWithEvent(event);
        if (c.ticked)
            manager()->setCheckWithEvent(event, c.listDay);

        if (c.verb == Verb::Star) {
            const auto star = actions.toggleStar(event, QStringLiteral("20240320"));
            ASSERT_TRUE(star);
            EXPECT_EQ(star->starred, c.on);
            EXPECT_EQ(star->event.startDate(), c.newStart);
            EXPECT_EQ(manager()->getStarWithEvent(star->event), c.on);
        } else {
            const auto tick = c.verb == Verb::Tick     ? actions.tick(event, c.listDay)
                              : c.verb == Verb::Untick ? actions.untick(event, c.listDay)
                                                       : actions.cancelMark(event, c.listDay);
            ASSERT_TRUE(tick);
            EXPECT_EQ(tick->ticked, c.on);
            EXPECT_EQ(tick->event.title(), c.mark + title);
            EXPECT_EQ(tick->event.startDate(), c.newStart);
            EXPECT_EQ(tick->day, c.day);
            EXPECT_EQ(tick->morningQuestion, c.question);
            EXPECT_EQ(actions.isTicked(tick->event, c.day), c.on);
            if (c.day.date() != c.listDay.date()) {
                EXPECT_FALSE(actions.isTicked(tick->event, c.listDay)) << "not on the list's day";
            }
        }
        EXPECT_EQ(findEvent(c.mark + title, c.newStart).title(), c.mark + title) << "as the store holds it";
        EXPECT_EQ(waits, c.waited ? 1 : 0) << "the wait before the store work";
        EXPECT_FALSE(manager()->isChanged()) << "the tables are saved";
    }
}

TEST_F(TickAndStarActionsTest, NothingForANullEventOrOneThatCannotTakeTheCancelMark)
{
    setup->addCalendar(QStringLiteral("shared"), QStringLiteral("Shared"));
    settings()->userDefault()->setValue("choiceCalendarName", QStringList{"home", "work", "shared"});
    setup->addEvent(QStringLiteral("shared"), QStringLiteral("visit"), at(2024, 3, 20, 14), at(2024, 3, 20, 15));
    disk->setCalendarWritable(QStringLiteral("shared"), false);
    const CalendarEvent readOnly = findEvent(QStringLiteral("visit"), at(2024, 3, 20, 14));
    ASSERT_FALSE(readOnly.isNull());

    EXPECT_FALSE(TickAndStarActions::takesCancelMark(readOnly));
    EXPECT_FALSE(actions.cancelMark(readOnly, at(2024, 3, 20)));
    EXPECT_FALSE(actions.isTicked(readOnly, at(2024, 3, 20)));
    EXPECT_EQ(findEvent(QStringLiteral("visit"), at(2024, 3, 20, 14)).title(), QStringLiteral("visit"));

    EXPECT_FALSE(actions.tick(CalendarEvent(), at(2024, 3, 20)));
    EXPECT_FALSE(actions.untick(CalendarEvent(), at(2024, 3, 20)));
    EXPECT_FALSE(actions.toggleStar(CalendarEvent(), QStringLiteral("20240320")));
    EXPECT_FALSE(actions.cancelMark(CalendarEvent(), at(2024, 3, 20)));
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(manager()->dicChecks().isEmpty());
    EXPECT_TRUE(manager()->dicStars().isEmpty());
}
