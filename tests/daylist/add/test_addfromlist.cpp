// Adds from a day list with the mouse on the stepped clock: the quick bar,
// the pull-down menu, the add button and a URL command open the editor,
// presented full screen, on a new event of the list's day in the calendar
// the settings, the filter or the calendar-first choice name.

#include "tests/daylist/addingfixture.h"

#include "core/calendar/calfilterutil.h"
#include "daylist/add/addfromlist.h"
#include "daylist/header/daytopbar.h"
#include "tests/daylist/recordingscreens.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/navigation/navigationstack.h"

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

class AddFromListTest : public AddingTest
{
protected:
    void SetUp() override
    {
        AddingTest::SetUp();
        // 60 minutes.
        setInt("SETTINGS_DEFAULT_LENGTH", 4);
    }

    // A list with its real quick bar, gestures and add action, as the application installs them.
    PlovikViewController *showAddingList(int dayOffset = 0)
    {
        return showQuickList(dayOffset, [this](PlovikViewController &list) { ListGestureSetup::installOn(list, gestureHost); });
    }

    // Taps the band menu of a side button, then its choice, and lets the add run.
    void choose(PlovikViewController *list, int slot, int index)
    {
        tapSide(list, slot);
        time.advance(600);
        tapWidget(menuButton(list, index));
        // The add 0.2 s after the tap, the menu gone 0.5 s later.
        time.advance(800);
    }

    RecordingEventEditor *editor() const { return host.editors.isEmpty() ? nullptr : host.editors.last().data(); }
    CalendarEvent added() const { return editor() ? editor()->target : CalendarEvent(); }
    void setString(const char *key, const QString &value)
    {
        settings()->setString(value, QString::fromLatin1(key));
    }
};

TEST_F(AddFromListTest, AnHourOfTheQuickBarOpensTheEditorOnANewEventAtThatHourOfTheListsDay)
{
    PlovikViewController *list = showAddingList(1);
    choose(list, 3, 3); // 9:
    ASSERT_EQ(host.editors.size(), 1);
    const CalendarEvent event = added();
    EXPECT_TRUE(event.eventIdentifier().isEmpty()) << "new and unsaved";
    EXPECT_EQ(event.startDate(), at(2024, 3, 21, 9));
    EXPECT_EQ(event.endDate(), at(2024, 3, 21, 10)) << "the default length";
    EXPECT_FALSE(event.isAllDay());
    EXPECT_EQ(event.calendar().calendarIdentifier(), "home") << "the store's default calendar";
    EXPECT_EQ(host.myNavigationController()->presentedScreen(), editor()) << "presented full screen";
    EXPECT_EQ(editor()->quickMode, false);
    EXPECT_FALSE(editor()->star.has_value());
    EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
}

TEST_F(AddFromListTest, QuickModeAndStarFollowTheSettings)
{
    struct Case
    {
        qint64 quickEntry;
        qint64 starOn;
        bool quick;
        std::optional<bool> star;
    };
    for (const Case &c : {Case{1, 0, true, std::nullopt}, Case{0, 1, false, true}, Case{1, 1, true, true},
                          Case{2, 2, true, std::nullopt}}) {
        setInt("USERDEF_QUICKBAR_QUICKENTRY", c.quickEntry);
        setInt("USERDEF_SETTINGS_DEFAULT_STARON", c.starOn);
        PlovikViewController *list = showAddingList();
        choose(list, 1, 1);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->quickMode, c.quick) << c.quickEntry;
        EXPECT_EQ(editor()->star, c.star) << c.starOn;
        EXPECT_TRUE(added().isAllDay());
        EXPECT_EQ(added().startDate().date(), QDate(2024, 3, 20));
        host.myNavigationController()->dismiss(false);
    }
}

