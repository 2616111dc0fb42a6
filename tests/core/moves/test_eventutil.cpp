#include "core/foundation/randomsource.h"
#include "core/moves/eventutil.h"
#include "tests/core/moves/movefixture.h"

namespace {

struct Marks
{
    bool starred = false;
    bool ticked = false;
    bool operator==(const Marks &other) const = default;
};

void PrintTo(const Marks &m, std::ostream *out)
{
    *out << (m.starred ? "starred" : "unstarred") << (m.ticked ? ", ticked" : ", unticked");
}

class EventUtilTest : public MoveTest
{
protected:
    // Star and tick of the occurrence as it stands (keys of its own start).
    Marks marksOf(const CalendarEvent &event)
    {
        return {manager()->getStarWithEvent(event), manager()->getCheckWithEvent(event, event.startDate())};
    }
    void mark(const CalendarEvent &event, bool star, bool tick)
    {
        if (star)
            manager()->setStarWithEvent(event);
        if (tick)
            manager()->setCheckWithEvent(event, event.startDate());
    }
    int markCount() { return int(manager()->dicStars().size() + manager()->dicChecks().size()); }

    EventUtil util;
};

std::string describe(const Marks &m)
{
    return std::string(m.starred ? "starred" : "unstarred") + (m.ticked ? ", ticked" : ", unticked");
}

} // namespace

TEST_F(EventUtilTest, StarAndTickFollowEachKindOfMove)
{
    using Move = std::function<bool(EventUtil &, CalendarEvent &)>;
    const struct
    {
        const char *what;
        Move move;
        bool tickFollowsUnstarred;
    } moves[] = {
        {"to a date", [](EventUtil &u, CalendarEvent &e) { return u.moveEvent(e, at(2024, 3, 25, 9)); }, true},
        {"to today", [](EventUtil &u, CalendarEvent &e) { return u.moveTodayEvent(e); }, true},
        {"next month", [](EventUtil &u, CalendarEvent &e) { return u.moveNextMonth(e); }, true},
        {"1st of next month", [](EventUtil &u, CalendarEvent &e) { return u.move1stNextMonth(e); }, true},
        {"around next month", [](EventUtil &u, CalendarEvent &e) { return u.moveAroundNextMonth(e); }, true},
        {"band", [](EventUtil &u, CalendarEvent &e) { return u.moveMornitnWithEvent(e, 1); }, true},
        {"hours", [](EventUtil &u, CalendarEvent &e) { return u.moveHourEvent(e, 2); }, true},
        {"minutes", [](EventUtil &u, CalendarEvent &e) { return u.moveMinuteEvent(e, 90); }, true},
        {"set time", [](EventUtil &u, CalendarEvent &e) { return u.moveHourEvent(e, 7, 15); }, true},
        {"days", [](EventUtil &u, CalendarEvent &e) { return u.moveDayEvent(e, 1); }, false},
        {"next day", [](EventUtil &u, CalendarEvent &e) { return u.moveNextDayEvent(e); }, false},
        {"around 7 days", [](EventUtil &u, CalendarEvent &e) { return u.moveAround7Days(e); }, false},
        {"weekday", [](EventUtil &u, CalendarEvent &e) { return u.moveWeekDayEvent(e, 6); }, false},
        {"around next week", [](EventUtil &u, CalendarEvent &e) { return u.moveAroundNextWeek(e); }, false},
    };
    int n = 0;
    for (const auto &m : moves) {
        for (const Marks before : {Marks{true, true}, Marks{true, false}, Marks{false, true}, Marks{false, false}}) {
            const QDateTime start = at(2024, 3, 18, 8, n++ % 60);
            CalendarEvent event = addEvent(QStringLiteral("move %1").arg(n), start, start.addSecs(1800));
            const CalendarEvent old = event;
            mark(event, before.starred, before.ticked);
            ASSERT_TRUE(m.move(util, event)) << m.what;
            ASSERT_NE(event.startDate(), start) << m.what;
            const Marks expected{before.starred, before.ticked && (before.starred || m.tickFollowsUnstarred)};
            EXPECT_EQ(marksOf(event), expected) << m.what << " of a " << describe(before) << " event";
            // Nothing stays on the old start.
            EXPECT_EQ(marksOf(old), Marks{}) << m.what << " of a " << describe(before) << " event";
        }
    }
    EXPECT_FALSE(manager()->isChanged()); // saved after each move that carried a mark
}

