#include "daylist/list/plovikviewcontroller.h"

#include "daylist/cells/rootviewcell.h"
#include "daylist/cells/rowcontent.h"
#include "daylist/header/daytopbar.h"
#include "daylist/header/sectionheaderview.h"
#include "daylist/host/daylistkeys.h"
#include "tests/daylist/daylistfixture.h"
#include "toolkit/animation/steppinganimationdriver.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/util/useractivity.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0, int s = 0)
{
    return at(2024, 3, 20, h, mi, s);
}

using DayListScreen = DayListTest;

// --- The day and its header ------------------------------------------------------

TEST_F(DayListScreen, TheHeaderShowsTheDayInTheRegionsFormsOrTheSkinsUsForms)
{
    setRegion(QLocale(QLocale::Japanese, QLocale::Japan));
    PlovikViewController *list = showList(0);
    load(list);
    const DayTopBar *bar = list->topBar();
    EXPECT_EQ(bar->lblDispDate()->text(), QStringLiteral("20"));
    EXPECT_EQ(bar->lblDispDateWeek()->text(), QStringLiteral("水曜日"));
    EXPECT_EQ(bar->lblDispDateYearMonth()->text(), QStringLiteral("3月 2024"));

    setSkin(57); // a flat skin: US forms whatever the region
    load(list);
    EXPECT_EQ(bar->lblDispDateWeek()->text(), QStringLiteral("Wednesday"));
    EXPECT_EQ(bar->lblDispDateYearMonth()->text(), QStringLiteral("Mar 2024"));
    EXPECT_EQ(list->strToday(), QStringLiteral("20240320"));
}

TEST_F(DayListScreen, TomorrowIsTheNextCalendarDayAlsoOnTheEveOfTheClockChange)
{
    // Europe/Berlin moves to summer time in the night to 31 March 2024: that
    // day has 23 hours, and now + 86,400 s would land on 1 April.
    clock->set(at(2024, 3, 30, 23, 30));
    addTimed(QStringLiteral("Easter brunch"), at(2024, 3, 31, 11));
    addTimed(QStringLiteral("April meeting"), at(2024, 4, 1, 0, 45));
    PlovikViewController *tomorrow = showList(1);
    load(tomorrow);
    EXPECT_EQ(tomorrow->strToday(), QStringLiteral("20240331"));
    EXPECT_EQ(tomorrow->topBar()->lblDispDate()->text(), QStringLiteral("31"));
    EXPECT_EQ(rowTitles(tomorrow, tomorrow->ROW_NO_ALLDAY()), QStringList{"Easter brunch"});
}

// --- Sections and rows ---------------------------------------------------------------

TEST_F(DayListScreen, AllDayRowsComeFirstOrLastBySetting)
{
    addAllDay(QStringLiteral("Garbage day"), QDate(2024, 3, 20));
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = showList(0);
    load(list);
    const SectionedList *table = list->myTableView();
    EXPECT_EQ(rowTitles(list, 0), QStringList{"Garbage day"});
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Dentist"});
    EXPECT_EQ(table->headerRect(0).height(), 0);
    EXPECT_EQ(table->headerRect(1).height(), 20);

    // The setting counts the next time the list comes on screen.
    setInt("USERDEF_ALLDAYUNDER", 1);
    list->initDisp2();
    load(list);
    EXPECT_EQ(list->ROW_ALLDAY(), 1);
    EXPECT_EQ(rowTitles(list, 0), QStringList{"Dentist"});
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Garbage day"});
    EXPECT_EQ(table->headerRect(0).height(), 20);
    EXPECT_EQ(table->headerRect(1).height(), 20);
}