TEST_F(AddFromListTest, ThePullDownAndTheAddButtonTakeTheDefaultStartWithoutQuickEntry)
{
    setInt("USERDEF_QUICKBAR_QUICKENTRY", 1);
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 1);
    time.setClock(today(14, 20));
    PlovikViewController *list = showAddingList();
    mouse.drag(list->myTableView()->viewport(), {150, 40}, {150, 260}, 10);
    time.advance(100);
    ASSERT_EQ(host.editors.size(), 1);
    EXPECT_EQ(added().startDate(), today(15));
    EXPECT_EQ(added().endDate(), today(16));
    EXPECT_EQ(editor()->quickMode, false);
    host.myNavigationController()->dismiss(false);
    time.advance(1000);
    EXPECT_FALSE(list->refreshControl()->isRefreshing());

    SkinButton *add = list->topBar()->btnAdd();
    mouse.tap(add, add->rect().center());
    time.advance(0);
    ASSERT_EQ(host.editors.size(), 2);
    EXPECT_EQ(added().startDate(), today(15));
    EXPECT_EQ(editor()->quickMode, false);
    EXPECT_TRUE(ViewLayer::of(add)->animationKeys().contains("animation_bowa_anime")) << "the button pops";

    // A double click, or a click while the editor slides in, opens one editor.
    mouse.tap(add, add->rect().center());
    time.advance(0);
    ASSERT_EQ(host.editors.size(), 2);
    host.myNavigationController()->dismiss(false);
    QTest::mouseDClick(add, Qt::LeftButton, {}, add->rect().center());
    time.advance(100);
    mouse.tap(add, add->rect().center());
    time.advance(0);
    EXPECT_EQ(host.editors.size(), 3);
    host.myNavigationController()->dismiss(false);

    // With the all-day default the same add is all-day; a quick-bar number stays timed.
    setInt("SETTINGS_DEFAULT_LENGTH", 7);
    mouse.tap(add, add->rect().center());
    time.advance(0);
    EXPECT_TRUE(added().isAllDay());
    EXPECT_EQ(added().startDate().date(), QDate(2024, 3, 20));
    host.myNavigationController()->dismiss(false);
    choose(list, 4, 2); // 13:
    EXPECT_FALSE(added().isAllDay());
    EXPECT_EQ(added().startDate(), today(13));
    EXPECT_EQ(added().endDate(), today(14));
}