TEST_F(EventUtilTest, MovesSaveOnlyThisOccurrence)
{
    setup->addEvent("home", "walk", at(2024, 3, 18, 7), at(2024, 3, 18, 8), false,
                    {RecurrenceRule(RecurrenceRule::Daily, 1, RecurrenceEnd::recurrenceEndWithOccurrenceCount(5))});
    CalendarEvent tuesday = findEvent("walk", at(2024, 3, 19, 7));
    mark(tuesday, true, false);
    ASSERT_TRUE(util.moveDayEvent(tuesday, 3)); // to Saturday 23rd
    ASSERT_TRUE(manager()->commitEvent());
    const auto startsOf = [&](const QDateTime &from, const QDateTime &to) {
        QList<QDateTime> starts;
        for (const CalendarEvent &e : store().eventsMatchingPredicate(
                 store().predicateForEventsWithStartDate(from, to, std::nullopt)))
            starts << e.startDate();
        std::sort(starts.begin(), starts.end());
        return starts;
    };
    EXPECT_EQ(startsOf(at(2024, 3, 18), at(2024, 3, 24)),
              (QList<QDateTime>{at(2024, 3, 18, 7), at(2024, 3, 20, 7), at(2024, 3, 21, 7), at(2024, 3, 22, 7),
                                at(2024, 3, 23, 7)}));
    EXPECT_TRUE(manager()->getStarWithEvent(findEvent("walk", at(2024, 3, 23, 7))));
}