TEST_F(DayListScreen, ARowShowsColourBarTimeTitleNotesAndStar)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), today(12, 30));
    change(dentist, [](CalendarEvent &e) { e.setNotes(QStringLiteral("Bring the card")); });
    addAllDay(QStringLiteral("Holiday week"), QDate(2024, 3, 20));
    // Three days long: no star.
    setup->addEvent(QStringLiteral("work"), QStringLiteral("Conference"), today(0), at(2024, 3, 22, 23, 59, 59), true);
    manager()->setStarWithEvent(findEvent(QStringLiteral("Dentist"), today(12, 30)));

    PlovikViewController *list = showList(0);
    load(list);
    // Same start: by calendar title ("Home" before "Work").
    ASSERT_EQ(rowTitles(list, 0), (QStringList{"Holiday week", "Conference"}));
    RootViewCell *timed = rowAt(list, {1, 0});
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->lblDate()->text(), QStringLiteral("12:30"));
    EXPECT_EQ(timed->lblName()->text(), QStringLiteral("Dentist"));
    EXPECT_EQ(timed->imgV1()->fillColor(), QColor(QStringLiteral("#3a87ad")));
    EXPECT_EQ(timed->imgV1()->geometry(), QRect(9, 1, 11, 42));
    EXPECT_FALSE(timed->lblNote()->isVisible()) << "notes are off by default";
    EXPECT_EQ(timed->lblName()->height(), 37);
    EXPECT_TRUE(timed->btnStar()->isVisible());
    EXPECT_EQ(timed->btnStar()->image().name, StyleManager::sharedManager().starBtnOnImage().name);
    EXPECT_EQ(timed->btnStar()->tag(), 2) << "the event's place in arEventLists";

    RootViewCell *conference = rowAt(list, {0, 1});
    EXPECT_EQ(conference->lblDate()->text(), QStringLiteral("All day"));
    EXPECT_FALSE(conference->btnStar()->isVisible()) << "an all-day event over several days takes no star";
    EXPECT_TRUE(rowAt(list, {0, 0})->btnStar()->isVisible());
    EXPECT_EQ(rowAt(list, {0, 0})->btnStar()->image().name, StyleManager::sharedManager().starBtnOffImage().name);

    setInt("USERDEF_SETTINGS_LISTNOTE", 1);
    setInt("USERDEF_SETTINGS_CAL_COLOR_WIDTH", 1);
    list->myTableView()->reloadData();
    timed = rowAt(list, {1, 0});
    EXPECT_TRUE(timed->lblNote()->isVisible());
    EXPECT_EQ(timed->lblNote()->text(), QStringLiteral("Bring the card"));
    EXPECT_EQ(timed->lblName()->height(), 19);
    EXPECT_EQ(timed->imgV1()->geometry(), QRect(14, 1, 3, 42));
    EXPECT_FALSE(timed->lblName()->isTruncated());
    EXPECT_FALSE(timed->lblNote()->isTruncated());

    setInt("USERDEF_STAR_HIDE", 1);
    list->myTableView()->reloadData();
    EXPECT_FALSE(rowAt(list, {1, 0})->btnStar()->isVisible()) << "stars switched off";
}

