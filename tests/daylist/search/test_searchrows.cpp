// The rows of the search screen's results, driven with the mouse: a tick is
// stored for the day of the event's own start and recounts that day's mark,
// the star, the postpone menu and the delete; none of it takes a load lock,
// runs the start-up check or sets a badge.

#include "tests/daylist/search/searchtestsupport.h"

#include "toolkit/animation/viewlayer.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QDateTime day(int d, int h, int mi = 0)
{
    return at(2024, 3, d, h, mi);
}

class SearchRows : public SearchTest
{
protected:
    // The results for the word, with the keyboard gone.
    PlovikViewController *searchFor(const QString &word)
    {
        screen = openSearch();
        search(screen, word);
        step(400);
        EXPECT_TRUE(screen->btnKeyoff()->isHidden()) << "nothing lies over the rows";
        return screen->resuliList();
    }

    static IndexPath rowOf(PlovikViewController *results, const QString &title)
    {
        return IndexPath{0, int(rowTitles(results, 0).indexOf(title))};
    }

    // The rule for a result list, whatever its rows did.
    void expectNoDayMachinery()
    {
        for (const char *call : {"setLockR", "removeLockR", "startupCheckProc", "tabBadge", "appBadge", "load:",
                                 "refreshOrder:", "completeRefreshOrder", "showWaitView"})
            EXPECT_TRUE(host.matching(QString::fromLatin1(call)).isEmpty()) << call;
        EXPECT_TRUE(host.tabBadges.isEmpty());
        EXPECT_TRUE(host.applicationBadges.isEmpty());
    }

    SearchViewController *screen = nullptr;
};

// The result list's own day offset is 0 and its day is never loaded: only
// the event's start says which day a tick belongs to.
TEST_F(SearchRows, ATickIsStoredForTheEventsOwnDayAndCountsThatDaysMark)
{
    struct Case
    {
        const char *title;
        CalendarEvent event;
        int dayOffset;
    };
    Case cases[] = {
        {"Dentist next week", addTimed(QStringLiteral("Dentist next week"), day(27, 9)), 7},
        {"Dentist all day", addAllDay(QStringLiteral("Dentist all day"), QDate(2024, 3, 28)), 8},
        {"Dentist last Monday", addTimed(QStringLiteral("Dentist last Monday"), day(18, 15)), -2},
        // From yesterday evening into tomorrow: today's list shows it too.
        {"Dentist overnight", addTimed(QStringLiteral("Dentist overnight"), day(19, 20), 38 * 60), -1},
        {"Dentist today", addTimed(QStringLiteral("Dentist today"), day(20, 12)), 0},
    };
    setInt("USERDEF_OVER_DAY_USE", 2); // day lists show an event on every day it covers
    PlovikViewController *results = searchFor(QStringLiteral("Dentist"));
    const QStringList shown = rowTitles(results, 0);
    ASSERT_EQ(shown.size(), int(std::size(cases)));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const qsizetype marks = host.matching(QStringLiteral("refreshMiniCalDot")).size();
        sounds->played.clear();
        swipeAndAct(results, rowOf(results, title), 0.5);
        EXPECT_TRUE(manager()->getCheckWithEvent(c.event, c.event.startDate()));
        EXPECT_FALSE(manager()->isChanged()) << "saved";
        EXPECT_EQ(host.matching(QStringLiteral("refreshMiniCalDot")).mid(marks),
                  QStringList{QStringLiteral("refreshMiniCalDot:%1").arg(c.dayOffset)});
        EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_CHECK)});
        EXPECT_EQ(rowTitles(results, 0), shown) << "a result list keeps its ticked rows";
        EXPECT_TRUE(rowAt(results, rowOf(results, title))->flgChecked());
        step(400);
    }
    EXPECT_FALSE(manager()->getCheckWithEvent(cases[3].event, day(20, 10))) << "ticked for its own day, not today";

    // The day lists agree: the ticked events are gone from their own days.
    for (int offset : {7, -1}) {
        PlovikViewController *list = openDay(offset);
        EXPECT_TRUE(list->content().arEventLists().size() == 1 && list->content().unCompTaskCnt() == 0) << offset;
    }
    // Today's list still shows the overnight event open: it was ticked for yesterday.
    PlovikViewController *today = openDay(0);
    EXPECT_EQ(rowTitles(today, 1), QStringList{"Dentist overnight"});
    // Back to the search screen alone, without what the day lists asked for.
    windows.resize(1);
    host.tabs.clear();
    host.calls.clear();
    host.tabBadges.clear();
    host.applicationBadges.clear();

    // A second swipe unticks, on the same day.
    const IndexPath next = rowOf(results, QStringLiteral("Dentist next week"));
    sounds->played.clear();
    swipeAndAct(results, next, 0.5);
    EXPECT_FALSE(manager()->getCheckWithEvent(cases[0].event, cases[0].event.startDate()));
    EXPECT_EQ(host.matching(QStringLiteral("refreshMiniCalDot")), QStringList{"refreshMiniCalDot:7"});
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_CHECK_OFF)});
    EXPECT_FALSE(rowAt(results, next)->flgChecked());
    expectNoDayMachinery();
}

