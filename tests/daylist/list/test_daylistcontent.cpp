#include "daylist/list/daylistbadges.h"
#include "daylist/list/daylistcontent.h"

#include "core/dayquery/loadedday.h"
#include "tests/support/fakeeventstore.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int h, int mi = 0)
{
    return QDateTime(QDate(2024, 3, 20), QTime(h, mi));
}

QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &event : events)
        out << event.title();
    return out;
}

// A day as the loader hands it over: two all-day events (one ticked) and
// three timed ones (one ticked).
class DayListContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
        allDayA = store.addEvent(QStringLiteral("home"), QStringLiteral("A all day"), at(0), at(23, 59), true);
        allDayB = store.addEvent(QStringLiteral("home"), QStringLiteral("B all day"), at(0), at(23, 59), true);
        nine = store.addEvent(QStringLiteral("home"), QStringLiteral("nine"), at(9), at(10));
        eleven = store.addEvent(QStringLiteral("home"), QStringLiteral("eleven"), at(11), at(12));
        fifteen = store.addEvent(QStringLiteral("home"), QStringLiteral("fifteen"), at(15), at(16));
        day.arAlldayEventLists = {allDayA, allDayB};
        day.arAlldayEventLists_NoCheck = {allDayB};
        day.arEventLists = {allDayA, allDayB, nine, eleven, fifteen};
        day.arNoAlldayEventLists = {nine, eleven, fifteen};
        day.arNoAlldayEventLists_NoCheck = {nine, fifteen};
        day.redEventCount = 1;
    }

    FakeEventStore store;
    CalendarEvent allDayA, allDayB, nine, eleven, fifteen;
    LoadedDay day;
};

TEST_F(DayListContentTest, TheFirstListsAlwaysAskForAFullReloadLaterOnlyChangedCounts)
{
    DayListContent content;
    EXPECT_TRUE(content.setLoadedDay(LoadedDay{})) << "never set counts as -1, so even empty lists are a change";
    EXPECT_TRUE(content.setLoadedDay(day));
    EXPECT_FALSE(content.setLoadedDay(day));

    LoadedDay renamed = day;
    renamed.arNoAlldayEventLists[0].setTitle(QStringLiteral("nine, renamed"));
    EXPECT_FALSE(content.setLoadedDay(renamed)) << "same shape: only the rows in view need to change";

    LoadedDay ticked = day;
    ticked.arNoAlldayEventLists_NoCheck.removeFirst();
    EXPECT_TRUE(content.setLoadedDay(ticked));
}

TEST_F(DayListContentTest, SectionsShowTheListsOfTheSectionRuleAndTheSwitch)
{
    struct Case
    {
        qint64 alldayUnder;
        bool showTicked;
        QStringList section0;
        QStringList section1;
    };
    const Case cases[] = {
        {0, false, {"B all day"}, {"nine", "fifteen"}},
        {0, true, {"A all day", "B all day"}, {"nine", "eleven", "fifteen"}},
        {1, false, {"nine", "fifteen"}, {"B all day"}},
        {1, true, {"nine", "eleven", "fifteen"}, {"A all day", "B all day"}},
        // Values the settings never offer keep the all-day events first.
        {2, false, {"B all day"}, {"nine", "fifteen"}},
        {-1, false, {"B all day"}, {"nine", "fifteen"}},
    };
    for (const Case &c : cases) {
        DayListContent content;
        content.setLoadedDay(day);
        content.setSections(DaySections::fromAlldayUnder(c.alldayUnder));
        content.setFlgComTaskDisp(c.showTicked);
        SCOPED_TRACE(testing::Message() << "ALLDAYUNDER " << c.alldayUnder << " ticked shown " << c.showTicked);
        EXPECT_EQ(titles(*content.targetSourceArrayInSection(0)), c.section0);
        EXPECT_EQ(titles(*content.targetSourceArrayInSection(1)), c.section1);
        EXPECT_EQ(content.numberOfRows(1), c.section1.size());
    }
}

TEST_F(DayListContentTest, LookupsOutsideTheListsGiveNothing)
{
    DayListContent content;
    EXPECT_EQ(content.targetSourceArrayInSection(0), nullptr) << "no lists yet";
    EXPECT_EQ(content.numberOfRows(0), 0);
    EXPECT_TRUE(content.eventWithIndexPath({0, 0}).isNull());

    content.setLoadedDay(day);
    EXPECT_EQ(content.eventWithIndexPath({1, 1}).title(), QStringLiteral("fifteen"));
    for (const IndexPath &path : {IndexPath{1, 2}, IndexPath{2, 0}, IndexPath{-1, 0}, IndexPath{0, -1}})
        EXPECT_TRUE(content.eventWithIndexPath(path).isNull()) << path.section << "-" << path.row;
    EXPECT_TRUE(content.eventAtIndex(5).isNull());
    EXPECT_EQ(content.indexInEventLists(fifteen), 4);
}

TEST_F(DayListContentTest, OccurrencesOfOneSeriesAreToldApartByTheirStart)
{
    store.addEvent(QStringLiteral("home"), QStringLiteral("daily"), at(8), at(8, 30), false,
                   {RecurrenceRule(RecurrenceRule::Daily, 1)});
    const QList<CalendarEvent> two = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(at(0), at(0).addDays(2), std::nullopt));
    QList<CalendarEvent> series;
    for (const CalendarEvent &event : two) {
        if (event.title() == QStringLiteral("daily"))
            series << event;
    }
    ASSERT_EQ(series.size(), 2);
    ASSERT_EQ(series[0].eventIdentifier(), series[1].eventIdentifier());
    DayListContent content;
    LoadedDay loaded;
    loaded.arEventLists = {series[1], series[0]};
    content.setLoadedDay(loaded);
    EXPECT_EQ(content.indexInEventLists(series[0]), 1);
    EXPECT_EQ(content.indexInEventLists(series[1]), 0);
    EXPECT_FALSE(DayListContent::isSameOccurrence(series[0], series[1]));
}