TEST_F(DayListScreen, TickedRowsAreGreyImminentYellowOverdueRed)
{
    addTimed(QStringLiteral("Overdue"), today(9));
    addTimed(QStringLiteral("Soon"), today(10, 30));
    addTimed(QStringLiteral("Later"), today(13));
    const CalendarEvent done = addTimed(QStringLiteral("Done"), today(8));
    manager()->setStarWithEvent(done);
    manager()->setCheckWithEvent(done, today(12));
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);

    // Skin 0 draws images; a flat skin (50) and skin 1 have none and fill
    // the background with the state's colour: red, green, blue, alpha.
    struct Case
    {
        qint64 skin;
        bool images;
        QColor ticked, overdue, soon;
    };
    const QList<Case> cases = {
        {0, true, {}, {}, {}},
        {50, false, QColor::fromRgbF(0, 0, 0, 0.1f), QColor::fromRgbF(0.8f, 0.4f, 0.3f, 0.9f),
         QColor::fromRgbF(0.8f, 0.6f, 0.1f, 0.9f)},
        {1, false, QColor::fromRgbF(0, 0, 0, 0.3f), QColor::fromRgbF(0.8f, 0.4f, 0.3f, 0.5f),
         QColor::fromRgbF(0.8f, 0.6f, 0.1f, 0.5f)},
    };
    PlovikViewController *list = showList(0);
    for (const Case &c : cases) {
        const qint64 skin = c.skin;
        setSkin(skin);
        list->resetStyle();
        load(list);
        const StyleManager &sm = StyleManager::sharedManager();
        ASSERT_EQ(rowTitles(list, 1), (QStringList{"Done", "Overdue", "Soon", "Later"}));
        const auto background = [&](int row) { return rowAt(list, {1, row})->bgimgV1(); };
        const auto expectState = [&](int row, const SkinImage &image, const QColor &color) {
            SCOPED_TRACE(testing::Message() << "skin " << skin << " row " << row);
            ASSERT_EQ(!image.isNull(), c.images);
            if (c.images) {
                EXPECT_EQ(background(row)->image().name, image.name);
            } else {
                EXPECT_TRUE(background(row)->image().isNull());
                const QColor fill = background(row)->fillColor();
                EXPECT_NEAR(fill.redF(), color.redF(), 0.01);
                EXPECT_NEAR(fill.greenF(), color.greenF(), 0.01);
                EXPECT_NEAR(fill.blueF(), color.blueF(), 0.01);
                EXPECT_NEAR(fill.alphaF(), color.alphaF(), 0.01);
            }
        };
        expectState(0, sm.cellBackImageGray(), c.ticked);
        expectState(1, sm.cellBackImageRed(), c.overdue);
        expectState(2, sm.cellBackImageYellow(), c.soon);
        EXPECT_TRUE(background(3)->image().isNull());
        EXPECT_EQ(background(3)->fillColor().alpha(), 0);

        RootViewCell *ticked = rowAt(list, {1, 0});
        EXPECT_TRUE(ticked->flgChecked());
        EXPECT_FALSE(ticked->btnStar()->isVisible()) << "a ticked row shows no star, even a starred one";
        EXPECT_DOUBLE_EQ(ticked->lblName()->textAlpha(), 0.3);
        EXPECT_DOUBLE_EQ(ticked->imgV1()->opacity(), 0.2);
        EXPECT_DOUBLE_EQ(rowAt(list, {1, 1})->lblName()->textAlpha(), 1.0);
    }
}

TEST(RowBackState, TheStateOfARowByItsStartTheDayAndTheTick)
{
    FakeEventStore store;
    store.addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
    const QDateTime now(QDate(2024, 3, 20), QTime(10, 0));
    const CalendarEvent inAnHour = store.addEvent(QStringLiteral("home"), QStringLiteral("a"), now.addSecs(3600), now.addSecs(7200));
    const CalendarEvent almost = store.addEvent(QStringLiteral("home"), QStringLiteral("b"), now.addSecs(3599), now.addSecs(7200));
    const CalendarEvent started = store.addEvent(QStringLiteral("home"), QStringLiteral("c"), now.addSecs(-1), now.addSecs(7200));
    const CalendarEvent allDay = store.addEvent(QStringLiteral("home"), QStringLiteral("d"), QDateTime(now.date(), QTime(0, 0)),
                                                QDateTime(now.date(), QTime(23, 59, 59)), true);
    EXPECT_EQ(RowContent::backState(inAnHour, false, 0, now), RowBackState::Plain);
    EXPECT_EQ(RowContent::backState(almost, false, 0, now), RowBackState::Soon);
    EXPECT_EQ(RowContent::backState(started, false, 0, now), RowBackState::Overdue);
    EXPECT_EQ(RowContent::backState(allDay, false, 0, now), RowBackState::Plain);
    EXPECT_EQ(RowContent::backState(allDay, false, 1, now), RowBackState::Plain);
    EXPECT_EQ(RowContent::backState(allDay, false, -1, now), RowBackState::Overdue);
    EXPECT_EQ(RowContent::backState(started, true, 0, now), RowBackState::Ticked);
    EXPECT_EQ(RowContent::backState(allDay, true, -1, now), RowBackState::Ticked);
}