// A star belongs to the event's start; a starred open event of the last days
// moves to today.
TEST_F(SearchRows, TheStarTogglesAndCarriesAStarredEventOfThePastDaysToToday)
{
    const CalendarEvent next = addTimed(QStringLiteral("Dentist next week"), day(27, 9));
    addTimed(QStringLiteral("Dentist left open"), day(17, 9));
    PlovikViewController *results = searchFor(QStringLiteral("Dentist"));
    const QStringList shown = rowTitles(results, 0);
    const StyleManager &sm = StyleManager::sharedManager();

    SkinButton *star = rowAt(results, rowOf(results, QStringLiteral("Dentist next week")))->btnStar();
    mouse.tap(star, star->rect().center());
    EXPECT_TRUE(manager()->getStarWithEvent(next));
    EXPECT_FALSE(manager()->isChanged()) << "saved";
    EXPECT_EQ(star->image().name, sm.starBtnOnImage().name);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_STAR)});
    EXPECT_TRUE(host.matching(QStringLiteral("refreshMiniCalDot")).isEmpty()) << "a star counts no mark";
    EXPECT_TRUE(recordedToasts().isEmpty()) << "a coming event stays";
    step(500);
    mouse.tap(star, star->rect().center());
    EXPECT_FALSE(manager()->getStarWithEvent(next));
    EXPECT_EQ(star->image().name, sm.starBtnOffImage().name);
    EXPECT_EQ(rowTitles(results, 0), shown) << "a star reloads nothing";
    step(500);

    star = rowAt(results, rowOf(results, QStringLiteral("Dentist left open")))->btnStar();
    mouse.tap(star, star->rect().center());
    const CalendarEvent moved = stored(QStringLiteral("Dentist left open"), QDate(2024, 3, 20));
    ASSERT_FALSE(moved.isNull());
    EXPECT_EQ(moved.startDate(), day(20, 9));
    EXPECT_TRUE(manager()->getStarWithEvent(moved));
    EXPECT_EQ(recordedToasts(), QStringList{L(QStringLiteral("STARS_MOVED"))});
    // The result row shows the event where it now is, so its actions reach it.
    ASSERT_TRUE(testenv::pumpUntil([&] {
        const RootViewCell *row = rowAt(results, rowOf(results, QStringLiteral("Dentist left open")));
        return row && row->shownEvent().startDate() == day(20, 9);
    }));
    expectNoDayMachinery();
}

TEST_F(SearchRows, ALeftSwipeOpensThePostponeMenuOverTheResultsAndCancelClosesIt)
{
    addTimed(QStringLiteral("Dentist today"), day(20, 12));
    const CalendarEvent next = addTimed(QStringLiteral("Dentist next week"), day(27, 9));
    PlovikViewController *results = searchFor(QStringLiteral("Dentist"));
    RecordingEventMoveMenu *menu = host.menu();
    const IndexPath row = rowOf(results, QStringLiteral("Dentist next week"));

    swipe(results, row, -0.5, false);
    EXPECT_EQ(rowAt(results, row)->swipeBandColor(), SwipeStates::kPostponeColor);
    mouse.release(200);
    ASSERT_TRUE(stepUntil([] { return PostponeOpener::isOpening(); }));
    EXPECT_EQ(menu->parentWidget(), results);
    EXPECT_TRUE(DayListContent::isSameOccurrence(menu->target, next));
    EXPECT_TRUE(DayListContent::isSameOccurrence(manager()->selectedEvent(), next));
    EXPECT_FALSE(menu->copyMode);
    EXPECT_TRUE(host.isShownEventMoveView);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_OPENVIEW)});
    step(PostponeOpener::kRiseMs + PostponeOpener::kSettleMs + 20);
    EXPECT_FALSE(PostponeOpener::isOpening());
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->btnBack())->opacity(), EventMoveMenu::kBackdropAlpha);
    step(200);
    EXPECT_FALSE(InputBlocker::instance().isBlocking());

    // Cancelling the search takes the menu away with the results.
    QPushButton *cancel = screen->searchbar()->cancelButton();
    mouse.tap(cancel, cancel->rect().center());
    EXPECT_EQ(searchHost.calls, (QStringList{"allEventReload", "pop"}));
    EXPECT_EQ(menu->parentWidget(), nullptr);
    EXPECT_FALSE(host.isShownEventMoveView);
    expectNoDayMachinery();
}

TEST_F(SearchRows, ALongRightSwipeDimsTheResultsDeletesTheOccurrenceAndSearchesAgain)
{
    addTimed(QStringLiteral("Dentist today"), day(20, 12));
    const CalendarEvent next = addTimed(QStringLiteral("Dentist next week"), day(27, 9));
    remind(next);
    PlovikViewController *results = searchFor(QStringLiteral("Dentist"));
    const IndexPath row = rowOf(results, QStringLiteral("Dentist next week"));

    swipe(results, row, 0.8, false);
    EXPECT_EQ(rowAt(results, row)->swipeBandColor(), SwipeStates::kDeleteColor);
    mouse.release(200);
    step(340);
    EXPECT_TRUE(notifications->pendingNotificationRequests().isEmpty()) << "its reminder withdrawn";
    const ViewLayer *layer = ViewLayer::existing(results->myTableView());
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(layer->opacity(), RowDeletion::kSearchDimmedAlpha);
    EXPECT_EQ(rowTitles(results, 0).size(), 2) << "no row slides out";
    EXPECT_FALSE(stored(QStringLiteral("Dentist next week"), QDate(2024, 3, 27)).isNull()) << "not yet";

    step(320);
    EXPECT_DOUBLE_EQ(layer->opacity(), 1.0);
    EXPECT_TRUE(stored(QStringLiteral("Dentist next week"), QDate(2024, 3, 27)).isNull());
    EXPECT_EQ(sounds->played.last(), soundOf(SOUNDTYPE_DEL));
    ASSERT_TRUE(testenv::pumpUntil([&] { return rowTitles(results, 0) == QStringList{"Dentist today"}; }))
        << "the results are searched again";
    EXPECT_TRUE(shell->banners().isEmpty());
    expectNoDayMachinery();
}

} // namespace