TEST_F(EventUtilTest, AFailedSaveOrCommitLeavesEventStarAndTickAsTheyWere)
{
    using Move = std::function<bool(EventUtil &, CalendarEvent &)>;
    const struct
    {
        const char *what;
        bool saveFails; // else the commit fails
        Move move;
    } cases[] = {
        {"refused save of an hour move", true, [](EventUtil &u, CalendarEvent &e) { return u.moveHourEvent(e, 1); }},
        {"failed commit of an hour move", false, [](EventUtil &u, CalendarEvent &e) { return u.moveHourEvent(e, 1); }},
        {"failed commit of a day move", false, [](EventUtil &u, CalendarEvent &e) { return u.moveDayEvent(e, 2); }},
        {"failed commit of a move to a date", false,
         [](EventUtil &u, CalendarEvent &e) { return u.moveEvent(e, at(2024, 3, 25, 9)); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime start = at(2024, 3, 19, 9, ++n);
        const QString title = QStringLiteral("dentist %1").arg(n);
        CalendarEvent event = addEvent(title, start, start.addSecs(3600));
        mark(event, true, true);
        // An older star count kept under the day's old-form key.
        manager()->setStarWithEventkey(
            manager()->getEventKeyWithStrDate(start.toString("yyyyMMdd"), event.eventIdentifier()), "2");
        ASSERT_EQ(manager()->saveCheck(), EventManager::Outcome::Done);
        const CalendarEvent before = event;
        const auto stars = manager()->dicStars();
        const auto checks = manager()->dicChecks();
        if (c.saveFails)
            store().failNextSave(StoreError::make(StoreError::IoFailure, "disk full"));
        else
            store().failNextCommit(StoreError::make(StoreError::IoFailure, "disk full"));

        EventUtil mover;
        EXPECT_FALSE(c.move(mover, event) && mover.commitMove(event));
        EXPECT_EQ(event.startDate(), before.startDate());
        EXPECT_EQ(event.endDate(), before.endDate());
        EXPECT_EQ(event.notes(), before.notes());
        EXPECT_EQ(findEvent(title, start).title(), title); // still there in the store
        EXPECT_EQ(manager()->dicStars(), stars);
        EXPECT_EQ(manager()->dicChecks(), checks);
        // Also as saved: a new launch reads the marks where they were.
        EXPECT_EQ(relaunch()->dicStars(), stars);
        EXPECT_EQ(manager()->dicChecks(), checks);
        EXPECT_EQ(shell->banners().size(), n);
    }
}

TEST_F(EventUtilTest, ACommittedMoveKeepsItsMarksOnTheNewStart)
{
    CalendarEvent event = addEvent("call", at(2024, 3, 19, 9), at(2024, 3, 19, 10));
    mark(event, true, true);
    EventUtil mover;
    ASSERT_TRUE(mover.moveHourEvent(event, 1));
    ASSERT_TRUE(mover.commitMove(event));
    EXPECT_EQ(marksOf(event), (Marks{true, true}));
    EXPECT_EQ(markCount(), 2);
}

TEST_F(EventUtilTest, AllDayEventsAndTheirConversion)
{
    CalendarEvent holiday = addEvent("holiday", at(2024, 3, 15), at(2024, 3, 16, 23, 59, 59), true);
    ASSERT_TRUE(util.moveWeekDayEvent(holiday, 2)); // the coming Monday
    EXPECT_TRUE(holiday.isAllDay());
    EXPECT_EQ(holiday.startDate(), at(2024, 3, 25));
    EXPECT_EQ(holiday.endDate(), at(2024, 3, 26, 23, 59, 59));

    CalendarEvent chores = addEvent("chores", at(2024, 3, 21), at(2024, 3, 21, 23, 59, 59), true);
    clock->set(at(2024, 3, 20, 14, 20));
    ASSERT_TRUE(util.moveHourEvent(chores, 1));
    EXPECT_FALSE(chores.isAllDay());
    EXPECT_EQ(chores.startDate(), at(2024, 3, 20, 15, 20));
    EXPECT_EQ(chores.endDate(), at(2024, 3, 20, 16, 20));

    settings()->setInteger(7, "SETTINGS_DEFAULT_LENGTH"); // all-day: a minute once timed
    CalendarEvent other = addEvent("other", at(2024, 3, 22), at(2024, 3, 22, 23, 59, 59), true);
    EXPECT_EQ(util.alldayOff_event(other).endDate(), at(2024, 3, 22, 0, 1));
}

TEST_F(EventUtilTest, BandMovesMarkTheListOfTheirDay)
{
    settings()->setInteger(16, "USERDEF_ZURASI_TIMEZONE1"); // 08:00
    settings()->setInteger(40, "USERDEF_ZURASI_TIMEZONE3"); // 20:00
    CalendarEvent event = addEvent("call", at(2024, 3, 19, 9), at(2024, 3, 19, 9, 30));
    ASSERT_TRUE(util.moveMornitnWithEvent(event, 1));
    EXPECT_EQ(event.startDate(), at(2024, 3, 21, 8));
    ASSERT_TRUE(util.moveMornitnWithEvent(event, 3));
    EXPECT_EQ(event.startDate(), at(2024, 3, 20, 20));
    ASSERT_TRUE(util.moveMornitnWithEvent(event, 4)); // never set: 00:00, always tomorrow
    EXPECT_EQ(event.startDate(), at(2024, 3, 21, 0));
    EXPECT_EQ(shell->reloadFlags(), (std::vector<int>{1, 0, 1}));
}

TEST_F(EventUtilTest, MinuteMovesFollowTheTimeMode)
{
    CalendarEvent event = addEvent("tomorrow", at(2024, 3, 21, 10), at(2024, 3, 21, 11));
    ASSERT_TRUE(util.moveMinuteEvent(event, 60));
    EXPECT_EQ(event.startDate(), at(2024, 3, 20, 11));
    settings()->setInteger(1, "USERDEF_ZURASI_TIME_MODE");
    ASSERT_TRUE(util.moveMinuteEvent(event, 60));
    EXPECT_EQ(event.startDate(), at(2024, 3, 20, 12));
    ASSERT_TRUE(util.moveMinuteEvent(event, 0));
    EXPECT_EQ(event.startDate(), at(2024, 3, 20, 10));
}

TEST_F(EventUtilTest, DayCodesAndTheirRandomRanges)
{
    RandomSource::seed(3);
    CalendarEvent event = addEvent("errand", at(2024, 3, 25, 16), at(2024, 3, 25, 17));
    const struct
    {
        int code;
        QDate first, last;
    } cases[] = {
        {0, QDate(2024, 3, 20), QDate(2024, 3, 20)},  {1, QDate(2024, 3, 21), QDate(2024, 3, 21)},
        {7, QDate(2024, 3, 27), QDate(2024, 3, 27)},  {3, QDate(2024, 3, 23), QDate(2024, 3, 23)},
        {15, QDate(2024, 3, 21), QDate(2024, 3, 27)}, {16, QDate(2024, 3, 25), QDate(2024, 3, 31)},
        {18, QDate(2024, 4, 1), QDate(2024, 4, 1)},   {19, QDate(2024, 4, 1), QDate(2024, 4, 28)},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(util.moveDayCodeEvent(event, c.code));
        EXPECT_GE(event.startDate().date(), c.first) << c.code;
        EXPECT_LE(event.startDate().date(), c.last) << c.code;
        EXPECT_EQ(event.startDate().time(), QTime(16, 0)) << c.code;
        EXPECT_EQ(event.startDate().secsTo(event.endDate()), 3600) << c.code;
    }
    const QDate before = event.startDate().date();
    ASSERT_TRUE(util.moveDayCodeEvent(event, 17));
    EXPECT_EQ(event.startDate().date(), before.addMonths(1));
}

TEST_F(EventUtilTest, CopiesCarryTheFieldsButNoMarks)
{
    CalendarEvent event = addEvent("pay rent", at(2024, 3, 19, 9), at(2024, 3, 19, 10));
    event.setLocation("bank");
    event.setNotes("transfer");
    event.setUrl(QUrl("https://example.org/rent"));
    event.addAlarm(EventAlarm::alarmWithRelativeOffset(-600));
    mark(event, true, true);
    CalendarEvent copy = util.eventWithcopyEvent(event);
    EXPECT_TRUE(copy.eventIdentifier().isEmpty());
    EXPECT_EQ(copy.title(), "pay rent");
    EXPECT_EQ(copy.location(), "bank");
    EXPECT_EQ(copy.notes(), "transfer");
    EXPECT_EQ(copy.url(), event.url());
    EXPECT_EQ(copy.alarms(), event.alarms());
    EXPECT_EQ(copy.calendar(), event.calendar());
    EXPECT_EQ(copy.startDate(), event.startDate());
    ASSERT_TRUE(util.moveDayEvent(copy, 1));
    ASSERT_TRUE(manager()->commitEvent());
    EXPECT_FALSE(copy.eventIdentifier().isEmpty());
    EXPECT_EQ(marksOf(copy), Marks{});
    EXPECT_EQ(marksOf(event), (Marks{true, true}));
    EXPECT_EQ(findEvent("pay rent", at(2024, 3, 19, 9)).eventIdentifier(), event.eventIdentifier());
}

TEST_F(EventUtilTest, MovesWriteThePostponeMemoWhenItIsOn)
{
    settings()->userDefault()->setValue("USERDEF_SETTINGS_ENKI_MEMO", 1);
    CalendarEvent event = addEvent("dentist", at(2024, 3, 19, 9), at(2024, 3, 19, 10));
    ASSERT_TRUE(util.moveDayEvent(event, 1));
    EXPECT_EQ(event.notes(), "[Change date] from 3/19\n09:00");
    ASSERT_TRUE(manager()->commitEvent());
    EXPECT_EQ(findEvent("dentist", at(2024, 3, 21, 9)).notes(), event.notes());
}

TEST_F(EventUtilTest, QueriesGoThroughTheSelectedCalendars)
{
    addEvent("at home", at(2024, 3, 20, 9), at(2024, 3, 20, 10));
    setup->addEvent("work", "Meeting", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    setup->addEvent("work", "all day", at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), true);
    EXPECT_EQ(util.getEventsTodayOffset(0).size(), 3);
    EXPECT_EQ(util.getEventsSearchword("Meet").size(), 1);
    EXPECT_TRUE(util.getEventsSearchword("meet").isEmpty());
    settings()->userDefault()->setValue("choiceCalendarName", QStringList{"work"});
    manager()->resetSelectedCalList();
    EXPECT_EQ(util.getEventsTodayOffset(0).size(), 2);
    settings()->userDefault()->setValue("choiceCalendarName", QStringList{});
    manager()->resetSelectedCalList();
    EXPECT_TRUE(util.getEventsTodayOffset(0).isEmpty()) << "a choice of nothing";
    EXPECT_TRUE(util.getEventsSearchword("Meet").isEmpty());
}

TEST_F(EventUtilTest, SmallTestsOnOneEvent)
{
    const CalendarEvent morning = addEvent("morning", at(2024, 3, 20, 9), at(2024, 3, 20, 9, 30));
    const CalendarEvent allDay = addEvent("day", at(2024, 3, 21), at(2024, 3, 21, 23, 59, 59), true);
    EXPECT_TRUE(util.isPast(morning));
    EXPECT_FALSE(util.isPastDate(at(2024, 3, 20, 10)));
    EXPECT_TRUE(util.isToday(morning));
    EXPECT_FALSE(util.isToday(allDay));
    EXPECT_EQ(util.getShortDate(allDay), "AllDay");
    setLanguage("ja");
    EXPECT_EQ(util.getShortDate(allDay), "終日");
    EXPECT_FALSE(util.getShortDate(morning).isEmpty());
}