TEST_F(DayListScreen, TheSwitchFlipsBetweenHidingAndShowingTickedRows)
{
    addTimed(QStringLiteral("Open"), today(11));
    const CalendarEvent done = addTimed(QStringLiteral("Done"), today(12));
    manager()->setCheckWithEvent(done, today(10));
    // Every animation runs on the fake clock from the start: the list's
    // fade-in too. Left to Qt's real-time animation clock, a fade still
    // running when the stepping driver takes over hands the real time since
    // its last frame to the flip's first step.
    SteppingAnimationDriver driver;
    PlovikViewController *list = showList(0);
    load(list);
    driver.catchUp();
    SkinButton *kirikae = list->topBar()->btnKirikae();
    const StyleManager &sm = StyleManager::sharedManager();
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Open"});
    EXPECT_EQ(kirikae->backgroundImage().name, sm.changeBtnOffImage().name);

    setInt("USERDEF_SOUNDON", 2);
    mouse.tap(kirikae, kirikae->rect().center());
    ASSERT_TRUE(list->isFlipping());
    clock->set(Clock::now().addMSecs(250));
    driver.catchUp();
    ASSERT_TRUE(list->isFlipping());
    EXPECT_NEAR(list->flipTransition()->progress(), 0.5, 0.1) << "half way after a quarter of a second";
    ASSERT_EQ(sounds->played.size(), 1);
    EXPECT_EQ(sounds->played.first(), SoundUtil::pathForResource(QStringLiteral("_click"), QStringLiteral("caf")));
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Open", "Done"}));
    EXPECT_EQ(kirikae->backgroundImage().name, sm.changeBtnOnImage().name);
    EXPECT_EQ(kirikae->highlightedBackgroundImage().name, sm.changeBtnOnHLImage().name);
    clock->set(Clock::now().addMSecs(260));
    driver.catchUp();
    ASSERT_FALSE(list->isFlipping()) << "over after half a second";

    mouse.tap(kirikae, kirikae->rect().center());
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Open"});
    EXPECT_EQ(kirikae->backgroundImage().name, sm.changeBtnOffImage().name);
    clock->set(Clock::now().addMSecs(240));
    driver.catchUp();
    ASSERT_TRUE(list->isFlipping());
    clock->set(Clock::now().addMSecs(270));
    driver.catchUp();
    ASSERT_FALSE(list->isFlipping());

    // A new list starts from the setting.
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    PlovikViewController *other = showList(0, false);
    EXPECT_TRUE(other->flgComTaskDisp());
}

// --- The countdown -------------------------------------------------------------------

TEST_F(DayListScreen, TodaysHeaderCountsDownToTheNextEvent)
{
    addTimed(QStringLiteral("Earlier"), today(9));
    addTimed(QStringLiteral("Lunch"), today(12, 5, 40));
    PlovikViewController *list = showList(0);
    load(list);
    ASSERT_NE(list->lblSecHdrText(), nullptr);
    EXPECT_EQ(list->nextScheduleDate(), today(12, 5, 40));
    EXPECT_EQ(list->lblSecHdrText()->text(), QStringLiteral(" Next Event 02:06"));
    EXPECT_EQ(list->preMatiHour(), 2);
    EXPECT_EQ(list->preMatiMinut(), 6);

    clock->set(today(12, 5, 11));
    list->reloadHeader1();
    ASSERT_TRUE(testenv::pumpUntil([list] { return list->lblSecHdrText()->text().endsWith(QStringLiteral("minute")); }));
    EXPECT_EQ(list->lblSecHdrText()->text(), QStringLiteral(" Next Event less than a minute"));

    // Other days keep an empty header.
    addTimed(QStringLiteral("Tomorrow"), at(2024, 3, 21, 9));
    PlovikViewController *tomorrow = showList(1);
    load(tomorrow);
    EXPECT_EQ(tomorrow->nextScheduleDate(), at(2024, 3, 21, 9));
    EXPECT_TRUE(tomorrow->lblSecHdrText()->text().isEmpty());
}