TEST_F(AddFromListTest, AnAllDayAddLateInTheEveningStaysOnTheListsDay)
{
    time.setClock(today(23, 30));
    PlovikViewController *list = showAddingList();
    choose(list, 1, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(added().isAllDay());
    EXPECT_EQ(added().startDate().date(), QDate(2024, 3, 20));
    host.myNavigationController()->dismiss(false);

    // "+90" hands 25:00 on: a timed event at 1:00 the next day.
    choose(list, 2, 4);
    EXPECT_FALSE(added().isAllDay());
    EXPECT_EQ(added().startDate(), at(2024, 3, 21, 1, 0));
}

// Sunday 31 March 2024 has no 2:00 in Europe/Berlin: tomorrow's 2:00 is still 2:00.
TEST_F(AddFromListTest, AnHourThatTodayLacksIsTakenOnTheListsOwnDay)
{
    time.setClock(at(2024, 3, 31, 10));
    setInt("USERDEF_QUICKBAR_START1", 1);
    PlovikViewController *list = showAddingList(1);
    choose(list, 3, 2); // 2:
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(added().startDate(), at(2024, 4, 1, 2));
    EXPECT_EQ(added().endDate(), at(2024, 4, 1, 3));
}

TEST_F(AddFromListTest, TheCalendarIsTheChosenOneTheFilteredOneOrTheDefaultOne)
{
    PlovikViewController *list = showAddingList();
    const auto addedCalendar = [&] {
        choose(list, 4, 1);
        host.myNavigationController()->dismiss(false);
        return added().calendar().calendarIdentifier();
    };
    EXPECT_EQ(addedCalendar(), "home") << "none set: the store's default";
    setString("USERDEF_SETTINGS_DEF_CALENDAR", "work");
    EXPECT_EQ(addedCalendar(), "work");
    setString("USERDEF_SETTINGS_DEF_CALENDAR", "gone");
    EXPECT_EQ(addedCalendar(), "home") << "a calendar that is gone: the store's default";

    setString("USERDEF_SETTINGS_DEF_CALENDAR", "home");
    CalFilterUtil::setFilterWithCalId("work");
    EXPECT_EQ(addedCalendar(), "work") << "the filtered calendar";
    CalFilterUtil::cancelFilter();
    EXPECT_EQ(addedCalendar(), "home");

    // Chosen first for one add, then the usual calendar again.
    setInt("USERDEF_QUICKBAR_LPRESS_CALSEL", 1);
    tapSide(list, 3);
    time.advance(600);
    holdWidget(menuButton(list, 2), 300);
    ASSERT_EQ(host.pickers.size(), 1);
    time.advance(500);
    host.pickers.last()->choose(QStringLiteral("work"));
    time.advance(800);
    EXPECT_EQ(added().calendar().calendarIdentifier(), "work");
    EXPECT_EQ(added().startDate(), today(8));
    EXPECT_EQ(gestureHost.calls, QStringList{"upScreen:1"});
    host.myNavigationController()->dismiss(false);
    EXPECT_EQ(addedCalendar(), "home");
}

TEST_F(AddFromListTest, AnAddByUrlCommandTakesItsTextsAndTheReadLaterOrFilteredCalendarAndNoOtherAddDoes)
{
    setString("USERDEF_SETTINGS_AFTERREAD_CALENDAR", "work");
    setInt("USERDEF_QUICKBAR_QUICKENTRY", 1);
    PlovikViewController *list = showAddingList(1);
    auto *gestures = dynamic_cast<ListGestures *>(list->gestureHandler());
    ASSERT_NE(gestures, nullptr);
    gestures->doBtnAdd(QuickAddTime::urlCommand(QStringLiteral("Milk, 2 bottles"), QStringLiteral("the blue ones")));
    ASSERT_EQ(host.editors.size(), 1);
    EXPECT_EQ(added().title(), "Milk, 2 bottles");
    EXPECT_EQ(added().notes(), "the blue ones");
    EXPECT_EQ(added().calendar().calendarIdentifier(), "work");
    EXPECT_EQ(added().startDate(), at(2024, 3, 21, 9));
    EXPECT_EQ(editor()->quickMode, false);
    host.myNavigationController()->dismiss(false);

    // With the filter on, the filtered calendar, as a list add: an event in
    // another calendar would vanish from the lists at once.
    CalFilterUtil::setFilterWithCalId("home");
    gestures->doBtnAdd(QuickAddTime::urlCommand(QStringLiteral("Tea"), QString()));
    EXPECT_EQ(added().calendar().calendarIdentifier(), "home");
    host.myNavigationController()->dismiss(false);
    CalFilterUtil::cancelFilter();

    // Parameters a command left in the settings reach no other add.
    settings()->setObject(QStringList{QStringLiteral("title=Stale")}, QStringLiteral("USERDEF_SCHEME_URL_PARAS"));
    choose(list, 3, 1);
    EXPECT_TRUE(added().title().isEmpty());
    EXPECT_TRUE(added().notes().isEmpty());
    EXPECT_EQ(added().calendar().calendarIdentifier(), "home");
}

TEST_F(AddFromListTest, AnAddFromTheModalListFadesItsStrip)
{
    PlovikViewController *list = showAddingList(5);
    host.modal = list;
    choose(list, 5, 1);
    ASSERT_EQ(host.editors.size(), 1);
    EXPECT_EQ(added().startDate(), at(2024, 3, 25, 17));
    EXPECT_EQ(gestureHost.calls, QStringList{"closeBlack"});
}

} // namespace
