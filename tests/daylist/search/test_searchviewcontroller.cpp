#include "tests/daylist/search/searchtestsupport.h"

#include "daylist/header/daytopbar.h"
#include "daylist/minical/listnavigationhost.h"
#include "daylist/minical/minicalnavigation.h"
#include "toolkit/animation/viewlayer.h"

#include <QPushButton>

namespace {

QDateTime day(int month, int d, int h = 0, int mi = 0)
{
    return at(2024, month, d, h, mi);
}

qreal opacityOf(QWidget *view)
{
    const ViewLayer *layer = ViewLayer::existing(view);
    return layer ? layer->opacity() : 1.0;
}

int resultListsIn(QWidget *screen)
{
    return int(screen->findChildren<PlovikViewController *>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

TEST_F(SearchTest, TheBarFadesInAndTakesTheKeyboardAndATapBesideItGivesTheKeyboardUp)
{
    SearchViewController *screen = openSearch();
    QLineEdit *field = screen->searchbar()->field();
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search"));
    EXPECT_NEAR(opacityOf(screen->searchbar()), 0.0, 0.05);
    EXPECT_NEAR(opacityOf(screen->searchbarBase()), 0.0, 0.05);
    step(400);
    EXPECT_FALSE(field->hasFocus()) << "the keyboard comes 0.5 s after opening";
    EXPECT_TRUE(screen->btnKeyoff()->isHidden());
    step(200);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(screen->btnKeyoff()->isHidden()) << "the keyboard is up";
    step(500);
    EXPECT_NEAR(opacityOf(screen->searchbar()), 1.0, 0.01);
    EXPECT_NEAR(opacityOf(screen->btnKeyoff()), 1.0, 0.01);

    // A tap over the screen gives the keyboard up; the button fades away.
    mouse.tap(screen, QPoint(180, 400));
    EXPECT_FALSE(field->hasFocus());
    step(150);
    EXPECT_FALSE(screen->btnKeyoff()->isHidden()) << "still fading";
    step(200);
    EXPECT_TRUE(screen->btnKeyoff()->isHidden());
    EXPECT_TRUE(searchHost.calls.isEmpty()) << "the tap reached nothing else";
}

TEST_F(SearchTest, TheSearchKeyListsEveryMatchOfTheGridsDaysInOneSection)
{
    addTimed(QStringLiteral("Dentist"), day(3, 20, 12, 30));
    addAllDay(QStringLiteral("Dentist holiday"), QDate(2024, 4, 10));
    addTimed(QStringLiteral("Dentist after the grid"), day(4, 20, 9));
    addTimed(QStringLiteral("Dentist before the grid"), day(3, 14, 9));
    addTimed(QStringLiteral("dentist in small letters"), day(3, 21, 9));
    addTimed(QStringLiteral("Bank"), day(3, 22, 9));
    host.lockR1.insert(0); // today's list is loading
    SearchViewController *screen = openSearch();
    step(600);
    search(screen, QStringLiteral("Dentist"));

    PlovikViewController *results = screen->resuliList();
    QStringList titles = rowTitles(results, 0);
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Dentist", "Dentist holiday"}));
    EXPECT_EQ(results->myTableView()->numberOfRows(1), 0) << "timed results stand in the first section too";
    EXPECT_TRUE(results->isSearchMode());
    EXPECT_EQ(results->flgDayOffset(), 0);
    EXPECT_EQ(results->quickBarSpace(), 0);
    EXPECT_TRUE(searchHost.calls.isEmpty());
    EXPECT_FALSE(screen->searchbar()->field()->hasFocus()) << "the search gives the keyboard up";

    // No locks taken or freed, no start-up check, no badges.
    EXPECT_EQ(host.lockR1, QSet<int>{0}) << "today's lock stays with today's list";
    EXPECT_TRUE(host.lockR2.isEmpty());
    for (const char *call : {"setLockR", "removeLockR", "startupCheckProc", "tabBadge", "appBadge", "load:"})
        EXPECT_TRUE(host.matching(QString::fromLatin1(call)).isEmpty()) << call;

    // The bar stays over the list; the rows take taps: the editor opens on the row's event.
    const QPoint onBar = screen->searchbar()->geometry().center();
    QWidget *hit = screen->childAt(onBar);
    EXPECT_TRUE(hit == screen->searchbar() || screen->searchbar()->isAncestorOf(hit));
    mouse.tap(results->myTableView()->viewport(), centreOf(results, {0, 0}));
    ASSERT_EQ(host.editors.size(), 1);
    EXPECT_EQ(host.editors.first()->target.title(), rowTitles(results, 0).first());
}

TEST_F(SearchTest, ASecondSearchReplacesTheFirstList)
{
    addTimed(QStringLiteral("Dentist"), day(3, 21, 9));
    addTimed(QStringLiteral("Bank"), day(3, 22, 9));
    SearchViewController *screen = openSearch();
    search(screen, QStringLiteral("Dentist"));
    QPointer<PlovikViewController> first = screen->resuliList();
    search(screen, QStringLiteral("Bank"));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(resultListsIn(screen), 1);
    EXPECT_EQ(rowTitles(screen->resuliList(), 0), QStringList{"Bank"});
}

// Back on screen (a screen pushed over it was popped), the results run their
// appear steps once, and the keyboard is watched again.
TEST_F(SearchTest, BackOnScreenTheResultsAppearOnceAndTheKeyboardIsWatchedAgain)
{
    addTimed(QStringLiteral("Dentist"), day(3, 21, 9));
    SearchViewController *screen = openSearch();
    search(screen, QStringLiteral("Dentist"));
    passTimeUntil([] { return false; }, 300);
    const qsizetype appeared = host.matching(QStringLiteral("openMessage")).size();
    screen->hide();
    screen->searchbar()->field()->setFocus();
    EXPECT_TRUE(screen->btnKeyoff()->isHidden()) << "not watched while away";
    screen->show();
    passTimeUntil([] { return false; }, 300);
    EXPECT_EQ(host.matching(QStringLiteral("openMessage")).size(), appeared + 1);
    // The keyboard going and coming back at once: the button stays up.
    screen->setFocus();
    screen->searchbar()->field()->setFocus();
    step(400);
    EXPECT_FALSE(screen->btnKeyoff()->isHidden());
    EXPECT_NEAR(opacityOf(screen->btnKeyoff()), 1.0, 0.01);
}

TEST_F(SearchTest, CancelReloadsEveryDayListAndClosesWithOrWithoutResults)
{
    addTimed(QStringLiteral("Dentist"), day(3, 21, 9));
    for (bool searched : {false, true}) {
        SCOPED_TRACE(searched ? "after a search" : "without a search");
        searchHost.calls.clear();
        SearchViewController *screen = openSearch();
        if (searched)
            search(screen, QStringLiteral("Dentist"));
        searchHost.calls.clear();
        QPushButton *cancel = screen->searchbar()->cancelButton();
        mouse.tap(cancel, cancel->rect().center());
        EXPECT_EQ(searchHost.calls, (QStringList{"allEventReload", "pop"}));
        EXPECT_EQ(screen->resuliList(), nullptr);
        EXPECT_EQ(resultListsIn(screen), 0);
    }
}

TEST_F(SearchTest, AResultListSearchesAgainItselfWhereADayListWouldOrderAReload)
{
    addTimed(QStringLiteral("Dentist"), day(3, 21, 9));
    SearchViewController *screen = openSearch();
    search(screen, QStringLiteral("Dentist"));
    PlovikViewController *results = screen->resuliList();
    addTimed(QStringLiteral("Dentist again"), day(3, 25, 9));
    results->refreshOrder();
    ASSERT_TRUE(testenv::pumpUntil([&] { return results->myTableView()->numberOfRows(0) == 2; }));
    results->refresh2();
    ASSERT_TRUE(testenv::pumpUntil([&] { return results->myTableView()->numberOfRows(0) == 2; }));
    EXPECT_TRUE(host.waitViewOver.isEmpty());
    EXPECT_TRUE(host.refreshOrders.isEmpty());
    EXPECT_TRUE(host.matching(QStringLiteral("completeRefreshOrder")).isEmpty());
    EXPECT_TRUE(host.matching(QStringLiteral("setLockR")).isEmpty());
}

// --- The way there: the date of a day list -------------------------------------------------

namespace {

class RecordingNavigationHost : public ListNavigationHost
{
public:
    void openMinical() override { calls << QStringLiteral("openMinical"); }
    void openMinicalBot() override { calls << QStringLiteral("openMinicalBot"); }
    void showSearchView() override { calls << QStringLiteral("showSearchView"); }
    QStringList calls;
};

} // namespace

TEST_F(SearchTest, TheDateOpensTheMiniCalendarWithAPopAndAHeldPressOpensSearch)
{
    setInt("USERDEF_SOUNDON", 1);
    RecordingNavigationHost navigation;
    PlovikViewController *list = showList(0);
    list->setNavigationHandler(std::make_unique<MiniCalNavigation>(*list->topBar(), navigation));

    SkinButton *date = list->topBar()->btnTopMinicalOpen();
    mouse.tap(date, date->rect().center());
    EXPECT_EQ(navigation.calls, QStringList{"openMinical"});
    ASSERT_EQ(sounds->played.size(), 1);
    EXPECT_TRUE(sounds->played[0].contains(SoundUtil::fileNameFor(1, SOUNDTYPE_OPENVIEW).section('.', 0, 0)));
    for (QWidget *label : {static_cast<QWidget *>(list->topBar()->lblDispDate()),
                           static_cast<QWidget *>(list->topBar()->lblDispDateWeek()),
                           static_cast<QWidget *>(list->topBar()->lblDispDateYearMonth())}) {
        const ViewLayer *layer = ViewLayer::existing(label);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->animationKeys().contains(QStringLiteral("animation_bowa_anime")));
    }

    // From the pull-down menu or a tap below the rows: in the middle.
    list->tapOpenList(false);
    EXPECT_EQ(navigation.calls, (QStringList{"openMinical", "openMinicalBot"}));

    navigation.calls.clear();
    mouse.press(date, date->rect().center());
    mouse.moveBy({2, 0}, 600);
    mouse.release();
    ASSERT_FALSE(navigation.calls.isEmpty());
    EXPECT_EQ(navigation.calls.first(), QStringLiteral("showSearchView"));
    EXPECT_FALSE(navigation.calls.contains(QStringLiteral("openMinical"))) << "a held press is no tap";
}