TEST_F(DayListScreen, AStaleCountdownIsClearedWhenNoNextEventIsLeft)
{
    addTimed(QStringLiteral("Call"), today(10, 30));
    PlovikViewController *list = showList(0);
    load(list);
    EXPECT_EQ(list->lblSecHdrText()->text(), QStringLiteral(" Next Event 00:30"));

    // The timer's search after the start: no list has a next event any more.
    clock->set(today(10, 31));
    list->searchNextSchedule();
    host.resetMaseterScDate();
    EXPECT_FALSE(list->nextScheduleDate().isValid());
    EXPECT_TRUE(list->lblSecHdrText()->text().isEmpty());
    EXPECT_EQ(list->preMatiHour(), 0);
    EXPECT_EQ(list->preMatiMinut(), 0);

    // A redraw with nothing ahead keeps it empty; a reload of an unchanged
    // day does too.
    list->reloadHeader1();
    load(list);
    testenv::pumpTurns();
    EXPECT_TRUE(list->lblSecHdrText()->text().isEmpty());
}

TEST_F(DayListScreen, AnEventThatStartedHalfAMinuteAgoStillShowsUnderAMinute)
{
    addTimed(QStringLiteral("Call"), today(10, 30));
    PlovikViewController *list = showList(0);
    load(list);
    clock->set(today(10, 29, 40));
    list->reloadHeader1();
    ASSERT_TRUE(testenv::pumpUntil([list] { return list->lblSecHdrText()->text().endsWith(QStringLiteral("minute")); }));
    // 31 s after the start the header keeps what it showed until the next
    // search moves on.
    clock->set(today(10, 30, 31));
    list->setNextScheduleDate(today(10, 30));
    list->reloadHeader1();
    testenv::pumpTurns();
    EXPECT_FALSE(list->nextScheduleDate().isValid());
    EXPECT_TRUE(list->lblSecHdrText()->text().isEmpty()) << "nothing ahead any more";
}

// --- Badges, loads and reloads ---------------------------------------------------------