// The modal list and the tab list of one day get the same load; what one of
// them changes in its lists never shows in the other.
TEST_F(DayListContentTest, TwoListsOfOneDayDoNotShareTheirLists)
{
    DayListContent modal;
    DayListContent tab;
    modal.setLoadedDay(day);
    tab.setLoadedDay(day);

    EXPECT_EQ(modal.removeFromUncheckedLists(nine), (IndexPath{1, 0}));
    EXPECT_EQ(titles(modal.arNoAlldayEventLists_NoCheck()), QStringList{"fifteen"});
    EXPECT_EQ(titles(tab.arNoAlldayEventLists_NoCheck()), (QStringList{"nine", "fifteen"}));
    EXPECT_EQ(titles(day.arNoAlldayEventLists_NoCheck), (QStringList{"nine", "fifteen"}));

    EXPECT_EQ(tab.removeFromUncheckedLists(allDayB), (IndexPath{0, 0}));
    EXPECT_EQ(titles(modal.arAlldayEventLists_NoCheck()), QStringList{"B all day"});
    EXPECT_FALSE(tab.removeFromUncheckedLists(eleven).isValid()) << "a ticked event is in neither list";
}

// A delete takes the occurrence out of every list and tells the row it had
// in what the table shows.
TEST_F(DayListContentTest, ADeletedOccurrenceLeavesEveryList)
{
    DayListContent content;
    content.setSections(DaySections{0, 1});
    content.setLoadedDay(day);
    EXPECT_EQ(content.removeOccurrence(fifteen), (IndexPath{1, 1}));
    EXPECT_EQ(titles(content.arEventLists()), (QStringList{"A all day", "B all day", "nine", "eleven"}));
    EXPECT_EQ(titles(content.arNoAlldayEventLists()), (QStringList{"nine", "eleven"}));
    EXPECT_EQ(titles(content.arNoAlldayEventLists_NoCheck()), QStringList{"nine"});

    // A ticked event is in no row while ticked events are hidden.
    EXPECT_FALSE(content.removeOccurrence(eleven).isValid());
    EXPECT_EQ(titles(content.arNoAlldayEventLists()), QStringList{"nine"});
    content.setFlgComTaskDisp(true);
    EXPECT_EQ(content.removeOccurrence(allDayA), (IndexPath{0, 0}));
    EXPECT_FALSE(content.removeOccurrence(allDayA).isValid()) << "gone already";
    EXPECT_EQ(titles(content.arEventLists()), (QStringList{"B all day", "nine"}));
}

TEST_F(DayListContentTest, CountsNeverGoBelowZero)
{
    DayListContent content;
    content.setLoadedDay(day);
    content.recountUnCompTaskCnt();
    EXPECT_EQ(content.unCompTaskCnt(), 3);
    content.addToUnCompTaskCnt(-2);
    EXPECT_EQ(content.unCompTaskCnt(), 1);
    content.addToUnCompTaskCnt(-5);
    EXPECT_EQ(content.unCompTaskCnt(), 0);
    content.addToUnCompTaskCnt(1);
    EXPECT_EQ(content.unCompTaskCnt(), 1);

    content.setRedEventCount(-3);
    EXPECT_EQ(content.redEventCount(), 0);
}

TEST_F(DayListContentTest, TheNextEventIsTheFirstUntickedTimedStartAfterNow)
{
    DayListContent content;
    content.setLoadedDay(day);
    EXPECT_EQ(content.nextScheduleAfter(at(8)), at(9));
    EXPECT_EQ(content.nextScheduleAfter(at(9)), at(15)) << "strictly later; eleven is ticked";
    EXPECT_FALSE(content.nextScheduleAfter(at(15)).isValid());
}

TEST_F(DayListContentTest, SearchResultsAllShowInTheAllDaySection)
{
    DayListContent content;
    content.setSearchResults({nine, allDayA});
    for (bool showTicked : {false, true}) {
        content.setFlgComTaskDisp(showTicked);
        EXPECT_EQ(titles(*content.targetSourceArrayInSection(0)), (QStringList{"nine", "A all day"}));
        EXPECT_EQ(content.numberOfRows(1), 0);
    }
}

TEST(DayListBadges, TheTabBadgeCountsWhatTheBadgeModeSays)
{
    struct Case
    {
        qint64 mode;
        int unComp;
        int red;
        std::optional<QString> badge;
    };
    const Case cases[] = {
        {0, 3, 1, QStringLiteral("3")}, {1, 3, 1, QStringLiteral("1")}, {2, 3, 1, std::nullopt},
        {0, 0, 0, QString()},           {1, 3, 0, QString()},           {0, -2, -1, QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DayListBadges::tabBadge(c.mode, c.unComp, c.red), c.badge)
            << "mode " << c.mode << " counts " << c.unComp << "/" << c.red;
    }
}

TEST(DayListBadges, TheApplicationBadgeFollowsItsSetting)
{
    struct Case
    {
        qint64 appBadge;
        int unComp;
        int red;
        std::optional<int> number;
    };
    const Case cases[] = {
        {0, 3, 1, 0}, {1, 3, 1, 3}, {2, 3, 1, 1}, {2, 3, 0, 0}, {3, 3, 1, std::nullopt}, {1, -4, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DayListBadges::applicationBadge(c.appBadge, c.unComp, c.red), c.number)
            << "setting " << c.appBadge << " counts " << c.unComp << "/" << c.red;
    }
}

} // namespace