TEST_F(DayListScreen, TabAndApplicationBadgesFollowTheSettings)
{
    addTimed(QStringLiteral("Overdue"), today(9));
    addTimed(QStringLiteral("Soon"), today(10, 30));
    addTimed(QStringLiteral("Later"), today(13));
    addTimed(QStringLiteral("Tomorrow"), at(2024, 3, 21, 9));
    PlovikViewController *list = showList(0);
    PlovikViewController *tomorrow = showList(1);
    struct Case
    {
        qint64 badgeMode;
        qint64 appBadge;
        std::optional<QString> tab;
        std::optional<int> application;
    };
    const Case cases[] = {
        {0, 1, QStringLiteral("3"), 3},
        {1, 2, QStringLiteral("1"), 1},
        {2, 0, std::nullopt, 0},
        {0, 5, QStringLiteral("3"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "badge mode " << c.badgeMode << " app badge " << c.appBadge);
        setInt("USERDEF_BADGEMODE", c.badgeMode);
        setInt("USERDEF_APP_BADGE", c.appBadge);
        host.calls.clear();
        load(list);
        EXPECT_EQ(host.matching(QStringLiteral("tabBadge")),
                  c.tab ? QStringList{QStringLiteral("tabBadge:") + *c.tab} : QStringList{});
        EXPECT_EQ(host.matching(QStringLiteral("appBadge")),
                  c.application ? QStringList{QStringLiteral("appBadge:%1").arg(*c.application)} : QStringList{});
        host.calls.clear();
        load(tomorrow);
        EXPECT_TRUE(host.matching(QStringLiteral("appBadge")).isEmpty()) << "only the today list sets it";
    }
    EXPECT_EQ(list->content().unCompTaskCnt(), 3);
    EXPECT_EQ(list->content().redEventCount(), 1);
}

TEST_F(DayListScreen, ALoadTakesTheLocksAsksLaterAndReloadsOnceMoreWhenAskedMeanwhile)
{
    addTimed(QStringLiteral("Call"), today(11));
    PlovikViewController *list = showList(0);
    EXPECT_EQ(host.calls.first(), QStringLiteral("removeLockR1:0")) << "a new list frees its day's first lock";
    host.calls.clear();

    list->refresh1();
    EXPECT_TRUE(host.isLockR1_atOffset(0));
    EXPECT_EQ(list->topBar()->lblDispDate()->text(), QStringLiteral("20")) << "the header before the load";
    EXPECT_TRUE(host.loadRequests.isEmpty()) << "the load is asked for a moment later";
    ASSERT_TRUE(passTimeUntil([this] { return !host.loadRequests.isEmpty(); }));

    list->refresh1(); // while loading: only marked
    EXPECT_TRUE(list->flgNeedReload());
    EXPECT_EQ(host.loadRequests.size(), 1);
    host.refreshOrder(0);
    host.runLoads();
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Call"});
    EXPECT_TRUE(host.refreshOrders.isEmpty()) << "the order is completed";
    EXPECT_FALSE(host.isLockR2_atOffset(0));
    EXPECT_TRUE(host.isLockR1_atOffset(0)) << "taken again by the reload asked for meanwhile";
    ASSERT_TRUE(passTimeUntil([this] { return !host.loadRequests.isEmpty(); }));
    host.runLoads();
    EXPECT_FALSE(host.isLockR1_atOffset(0));
    EXPECT_EQ(host.matching(QStringLiteral("load:")).size(), 2);

    // Lock held, nothing loading: the request is dropped.
    host.setLockR1_atOffset(0);
    list->refresh1();
    EXPECT_FALSE(list->flgNeedReload());
    // Lists being applied: the second hand-over only marks the list.
    host.removeLockR1_atOffset(0);
    host.setLockR2_atOffset(0);
    host.deliver(RecordingListHost::load(0));
    EXPECT_TRUE(list->flgNeedReload());
}

TEST_F(DayListScreen, TheModalListAndTheTabListOfOneDayKeepTheirOwnLists)
{
    const CalendarEvent call = addTimed(QStringLiteral("Call"), today(11));
    addTimed(QStringLiteral("Post"), today(12));
    PlovikViewController *tab = showList(0);
    PlovikViewController *modal = showList(0, false);
    host.modal = modal;
    tab->refresh1();
    ASSERT_TRUE(passTimeUntil([this] { return !host.loadRequests.isEmpty(); }));
    host.runLoads();
    ASSERT_EQ(rowTitles(modal, 1), (QStringList{"Call", "Post"}));
    ASSERT_EQ(rowTitles(tab, 1), (QStringList{"Call", "Post"}));

    // What a tick on the modal list does to its own lists.
    EXPECT_EQ(modal->content().removeFromUncheckedLists(call), (IndexPath{1, 0}));
    modal->content().addToUnCompTaskCnt(-1);
    modal->myTableView()->deleteRow({1, 0});
    EXPECT_EQ(modal->content().arNoAlldayEventLists_NoCheck().size(), 1);
    EXPECT_EQ(tab->content().arNoAlldayEventLists_NoCheck().size(), 2);
    EXPECT_EQ(tab->content().unCompTaskCnt(), 2);
    EXPECT_EQ(rowTitles(tab, 1), (QStringList{"Call", "Post"}));
}

TEST_F(DayListScreen, AnOpenedRowComesBackWhenTheListIsOnScreenAgain)
{
    addTimed(QStringLiteral("Call"), today(11));
    PlovikViewController *list = showList(0);
    load(list);
    mouse.tap(list->myTableView()->viewport(), centreOf(list, {1, 0}));
    ASSERT_EQ(list->myTableView()->selectedIndexPath(), (IndexPath{1, 0}));
    RootViewCell *row = rowAt(list, {1, 0});
    row->setRowAlpha(0.5); // dimmed by the row's opening
    const qsizetype appeared = host.matching(QStringLiteral("openMessage")).size();
    list->viewWillAppear();
    ASSERT_TRUE(passTimeUntil([&] { return host.matching(QStringLiteral("openMessage")).size() > appeared; }));
    // It fades back on Qt's animation clock.
    EXPECT_TRUE(testenv::pumpUntil([row] { return row->rowAlpha() == 1.0; }));
}

TEST_F(DayListScreen, AReloadOfAnUnchangedShapeRefreshesOnlyTheVisibleRows)
{
    const CalendarEvent call = addTimed(QStringLiteral("Call"), today(11));
    const CalendarEvent done = addTimed(QStringLiteral("Done"), today(12));
    manager()->setCheckWithEvent(done, today(10));
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    PlovikViewController *list = showList(0);
    load(list);
    // A full reload makes the headers anew; a new one may come at the address
    // of the one it replaces, so the old one is followed, not its address.
    QPointer<const QWidget> header = list->myTableView()->headerWidget(1);
    ASSERT_FALSE(header.isNull());
    const auto headerIsNew = [&] { return header.isNull() || list->myTableView()->headerWidget(1) != header; };

    change(call, [](CalendarEvent &e) { e.setTitle(QStringLiteral("Call the bank")); });
    load(list);
    EXPECT_FALSE(headerIsNew()) << "same shape: no full reload";
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Call the bank", "Done"}));

    // Unticked elsewhere: the unticked list grew, the table reloads in full.
    manager()->removeCheckWithEvent(done, today(10));
    load(list);
    EXPECT_TRUE(headerIsNew());
    header = list->myTableView()->headerWidget(1);

    addTimed(QStringLiteral("New"), today(15));
    load(list);
    EXPECT_TRUE(headerIsNew());
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Call the bank", "Done", "New"}));
}

TEST_F(DayListScreen, ASkinChangeRestylesTheListAtOnce)
{
    addTimed(QStringLiteral("Call"), today(11));
    setSkin(0);
    PlovikViewController *list = showList(0);
    load(list);
    const QString oldCell = rowAt(list, {1, 0})->bgimgV2()->image().name;
    const QColor oldBar = list->topBar()->topImageView()->fillColor();

    setSkin(57);
    list->resetStyle();
    const StyleManager &sm = StyleManager::sharedManager();
    RootViewCell *row = rowAt(list, {1, 0});
    EXPECT_NE(row->bgimgV2()->image().name, oldCell);
    EXPECT_EQ(row->bgimgV2()->image().name, sm.cellBackImage().name);
    EXPECT_EQ(row->lblName()->font(), sm.cellNameTextFont().font());
    EXPECT_EQ(row->tag(), 57);
    EXPECT_NE(list->topBar()->topImageView()->fillColor(), oldBar);
    EXPECT_EQ(list->topBar()->topImageView()->fillColor(), sm.topBarBackColor());
    EXPECT_EQ(list->topBar()->lblDispDate()->font(), sm.lblDispDateFont().font());
    EXPECT_EQ(list->topBar()->btnKirikae()->geometry(), sm.changeBtnFrame().toRect());
    EXPECT_EQ(list->lblSecHdrText()->font(), sm.sectionHeadFont().font());
    EXPECT_EQ(list->lblSecHdrText()->text(), QStringLiteral(" Next 01:00"));
}

TEST_F(DayListScreen, TodaysListReadsTheDayOutAfterEachLoad)
{
    addTimed(QStringLiteral("Bank"), today(8));
    addTimed(QStringLiteral("Post"), today(9));
    PlovikViewController *list = showList(0);
    load(list);
    EXPECT_EQ(host.spoken, QStringList{"2 overdue. Nothing within the hour."});

    addTimed(QStringLiteral("Tea"), today(10, 20));
    load(list);
    EXPECT_EQ(host.spoken.last(), QStringLiteral("2 overdue. 1 within the hour: Tea、 That's all."));

    PlovikViewController *tomorrow = showList(1);
    load(tomorrow);
    EXPECT_EQ(host.spoken.size(), 2);
}

TEST_F(DayListScreen, ComingOnScreenRunsTheStartUpCheckOnlyOnTheTodayList)
{
    settings()->setBool(true, QStringLiteral("NEED_STARTUPCHECK"));
    PlovikViewController *tomorrow = showList(1);
    ASSERT_TRUE(passTimeUntil([this] { return host.navigationBarHidden; }));
    EXPECT_TRUE(host.matching(QStringLiteral("startupCheckProc")).isEmpty());
    EXPECT_EQ(host.activities.last(), PlovikActivities::typeSpeechToday());
    EXPECT_EQ(host.matching(QStringLiteral("openMessage")).size(), 1);

    host.navigationBarHidden = false;
    showList(0);
    ASSERT_TRUE(passTimeUntil([this] { return host.navigationBarHidden; }));
    EXPECT_EQ(host.matching(QStringLiteral("startupCheckProc")).size(), 1);
    EXPECT_EQ(host.activities.last(), PlovikActivities::typeShowToday());
    (void)tomorrow;
}

TEST_F(DayListScreen, BackFromAnOpenedRowAMarkedListOrdersItsReloadUnderTheWaitView)
{
    PlovikViewController *list = showList(1);
    list->setFlgRefreshOnNextViewWillAppear(true);
    list->setFlgNeedReload(true);
    list->initDisp2();
    EXPECT_EQ(host.waitViewOver, QList<QWidget *>{list});
    EXPECT_EQ(host.refreshOrders, QList<int>{1});
    EXPECT_FALSE(list->flgRefreshOnNextViewWillAppear());

    list->initDisp2();
    EXPECT_EQ(host.refreshOrders.size(), 1) << "consumed";
}

TEST_F(DayListScreen, AResultListShowsEveryMatchWithItsDateAndSetsNoBadge)
{
    addTimed(QStringLiteral("Dentist"), today(12, 30));
    addAllDay(QStringLiteral("Dentist holiday"), QDate(2024, 3, 22));
    addTimed(QStringLiteral("Bank"), today(13));
    auto window = std::make_unique<QWidget>();
    window->resize(kPhone);
    auto *results = new PlovikViewController(host.context(), 0, window.get());
    results->setGeometry(window->rect());
    results->setSearchText(QStringLiteral("Dentist"));
    window->show();
    results->refresh1();
    ASSERT_TRUE(testenv::pumpUntil([&] { return results->myTableView()->numberOfRows(0) == 2; }));
    // The store's order: find each row by its title.
    const QStringList titles = rowTitles(results, 0);
    ASSERT_TRUE(titles.contains(QStringLiteral("Dentist")) && titles.contains(QStringLiteral("Dentist holiday")));
    const int timed = int(titles.indexOf(QStringLiteral("Dentist")));
    EXPECT_EQ(rowAt(results, {0, timed})->lblDate()->text(), QStringLiteral("3/20\n12:30"));
    EXPECT_EQ(rowAt(results, {0, 1 - timed})->lblDate()->text(), QStringLiteral("3/22"));
    EXPECT_TRUE(host.lockR1.isEmpty());
    EXPECT_TRUE(host.matching(QStringLiteral("tabBadge")).isEmpty());
    EXPECT_TRUE(host.matching(QStringLiteral("appBadge")).isEmpty());
    EXPECT_EQ(results->getStrTodayWithEvent(findEvent(QStringLiteral("Dentist holiday"), at(2024, 3, 22))),
              QStringLiteral("20240322"));
}

} // namespace
