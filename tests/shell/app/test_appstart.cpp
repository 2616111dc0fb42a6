// The start in its order, the start-up check, the day tabs (driven with the
// mouse on the tab bar), the modal day list, the day moves, the mini
// calendar's seam and the search host, over the real day lists (offscreen).

#include "core/calendar/calfilterutil.h"
#include "core/dates/minicalrange.h"
#include "core/foundation/localizer.h"
#include "daylist/header/daytopbar.h"
#include "daylist/minical/minicaldaybutton.h"
#include "daylist/quickbar/quickbar.h"
#include "daylist/search/searchviewcontroller.h"
#include "daylist/rows/postponeopener.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/list/listrow.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"
#include "settings/calendars/calendarrow.h"
#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/calendars/choicecalendarview3.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "shell/changes/storechangehandler.h"
#include "shell/hosts/minicalendaradapter.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/tab/settingsviewcontroller.h"
#include "editing/editor/eventeditcelltextview.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "editing/postpone/postponefirstpage.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationbar.h"
#include "shell/screens/tabset.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/mousedriver.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbar.h"
#include "toolkit/navigation/tabbarcontroller.h"

#include <QLabel>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// The seven optional tab settings. setTabs writes every one of them, so a case states the whole
// tab set, not a change to the last one.
const QStringList kEveryTabKey = {"USERDEF_TABPREVIOUS_DISP", "USERDEF_YEST_DISP", "USERDEF_TOMORROW_DISP",
                                  "USERDEF_AFTER_DISP",       "USERDEF_TABNEXT_DISP", "USERDEF_TABPLUS_DISP",
                                  "USERDEF_TABPCALSEL_DISP"};

class AppStartTest : public DelegateTest
{
protected:
    void setTabs(const QStringList &on)
    {
        // Keys named in on get 1; every other key gets 0.
        for (const QString &key : kEveryTabKey)
            settings()->setInteger(on.contains(key) ? 1 : 0, key);
    }

    QStringList titles() const
    {
        QStringList out;
        for (const TabEntry &entry : delegate->tabs().entries())
            out << entry.title;
        return out;
    }

    void tapTab(int index)
    {
        TabBar *bar = delegate->tabBarController().tabBar();
        // Apart enough that two taps are never a double click.
        MouseDriver mouse;
        // The press lands at the centre of the item's rect in the bar's own coordinates.
        mouse.press(bar, bar->itemRect(index).center(), 1000);
        mouse.release();
    }

    int indexOf(TabEntry::Kind kind) const { return delegate->tabs().indexOfKind(kind); }

    // The calendar titles a calendar screen shows, in order.
    static QStringList titlesShown(const CalendarListScreen *screen)
    {
        QStringList shown;
        // Walks every section and row. Rows that are not CalendarRow widgets are skipped, so only
        // calendar titles are collected, in display order.
        for (int section = 0; section < screen->myTableView()->numberOfSections(); ++section)
            for (int row = 0; row < screen->myTableView()->numberOfRows(section); ++row)
                if (auto *cell = qobject_cast<CalendarRow *>(screen->myTableView()->rowWidget({section, row})))
                    shown << cell->title();
        return shown;
    }

    EventEditViewController *editorOfTodaysFirstRow(bool allDay);
    // Saves with a click on the editor's button and lets the lists settle.
    void save(EventEditViewController *editor);

    // A start with one event today at 15:00, settled; today's list.
    PlovikViewController *launchWithDentistToday()
    {
        // 15:00 to 16:00 on the fixture's day, so the event falls in today's timed section.
        addEvent("Dentist", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
        launch();
        settle();
        untilWaitViewGone();
        return delegate->screens().listAt(0);
    }

    void untilWaitViewGone()
    {
        // letWaitViewGo steps half a second at a time, up to 60 steps. The assert fails the test
        // when the wait view outlasts that, and a further half second lets its fade end.
        letWaitViewGo();
        ASSERT_FALSE(delegate->overlays().isShowWaitView());
        time->advanceSeconds(0.5);
    }

    // A launch with the walkthrough's setting and the steps recorded.
    QStringList launchRecorded()
    {
        QStringList steps;
        // The recorder writes into the local list by reference. It is removed before the return,
        // so no later step writes to a list that no longer exists.
        delegate->start().setLaunchStepRecorder([&steps](const QString &step) { steps << step; });
        launch();
        delegate->start().setLaunchStepRecorder(nullptr);
        return steps;
    }

    // A click on a row of the settings tab, scrolled into view first.
    void tapSettingsRow(int section, int row)
    {
        SettingsViewController *screen = delegate->others().settingsScreen();
        ASSERT_NE(screen, nullptr);
        SectionedList *list = screen->tableView();
        // Scrolls without animation so the row is in view before its rect is read.
        list->scrollToRow({section, row}, SectionedList::ScrollPosition::Middle, false);
        const QRect r = list->rowRect({section, row});
        MouseDriver mouse;
        // rowRect is in content coordinates. Subtracting contentOffset gives the row's y within
        // the viewport, where the press must land.
        mouse.press(list->viewport(), QPoint(90, r.center().y() - list->contentOffset()), 1000);
        mouse.release();
        settle();
    }

    void remakeDelegate()
    {
        // Lets the old delegate's loads end before it is destroyed. Clearing loads makes the
        // counts of the new delegate start at zero.
        settle();
        delegate.reset();
        loads.clear();
        makeDelegate();
    }
};

TEST_F(AppStartTest, TheStartRunsInItsOrderTodayAtOnceTheOtherTabsStaggered)
{
    setTabs({"USERDEF_YEST_DISP", "USERDEF_TOMORROW_DISP", "USERDEF_AFTER_DISP"});
    QList<std::pair<int, qint64>> asked;
    const QDateTime start = clock->now();
    // Replaces the fixture's recorder with one that also keeps the milliseconds since the start on
    // the fake clock.
    delegate->machinery().setLoadRecorder([&](int dayOffset) { asked.append({dayOffset, start.msecsTo(clock->now())}); });
    // A failed step leaves the loads of the tear-down behind: they must not reach asked.
    const auto stopRecording = qScopeGuard([this] { delegate->machinery().setLoadRecorder(nullptr); });

    const QStringList steps = launchRecorded();
    EXPECT_EQ(steps, (QStringList{"toolbarAtBottom", "notificationPermission", "externalCommands", "backFetchOff",
                                  "oneTimeCalChecked",
                                  "eventManager", "tabs", "window", "loads", "tomorrowAutoLoad", "launchImage",
                                  "observers", "eventMoveMenu", "timer", "miniCalDots", "needStartupCheck",
                                  "filterBadge", "dataMigration"}));
    // Three tabs on, plus the fixed today and settings tabs, gives five titles; today sits at
    // index 1 because yesterday precedes it.
    EXPECT_EQ(titles(), (QStringList{"YESTERDAY", "TODAY", "TOMORROW", "IN2DAYS", "SETTINGS"}));
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 1) << "today's tab, by its position";
    EXPECT_EQ(delegate->screens().viewControllerCurrent(), delegate->screens().listAt(1));
    EXPECT_TRUE(delegate->mainTimer().isRunning());
    const QPointer<QLabel> launchImage = qobject_cast<QLabel *>(delegate->start().defImageView());
    ASSERT_NE(launchImage, nullptr) << "the launch image fades";
    // Waits in real time, because the picture is made on another thread and reaches the label
    // later.
    ASSERT_TRUE(testenv::pumpUntil([&launchImage] { return launchImage && !launchImage->pixmap().isNull(); }))
        << "its picture arrives from the thread that drew it";
    EXPECT_EQ(launchImage->pixmap().deviceIndependentSize(), QSizeF(delegate->window().size()))
        << "drawn at the window's size";

    // Each load runs to its end before the clock moves on, as on a quick
    // machine: a list that refreshes while its load still runs loads again.
    for (int step = 0; step < 50; ++step) {
        // Fifty steps of 0.05 s cover 2.5 s of fake time, past the latest expected load at 2.1 s.
        time->advanceSeconds(0.05);
        ASSERT_TRUE(testenv::pumpUntil([this] { return !delegate->machinery().isEventLoading(); }));
    }
    // Each list asks for its load 0.1 s after its refresh1: today's and
    // yesterday's (the next turn) at once, tomorrow's 1.25 s and the day
    // after's 2.0 s after the start; no background load of tomorrow.
    ASSERT_EQ(asked.size(), 4) << [&] {
        QStringList told;
        for (const auto &[dayOffset, ms] : asked)
            told << QStringLiteral("day %1 at %2 ms").arg(dayOffset).arg(ms);
        return told.join(QStringLiteral(", ")).toStdString();
    }();
    // Worked from the delays: yesterday within 200 ms, tomorrow at 1.25 s + 0.1 s = 1350 ms, and
    // the day after at 2.0 s + 0.1 s = 2100 ms, each within 60 ms.
    EXPECT_EQ(asked[0].first, 0);
    EXPECT_EQ(asked[1].first, -1);
    EXPECT_LE(asked[1].second, 200);
    EXPECT_EQ(asked[2].first, 1);
    EXPECT_NEAR(asked[2].second, 1350, 60);
    EXPECT_EQ(asked[3].first, 2);
    EXPECT_NEAR(asked[3].second, 2100, 60);
    EXPECT_EQ(delegate->start().defImageView(), nullptr) << "gone after its fade";
    EXPECT_TRUE(settings()->boolForKey("NEED_STARTUPCHECK") == false) << "today's list ran the check when shown";
}

TEST_F(AppStartTest, WithoutATomorrowTabTomorrowLoadsInTheBackground)
{
    for (const bool tomorrowTab : {false, true}) {
        SCOPED_TRACE(tomorrowTab);
        if (tomorrowTab)
            remakeDelegate();
        setTabs(tomorrowTab ? QStringList{"USERDEF_TOMORROW_DISP"} : QStringList{});
        // Today's list asks for its load 0.1 s later, so right after the
        // step only tomorrow's can be queued, once the start's warm-up query
        // (on the same queue, in real time) is through.
        std::optional<bool> loadingAfterTheStep;
        // At tomorrowAutoLoad the recorder waits for the load queue to drain, so the start's
        // warm-up query is through. At launchImage it notes whether a load is running then.
        delegate->start().setLaunchStepRecorder([&](const QString &step) {
            if (step == QLatin1String("tomorrowAutoLoad"))
                ASSERT_TRUE(delegate->machinery().queue().waitUntilDrained(testenv::kHangGuardMs));
            else if (step == QLatin1String("launchImage"))
                loadingAfterTheStep = delegate->machinery().isEventLoading();
        });
        // Started directly, not through launch, so no pumping runs between the steps and the
        // recorded state is the one at that step.
        delegate->start().applicationDidFinishLaunching();
        delegate->start().setLaunchStepRecorder(nullptr);
        // A load runs just after the step only when there is no tomorrow tab; the background load
        // of tomorrow is that load.
        EXPECT_EQ(loadingAfterTheStep, std::optional<bool>(!tomorrowTab));
        // Two titles (today and settings) without the tomorrow tab, three with it.
        EXPECT_EQ(titles().size(), tomorrowTab ? 3 : 2);
    }
}

TEST_F(AppStartTest, AJapaneseDeviceSeesTheWalkthroughOnceAndCountsLaunchesUpTo999)
{
    struct Case
    {
        qint64 before;
        qint64 after;
    };
    setLanguage("ja");
    // The counter rises by one and stops at 999: 0 becomes 1, 998 becomes 999, and both 999 and
    // 1500 end at 999.
    const std::vector<Case> cases = {{0, 1}, {998, 999}, {999, 999}, {1500, 999}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            remakeDelegate();
        settings()->setInteger(cases[i].before, "keyOnegaiStrCnt");
        const QStringList steps = launchRecorded();
        EXPECT_EQ(settings()->integerForKey("keyOnegaiStrCnt"), cases[i].after);
        // Only the first launch shows the walkthrough. Later launches over the same settings
        // record no walkthrough step and hold no walkthrough view.
        EXPECT_EQ(steps.contains("walkthrough"), i == 0);
        EXPECT_EQ(delegate->start().walkthrough() != nullptr, i == 0);
    }
    // Paged through with taps, the walkthrough closes after its sixth panel.
    remakeDelegate();
    // Resetting this setting brings the walkthrough back on the next launch.
    settings()->setBool(false, "DISPLAYED_buildIntro");
    launch();
    QPointer<WalkthroughView> intro = delegate->start().walkthrough();
    ASSERT_TRUE(intro);
    EXPECT_EQ(WalkthroughView::panels().size(), 6);
    // The loop stops early once the view has gone, so a close before the sixth panel shows up as a
    // wrong panel count, not as a click on a deleted widget.
    for (int panel = 0; panel < 6 && intro; ++panel) {
        EXPECT_EQ(intro->currentPanel(), panel);
        QTest::mouseClick(intro, Qt::LeftButton, {}, intro->rect().center());
    }
    // Flushes deferred deletions so the guarded pointer can show that the view was deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(intro) << "closed after the last panel";
}

TEST_F(AppStartTest, AnEnglishDeviceNeitherCountsNorShowsTheWalkthrough)
{
    const QStringList steps = launchRecorded();
    // English launches skip the counting step altogether, so the counter keeps its default of 0.
    EXPECT_FALSE(steps.contains("launchCount"));
    EXPECT_FALSE(steps.contains("walkthrough"));
    EXPECT_EQ(settings()->integerForKey("keyOnegaiStrCnt"), 0);
}

TEST_F(AppStartTest, AFirstStartChoosesNoCalendarSoThatEveryCalendarShows)
{
    // Removes both the saved names and titles, and resets the manager's cached list, so the start
    // sees no choice at all.
    settings()->userDefault()->removeObjectForKey("choiceCalendarName");
    settings()->userDefault()->removeObjectForKey("choiceCalendarTitle");
    manager()->resetSelectedCalList();
    launch();
    EXPECT_FALSE(settings()->userDefault()->contains("choiceCalendarName")) << "no choice is made for the user";
    // With no choice stored, the selected list holds both of the fixture's calendars.
    QStringList shown;
    for (const EventCalendar &calendar : manager()->getSelectedCalList())
        shown << calendar.calendarIdentifier();
    EXPECT_EQ(shown, (QStringList{"home", "work"}));

    // A choice the user made stays.
    settings()->userDefault()->setValue("choiceCalendarName", QStringList{"work"});
    // The stored choice of "work" must survive a new delegate and a new launch unchanged.
    remakeDelegate();
    launch();
    EXPECT_EQ(settings()->userDefault()->value("choiceCalendarName").toStringList(), QStringList{"work"});
}

TEST_F(AppStartTest, RemindersAreOfTheCalendarsShownFromTheStartAndAfterTheFilterChanges)
{
    settings()->setInteger(2, "USERDEF_SETTINGS_NOTIFICATIONMODE"); // every timed event
    const CalendarEvent lunch = setup->addEvent("home", "lunch", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    const CalendarEvent call = setup->addEvent("work", "call", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
    const auto reminded = [this] {
        QStringList titles;
        // Only identifiers containing ":" are event keys. Each one maps to its event's title, and
        // the titles are sorted so the comparison ignores the order of posting.
        for (const QString &identifier : center->pendingIdentifiers()) {
            if (identifier.contains(QStringLiteral(":")))
                titles << manager()->eventWithEventkey(identifier).title();
        }
        titles.sort();
        return titles;
    };
    // The start has them once today's list has loaded, before any loss of the focus.
    launch();
    settle();
    EXPECT_EQ(reminded(), (QStringList{"call", "lunch"}));

    // The filter on one calendar: the next rebuild reminds of its events only.
    // A rebuild behind the leaving one (the filter's change told meanwhile)
    // posts its reminders once its question is answered on the load queue.
    const auto resign = [this] {
        // A loss of focus followed by a second of fake time passes the resign delay, so the app
        // becomes inactive and rebuilds its reminders.
        delegate->lifecycle().focusLost();
        time->advanceSeconds(1);
        ASSERT_FALSE(delegate->lifecycle().isActive());
        settle();
    };
    // Filtered to "work", the rebuild keeps the 15:00 "call" only.
    CalFilterUtil::setFilterWithCalId(QStringLiteral("work"));
    resign();
    EXPECT_EQ(reminded(), QStringList{"call"});
    // With the filter released and the app active again, the next resign reminds of both events.
    CalFilterUtil::cancelFilter();
    becomeActive();
    resign();
    EXPECT_EQ(reminded(), (QStringList{"call", "lunch"}));
    Q_UNUSED(lunch);
    Q_UNUSED(call);
}

TEST_F(AppStartTest, TheStartupCheckForgetsAGoneCalendarOnlyWhenTheStoreWasReadInFull)
{
    struct Case
    {
        const char *name;
        bool readInFull;
        QString language;
        bool forgotten;
        bool toast;
    };
    const std::vector<Case> cases = {
        {"read in full, English", true, "en", true, false},
        {"read in full, Japanese", true, "ja", true, true},
        {"a source unreadable", false, "ja", false, false},
    };
    // One launch serves all cases; each case only reruns the check.
    launch();
    settle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        // The fake store reports whether it read every source, which decides whether a missing
        // calendar may be forgotten.
        storeState->readInFull = c.readInFull;
        // "gone" matches none of the fixture's calendars and "home" does. Only the first may be
        // removed, and only when the store was read in full.
        settings()->setString("gone", "USERDEF_SETTINGS_DEF_CALENDAR");
        settings()->setString("home", "USERDEF_SETTINGS_AFTERREAD_CALENDAR");
        // Kept so that a toast left over from an earlier case does not count as this case's toast.
        const QString before = delegate->overlays().toasts().strPrevMes();
        settings()->setBool(true, "NEED_STARTUPCHECK");
        delegate->startupCheck().startupCheckProc();
        EXPECT_EQ(settings()->objectForKey("USERDEF_SETTINGS_DEF_CALENDAR").isValid(), !c.forgotten);
        EXPECT_EQ(settings()->stringForKey("USERDEF_SETTINGS_AFTERREAD_CALENDAR"), "home") << "an existing one stays";
        const QString toast = delegate->overlays().toasts().strPrevMes();
        // Only the Japanese, read-in-full case shows a new toast naming the default calendar; the
        // English case forgets silently.
        EXPECT_EQ(toast != before && toast.contains("デフォルトカレンダー"), c.toast) << toast.toStdString();
        EXPECT_FALSE(settings()->boolForKey("NEED_STARTUPCHECK"));
        EXPECT_FALSE(settings()->boolForKey("STARTUPCHECK"));
        time->advanceSeconds(4);
    }
    // A store listing no calendar at all says nothing either.
    storeState->readInFull = true;
    // A store that reads in full but lists no calendar leaves the setting at "gone".
    storeState->listsCalendars = false;
    settings()->setString("gone", "USERDEF_SETTINGS_DEF_CALENDAR");
    delegate->startupCheck().startupCheckProc();
    EXPECT_EQ(settings()->stringForKey("USERDEF_SETTINGS_DEF_CALENDAR"), "gone");
}

TEST_F(AppStartTest, ARunThatDiedInsideTheChecksSkipsThemOnceAndSaysSo)
{
    launch();
    settle();
    // STARTUPCHECK still set marks a run that ended inside the checks. Removing USERDEF_LASTSTART
    // shows that the skipped run still records its start.
    settings()->setBool(true, "STARTUPCHECK");
    settings()->removeObjectForKey("USERDEF_LASTSTART");
    delegate->startupCheck().startupCheckProc();
    EXPECT_FALSE(settings()->boolForKey("STARTUPCHECK"));
    EXPECT_TRUE(settings()->objectForKey("USERDEF_LASTSTART").isValid()) << "the start is recorded";
    EXPECT_NE(delegate->overlays().toasts().strPrevMes(), L("STARTUPERROR0"));
    // The toast comes only after a delay; 5.1 s of fake time brings it.
    time->advanceSeconds(5.1);
    EXPECT_EQ(delegate->overlays().toasts().strPrevMes(), L("STARTUPERROR0"));
    // Each language must have its own sentence for the message key, not the key itself.
    for (const char *language : {"en", "ja"}) {
        setLanguage(QString::fromLatin1(language));
        EXPECT_NE(L("STARTUPERROR0"), "STARTUPERROR0") << language << ": a sentence, not its key";
    }
}

TEST_F(AppStartTest, TheSettingsTabIsTitledInTheInterfacesLanguage)
{
    // The settings tab is the last tab; its title follows the interface language once the delegate
    // is made anew.
    for (const auto &[language, title] : {std::pair{"en", "SETTINGS"}, std::pair{"ja", "設定"}}) {
        setLanguage(QString::fromLatin1(language));
        remakeDelegate();
        launch();
        const TabBar *bar = delegate->tabBarController().tabBar();
        ASSERT_GT(bar->count(), 0);
        EXPECT_EQ(bar->item(bar->count() - 1).title, QString::fromUtf8(title)) << language;
    }
}

TEST_F(AppStartTest, TheTabSetFollowsTheSettingsWithThePhoneAndTabletTrims)
{
    struct Case
    {
        const char *name;
        QStringList on;
        bool tablet;
        QStringList titles;
    };
    const QStringList all = kEveryTabKey;
    // Counts behind the trims: four settings on plus today and settings is six, and the phone
    // drops the next-day button to reach five. With all seven on, the phone keeps five plus
    // settings and the tablet keeps six plus settings.
    const std::vector<Case> cases = {
        {"only the fixed ones", {}, false, {"TODAY", "SETTINGS"}},
        {"five on a phone: the next-day button goes",
         {"USERDEF_TABPREVIOUS_DISP", "USERDEF_YEST_DISP", "USERDEF_TOMORROW_DISP", "USERDEF_TABNEXT_DISP"},
         false,
         {"PREVIOUS", "YESTERDAY", "TODAY", "TOMORROW", "SETTINGS"}},
        {"all on a phone: three go, five stay",
         all,
         false,
         {"PREVIOUS", "YESTERDAY", "TODAY", "TOMORROW", "IN2DAYS", "SETTINGS"}},
        {"all on a tablet: six stay",
         all,
         true,
         {"PREVIOUS", "YESTERDAY", "TODAY", "TOMORROW", "IN2DAYS", "NEXT", "SETTINGS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTabs(c.on);
        QStringList got;
        for (const TabEntry &entry : TabSet::entries(c.tablet))
            got << entry.title;
        EXPECT_EQ(got, c.titles);
    }
    // In these cases a title of up to four letters stays whole and a longer one is cut to its
    // first three.
    EXPECT_EQ(AppTabs::badgeForTitle("Private"), "Pri");
    EXPECT_EQ(AppTabs::badgeForTitle("Work"), "Work");
    EXPECT_EQ(AppTabs::badgeForTitle("Worker"), "Wor");
}

TEST_F(AppStartTest, DayButtonsActWithoutBeingSelectedAndMoveThroughModalLists)
{
    setTabs({"USERDEF_TABPREVIOUS_DISP", "USERDEF_TOMORROW_DISP", "USERDEF_TABNEXT_DISP"});
    launch();
    settle();
    // NEXT and PREVIOUS are buttons in the bar, not days.
    ASSERT_EQ(titles(), (QStringList{"PREVIOUS", "TODAY", "TOMORROW", "NEXT", "SETTINGS"}));
    const int next = indexOf(TabEntry::Kind::NextDayButton);
    const int previous = indexOf(TabEntry::Kind::PrevDayButton);

    // From today the next-day button selects tomorrow's tab, because tomorrow has one.
    tapTab(next);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 2) << "tomorrow has a tab: it is selected";
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr);
    // From tomorrow the next day has no tab, so a modal list opens, with no tab selected (index
    // -1).
    tapTab(next);
    ASSERT_NE(delegate->screens().modalCalView(), nullptr) << "the day after has no tab: a modal list";
    EXPECT_EQ(delegate->screens().modalCalView()->flgDayOffset(), 2);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), -1);
    EXPECT_EQ(delegate->screens().frontCurrentView(), delegate->screens().modalCalView());
    // The old day slides away as a picture over the new list, then goes.
    EXPECT_FALSE(delegate->screens().modalCalView()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).isEmpty());
    // After 0.4 s the slide has ended and the picture of the old day is no longer a direct child.
    time->advanceSeconds(0.4);
    testenv::pumpTurns();
    EXPECT_TRUE(delegate->screens().modalCalView()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).isEmpty());

    // Off a day tab the button first goes back to the day tab, 0.2 s later.
    tapTab(previous);
    // 0.25 s covers the 0.2 s delay.
    time->advanceSeconds(0.25);
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 2);
    EXPECT_NE(delegate->screens().selectedTabIndex(), previous) << "a button is never selected";
    settle();
}

TEST_F(AppStartTest, TheDayMovesStopAtTheEndsOfTheMiniCalendarRange)
{
    launch();
    settle();
    // Opens the last day the mini calendar allows; a further move must keep the same modal list.
    delegate->screens().openListViewTargetdateOffset(MiniCalRange::maxOffset());
    PlovikViewController *last = delegate->screens().modalCalView();
    ASSERT_NE(last, nullptr);
    delegate->screens().moveNextDayView();
    EXPECT_EQ(delegate->screens().modalCalView(), last) << "nothing beyond the last day";
    delegate->screens().openListViewTargetdateOffset(MiniCalRange::minOffset());
    PlovikViewController *first = delegate->screens().modalCalView();
    delegate->screens().movePrevDayView();
    EXPECT_EQ(delegate->screens().modalCalView(), first);
    settle();
}

TEST_F(AppStartTest, TheModalListLiesOverTheTabsAboveItsStrip)
{
    launch();
    settle();
    // Tomorrow has a tab, so no modal opens and its tab is selected.
    delegate->screens().openListViewTargetdateOffset(1);
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr) << "tomorrow has a tab";
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 1);

    delegate->screens().openListViewTargetdateOffset(5);
    PlovikViewController *modal = delegate->screens().modalCalView();
    ASSERT_NE(modal, nullptr);
    // The strip is 49 px high and lies along the bottom of the tab bar controller: y is its height
    // minus 49, across its full width.
    EXPECT_EQ(delegate->screens().modalStripHeight(), 49);
    const QSize size = delegate->tabBarController().size();
    EXPECT_EQ(delegate->screens().modalBtmBlackView()->geometry(), QRect(0, size.height() - 49, size.width(), 49));
    EXPECT_EQ(modal->geometry(), delegate->screens().modalListFrame());
    EXPECT_EQ(modal->parentWidget(), &delegate->tabBarController());
    settle();

    // A strip without a layer has never been faded and counts as fully opaque, 1.0.
    const auto stripAlpha = [this] {
        const ViewLayer *layer = ViewLayer::existing(delegate->screens().modalBtmBlackView());
        return layer ? layer->opacity() : 1.0;
    };
    EXPECT_DOUBLE_EQ(stripAlpha(), 0.5);

    // An add from the modal list fades the strip while the editor is up; the
    // list in view brings it back when the editor has gone.
    MouseDriver mouse;
    // The modal list's own add button, so the strip's fade is tied to that list.
    QWidget *add = modal->topBar()->btnAdd();
    mouse.press(add, add->rect().center(), 1000);
    mouse.release();
    // The editor slides in, then the title entry once the editor stands.
    time->advanceSeconds(1.0);
    // A second covers the editor's slide and the title entry that follows it.
    settle();
    // The untitled event starts in title entry; its cancel leaves the editor.
    auto *entry = qobject_cast<TextViewInputViewController *>(delegate->navigationStack().presentedScreen());
    ASSERT_NE(entry, nullptr) << "the add button opens the editor in title entry";
    auto *editor = qobject_cast<EventEditViewController *>(entry->presentingViewController());
    ASSERT_NE(editor, nullptr) << "the add button presents the editor";
    EXPECT_DOUBLE_EQ(stripAlpha(), 0.0);
    // Cancelling the title entry returns to the editor; cancelling the editor then presents
    // nothing, and the strip is back at 0.5.
    mouse.press(entry->cancelItem(), entry->cancelItem()->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(0.8);
    settle();
    ASSERT_EQ(delegate->navigationStack().presentedScreen(), editor);
    QWidget *cancel = editor->cancelItem();
    mouse.press(cancel, cancel->rect().center(), 1000);
    mouse.release();
    settle();
    EXPECT_EQ(delegate->navigationStack().presentedScreen(), nullptr);
    EXPECT_DOUBLE_EQ(stripAlpha(), 0.5);

    // Guarded so its deletion can be seen after the deferred deletes are flushed.
    QPointer<PlovikViewController> gone(modal);
    tapTab(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone) << "selecting a tab closes the modal list";
    EXPECT_EQ(delegate->screens().modalBtmBlackView(), nullptr);
}

TEST_F(AppStartTest, TheFilterButtonChoosesACalendarShowsItsBadgeAndReleasesIt)
{
    setTabs({"USERDEF_TOMORROW_DISP", "USERDEF_TABPCALSEL_DISP"});
    launch();
    settle();
    const int filter = indexOf(TabEntry::Kind::FilterButton);
    ASSERT_GE(filter, 0);
    // Asked afresh at each use, since the presented screen changes as the picker opens and closes.
    const auto picker = [this] { return qobject_cast<ChoiceCalendarView3 *>(delegate->navigationStack().presentedScreen()); };
    MouseDriver mouse;
    const auto click = [&](QWidget *widget) {
        ASSERT_NE(widget, nullptr);
        mouse.press(widget, widget->rect().center(), 1000);
        mouse.release();
    };

    tapTab(filter);
    ASSERT_NE(picker(), nullptr) << "the calendar picker is presented";
    // Half a second lets the picker finish coming in before its rows are read.
    time->advanceSeconds(0.5);
    EXPECT_TRUE(picker()->useNoAvailableCalendar());
    EXPECT_EQ(picker()->cancelButton()->text(), "release the filter");
    CalendarRow *work = picker()->rowForCalendar("work");
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(work->isChecked());
    // Counted before the choice, so the reload of every list shows as a rise.
    const int loadsBefore = int(loads.size());
    // A click on the row's label sets the filter and the badge at once, before any settling.
    click(work->textLabel());
    EXPECT_EQ(CalFilterUtil::filterdCalId(), "work");
    EXPECT_EQ(delegate->tabBarController().badge(filter), "Work");
    settle();
    EXPECT_EQ(picker(), nullptr) << "dismissed";
    EXPECT_GT(int(loads.size()), loadsBefore) << "every list reloads";
    // 1.1 s later the bar has gone back to today's tab at index 0.
    time->advanceSeconds(1.1);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 0) << "the bar goes back to the day tab";

    // Reopened, the picker marks the filter's calendar, and its cancel button releases the filter
    // and clears the badge.
    tapTab(filter);
    ASSERT_NE(picker(), nullptr);
    time->advanceSeconds(0.5);
    ASSERT_NE(picker()->rowForCalendar("work"), nullptr);
    EXPECT_TRUE(picker()->rowForCalendar("work")->isChecked()) << "the filter's calendar is marked";
    click(picker()->cancelButton());
    EXPECT_TRUE(CalFilterUtil::filterdCalId().isEmpty());
    EXPECT_EQ(delegate->tabBarController().badge(filter), "");
    settle();
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(AppStartTest, TheSettingsPagesOpenTheCalendarScreensAndTheBackgroundClosesThem)
{
    setTabs({"USERDEF_TOMORROW_DISP", "USERDEF_TABPCALSEL_DISP"});
    launch();
    settle();
    const int filter = indexOf(TabEntry::Kind::FilterButton);
    CalFilterUtil::setFilterWithCalId("work");
    // Shows the badge for the filter set directly above, so page 23 can be seen removing it.
    delegate->tabs().resetSiboriBadge();
    ASSERT_EQ(delegate->tabBarController().badge(filter), "Work");
    NavigationStack &navigation = delegate->navigationStack();
    MouseDriver mouse;

    // Page 23: the filter ends, its badge goes, the choice list comes.
    ASSERT_TRUE(delegate->others().swithSettingTabWithMenuNo(23));
    // The jump to a settings page completes after a delay; 0.6 s covers it.
    time->advanceSeconds(0.6);
    settle();
    auto *list = qobject_cast<choicecalendarView *>(navigation.topScreen());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(CalFilterUtil::isFilterd());
    EXPECT_EQ(delegate->tabBarController().badge(filter), "");
    EXPECT_EQ(list->saveKeyCalName(), "choiceCalendarName");
    EXPECT_EQ(titlesShown(list), (QStringList{"Home", "Work"}));
    // Cleared so that the tap below is what sets it.
    delegate->tabs().flgAllEventNeedReload = false;
    // SetUp chose both calendars; the tap unchecks "work" and leaves only "home".
    QWidget *work = list->rowForCalendar("work")->textLabel();
    mouse.press(work, work->rect().center(), 1000);
    mouse.release();
    EXPECT_EQ(settings()->userDefault()->stringArrayForKey("choiceCalendarName"), QStringList{"home"});
    EXPECT_TRUE(delegate->tabs().flgAllEventNeedReload) << "the lists reload at the next tab";

    // Its colour screen above it; the background closes both, colour first.
    QWidget *colour = list->rowForCalendar("home")->colorMark();
    // The colour mark opens that calendar's colour screen above the list.
    mouse.press(colour, colour->rect().center(), 1000);
    mouse.release();
    settle();
    ASSERT_NE(qobject_cast<SettingCalColorViewController *>(navigation.topScreen()), nullptr);
    // Cleared on the first two lists so that the marking by the background step is what the
    // expectation sees.
    for (int tab = 0; tab < 2; ++tab)
        delegate->screens().listAt(tab)->setFlgNeedReload(false);
    // The background step pops the colour screen and the list, down to the settings root.
    delegate->steps().applicationDidEnterBackground();
    settle();
    EXPECT_EQ(navigation.depth(), 1) << "the colour screen and the list were popped";
    EXPECT_TRUE(delegate->screens().listAt(0)->flgNeedReload()) << "leaving the list marked every list";
    delegate->steps().applicationWillEnterForeground();
    settle();

    // Page 34: the calendar for new events.
    ASSERT_TRUE(delegate->others().swithSettingTabWithMenuNo(34));
    // Page 34 is the picker of the calendar for new events; choosing a row saves it and closes the
    // picker.
    time->advanceSeconds(0.6);
    settle();
    auto *picker = qobject_cast<choicecalendarView2 *>(navigation.topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->userdefKey(), "USERDEF_SETTINGS_DEF_CALENDAR");
    QWidget *home = picker->rowForCalendar("home")->textLabel();
    mouse.press(home, home->rect().center(), 1000);
    mouse.release();
    settle();
    EXPECT_EQ(settings()->stringForKey("USERDEF_SETTINGS_DEF_CALENDAR"), "home");
    EXPECT_EQ(navigation.depth(), 1) << "the picker closed itself";
}

TEST_F(AppStartTest, EnteringTheSettingsTabAndLeavingItRebuildsTheTabs)
{
    setTabs({"USERDEF_TOMORROW_DISP"});
    launch();
    settle();
    const int settingsTab = indexOf(TabEntry::Kind::Settings);
    QPointer<SettingsViewController> screen = delegate->others().settingsScreen();
    const int menus = delegate->others().eventMoveViewGeneration();

    // Entering the settings tab marks the tab bar for a rebuild and makes a new postpone menu, one
    // generation on.
    tapTab(settingsTab);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), settingsTab);
    EXPECT_TRUE(screen->isDisplayed());
    EXPECT_TRUE(delegate->tabs().flgResetTabBar);
    EXPECT_EQ(delegate->others().eventMoveViewGeneration(), menus + 1) << "a new postpone menu";

    // Changed while on the settings tab, so the rebuild on leaving picks them up.
    setTabs({"USERDEF_YEST_DISP", "USERDEF_TOMORROW_DISP"});
    tapTab(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen) << "the set was built anew";
    EXPECT_EQ(titles(), (QStringList{"YESTERDAY", "TODAY", "TOMORROW", "SETTINGS"}));
    EXPECT_FALSE(delegate->tabs().flgResetTabBar);
    // After 0.3 s the rebuilt set has gone to today, at index 1 behind yesterday.
    time->advanceSeconds(0.3);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 1) << "a rebuild ends on today";

    // The jump to a settings page.
    ASSERT_TRUE(delegate->others().swithSettingTabWithMenuNo(12));
    // Page 12 selects the settings tab at once, index 3 in YESTERDAY, TODAY, TOMORROW, SETTINGS;
    // its page is pushed 0.6 s later.
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 3);
    EXPECT_EQ(delegate->navigationStack().depth(), 1);
    time->advanceSeconds(0.6);
    EXPECT_EQ(delegate->navigationStack().depth(), 2) << "the page of setting 12";
    EXPECT_FALSE(delegate->navigationStack().isBarHidden());
    EXPECT_TRUE(delegate->tabs().flgResetTabBar);
    settle();
}

TEST_F(AppStartTest, ATabChosenRightAfterTheStartStaysChosenWithItsBar)
{
    setTabs({"USERDEF_TOMORROW_DISP"});
    launch();
    const int settingsTab = indexOf(TabEntry::Kind::Settings);
    // Before the built tab set has gone to today.
    tapTab(settingsTab);
    // Tapped before any settling, the choice must survive the start's move to today.
    time->advanceSeconds(1);
    settle();
    EXPECT_EQ(delegate->screens().selectedTabIndex(), settingsTab);
    EXPECT_TRUE(delegate->others().settingsScreen()->isVisible());
    EXPECT_FALSE(delegate->navigationStack().isBarHidden());
}

TEST_F(AppStartTest, ADayListAppearingLateLeavesTheSettingsTheirBar)
{
    setTabs({"USERDEF_TOMORROW_DISP"});
    launch();
    settle();
    NavigationStack &navigation = delegate->navigationStack();
    // Tomorrow's list comes on screen and hides the bar a moment later; the
    // settings are chosen within that moment.
    tapTab(1);
    // The second tap comes before tomorrow's list hides the bar, so that late hide must not reach
    // the settings.
    tapTab(indexOf(TabEntry::Kind::Settings));
    ASSERT_FALSE(navigation.isBarHidden());
    time->advanceSeconds(1);
    settle();
    EXPECT_FALSE(navigation.isBarHidden()) << "the settings rows stay where they were drawn";

    // Back on a day list, the bar is hidden again after the same wait.
    tapTab(0);
    time->advanceSeconds(1);
    settle();
    EXPECT_TRUE(navigation.isBarHidden()) << "a day list on screen hides it";
}

TEST_F(AppStartTest, TheSettingsTabIsTheSettingsScreenWithItsBadgeAndGroups)
{
    setTabs({"USERDEF_TOMORROW_DISP"});
    launch();
    settle();
    const int settingsTab = indexOf(TabEntry::Kind::Settings);
    // A fresh install has unread notices, so the tab carries the "new" badge.
    EXPECT_EQ(delegate->tabBarController().badge(settingsTab), "new") << "unread notices on a fresh install";
    tapTab(settingsTab);
    settle();
    SettingsViewController *screen = delegate->others().settingsScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    NavigationStack &navigation = delegate->navigationStack();
    EXPECT_FALSE(navigation.isBarHidden());
    EXPECT_EQ(navigation.navigationBar()->title(), L("SETTINGS"));

    tapSettingsRow(0, SettingsViewController::GroupNotif);
    // The notification group opens as a sub screen with four rows.
    auto *group = qobject_cast<SettingSubViewController *>(navigation.topScreen());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->tableView()->numberOfRows(0), 4);
    navigation.pop(false);
    settle();
    EXPECT_EQ(delegate->tabBarController().badge(settingsTab), "new") << "four notices left";
}

TEST_F(AppStartTest, ReInitialisingTheSettingsInEnglishBuildsTheTabsAnew)
{
    setTabs({"USERDEF_TOMORROW_DISP"});
    launch();
    settle();
    tapTab(indexOf(TabEntry::Kind::Settings));
    settle();
    QPointer<SettingsViewController> screen = delegate->others().settingsScreen();
    // Set to 0 so that reading 1 afterwards shows the re-initialisation wrote it.
    settings()->setInteger(0, "USERDEF_ALIVE");
    tapSettingsRow(1, SettingsViewController::ForceAliveSet);
    // The alert is answered through the recording presenter, with the button text in the current
    // language.
    ASSERT_TRUE(alerts->choose(L("SETTINGS2_FORCEALIVESET_MES2")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_FALSE(screen) << "the tabs were built anew";
    EXPECT_NE(delegate->others().settingsScreen(), nullptr);
    EXPECT_EQ(settings()->userDefault()->integerForKey("USERDEF_ALIVE"), 1);
    time->advanceSeconds(0.3);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 0) << "a rebuild ends on today";
}

TEST_F(AppStartTest, ReInitialisingTheSettingsInJapaneseQuitsWithTheTicksSaved)
{
    setLanguage("ja");
    remakeDelegate();
    setTabs({"USERDEF_TOMORROW_DISP"});
    settings()->setBool(true, "DISPLAYED_buildIntro");
    launch();
    settle();
    becomeActive();
    tapTab(indexOf(TabEntry::Kind::Settings));
    settle();
    settings()->setInteger(0, "USERDEF_ALIVE");
    // A tick set just before; the quit must save it.
    manager()->setCheckWithKey(kTick);
    QSignalSpy terminated(delegate.get(), &PlovikAppDelegate::terminated);

    tapSettingsRow(1, SettingsViewController::ForceAliveSet);
    ASSERT_TRUE(alerts->choose(L("SETTINGS2_FORCEALIVESET_MES2")));
    EXPECT_EQ(alerts->last().title, "設定を初期化します");
    EXPECT_EQ(terminated.size(), 0) << "only once the alert is answered";
    // The answer "OK" to the second alert starts the quit; the terminated signal follows
    // asynchronously, hence the wait.
    ASSERT_TRUE(alerts->choose("OK"));
    ASSERT_TRUE(testenv::pumpUntil([&] { return terminated.size() == 1; }));
    // The value is written both to the standard defaults and to the keychain mirror.
    EXPECT_EQ(storage->standardDefaults()->integerForKey("USERDEF_ALIVE"), 1);
    EXPECT_EQ(storage->keychainMirror()->integerForKey("USERDEF_ALIVE"), 1);
    // Dropping the manager makes the next manager() read the tick back from storage.
    EventManager::dropManager();
    EXPECT_TRUE(manager()->getCheckWithEventkey(kTick)) << "the tick was saved on the way out";
}

// A mini calendar that records what the application does with it.
class RecordingMiniCalendar final : public MiniCalendarScreen
{
public:
    // The root is 375×600 and the base is 355×300 at (10, 40); the black view covers the whole
    // root.
    RecordingMiniCalendar()
    {
        base = new QWidget(&root);
        black = new QWidget(&root);
        root.resize(375, 600);
        base->setGeometry(10, 40, 355, 300);
        black->setGeometry(0, 0, 375, 600);
    }
    QWidget *view() override { return &root; }
    QWidget *calBaseView() override { return base; }
    QWidget *backBlackView() override { return black; }
    void refreshBtns() override { calls << "refreshBtns"; }
    bool flgNeedReload() const override { return needReload; }
    void setFlgNeedReload(bool value) override { needReload = value; }
    // Keeps only the latest counts per day offset.
    void setDotsWithOffset(int dayOffset, int cnt, int uncompCnt) override { dots[dayOffset] = {cnt, uncompCnt}; }
    // Recorded as text, so the order of set and fade calls can be compared as a list.
    void allBtnsSetAlpha(double alpha) override { calls << QStringLiteral("alpha:%1").arg(alpha); }
    void allBtnsAnimateAlpha(double alpha, double) override { calls << QStringLiteral("fadeTo:%1").arg(alpha); }

    QWidget root;
    QWidget *base;
    QWidget *black;
    bool needReload = true;
    QStringList calls;
    std::map<int, std::pair<int, int>> dots;
};

TEST_F(AppStartTest, TheMiniCalendarIsHostedThroughItsSeam)
{
    RecordingMiniCalendar *grid = nullptr;
    // The factory hands ownership to the caller and keeps a raw pointer to what it made, for the
    // checks below.
    delegate->miniCalendar().setMiniCalendarFactory([&grid] {
        auto made = std::make_unique<RecordingMiniCalendar>();
        grid = made.get();
        return made;
    });
    launch();
    settle();
    // 3.1 s of fake time passes the 3 s moment of the marks that make the grid.
    time->advanceSeconds(3.1);
    settle();
    ASSERT_NE(grid, nullptr) << "the marks 3 s after the start made it";

    delegate->screens().openMinicalBot();
    EXPECT_TRUE(delegate->miniCalendar().isDispMinical());
    EXPECT_EQ(grid->root.parentWidget(), &delegate->tabBarController());
    testenv::pumpTurns();
    time->advanceSeconds(1.0);
    // Shown, it refreshes its buttons, sets them to alpha 0 and fades them to 1.
    EXPECT_EQ(grid->calls.mid(0, 3), (QStringList{"refreshBtns", "alpha:0", "fadeTo:1"}));
    EXPECT_EQ(grid->base->height(), 300) << "grown to its full height";

    // Selecting a tab closes it (it lies over the tab bar itself).
    delegate->tabs().didSelect(0);
    // The close is animated; 0.3 s ends it.
    testenv::pumpTurns();
    time->advanceSeconds(0.3);
    EXPECT_FALSE(delegate->miniCalendar().isDispMinical());
    settle();
}

TEST_F(AppStartTest, TheSearchScreenIsPushedOnceAndPoppedByItself)
{
    launch();
    settle();
    int made = 0;
    // Counts the screens made, to show that a second showSearchView reuses the first one.
    delegate->screens().setSearchScreenFactory([&made] {
        ++made;
        return new QWidget;
    });
    // Day 6 opens a modal list, which showSearchView must close.
    delegate->screens().openListViewTargetdateOffset(6);
    delegate->screens().showSearchView();
    delegate->screens().showSearchView();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr) << "an open modal list closes";
    EXPECT_EQ(delegate->navigationStack().topScreen(), delegate->screens().searchViewCon());
    // The pop clears searchViewCon at once; the stack is back to depth 1 only after the animation,
    // half a second later.
    time->advanceSeconds(0.5);
    delegate->screens().doPopViewController();
    EXPECT_EQ(delegate->screens().searchViewCon(), nullptr);
    time->advanceSeconds(0.5);
    EXPECT_EQ(delegate->navigationStack().depth(), 1);
    settle();
}

TEST_F(AppStartTest, TheSearchResultsFollowAnEditOfTheirEvent)
{
    const CalendarEvent dentist = addEvent("dentist", at(2024, 3, 22, 9), at(2024, 3, 22, 10));
    settings()->setInteger(0, "USERDEF_SETTINGS_PULLTO_SETTING"); // a pull reloads, on day lists
    launch();
    settle();
    delegate->screens().showSearchView();
    auto *search = dynamic_cast<SearchViewController *>(delegate->screens().searchViewCon());
    ASSERT_NE(search, nullptr);
    search->showResultList(QStringLiteral("dentist"));
    settle();
    PlovikViewController *results = search->resuliList();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->content().arEventLists().size(), 1);
    EXPECT_EQ(results->content().arEventLists().first().startDate(), at(2024, 3, 22, 9));
    EXPECT_EQ(results->refreshControl(), nullptr) << "no pull control that would do nothing";

    // Moved elsewhere (another program), then the reload of the list in front.
    CalendarEvent moved = setup->eventWithIdentifier(dentist.eventIdentifier());
    // Moved through the fixture's store, not through the app, to 11:00 to 12:00 on the following
    // day.
    moved.setStartDate(at(2024, 3, 23, 11));
    moved.setEndDate(at(2024, 3, 23, 12));
    ASSERT_TRUE(setup->saveEvent(moved, EventSpan::ThisEvent, true));
    // Clears the manager's cache so the reload reads the moved event from the store.
    manager()->clearEventCashe();
    // A reload of the list in front, offset 0, is what the search results must follow.
    delegate->machinery().refreshOrder(0);
    settle();
    ASSERT_EQ(results->content().arEventLists().size(), 1);
    EXPECT_EQ(results->content().arEventLists().first().startDate(), at(2024, 3, 23, 11))
        << "a row acts on the occurrence as it is now";
    delegate->screens().doPopViewController();
    settle();
}

} // namespace

namespace {

TEST_F(AppStartTest, TheDateOpensTheMiniCalendarWhoseDayOpensItsList)
{
    launch();
    settle();
    PlovikViewController *today = delegate->screens().listAt(0);
    ASSERT_NE(today, nullptr);
    MouseDriver mouse;
    QWidget *date = today->topBar()->btnTopMinicalOpen();
    mouse.press(date, date->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(1.0);
    ASSERT_TRUE(delegate->miniCalendar().isDispMinical());
    auto *adapter = dynamic_cast<MiniCalendarAdapter *>(delegate->miniCalendar().miniCalView());
    ASSERT_NE(adapter, nullptr);
    MiniCalViewController *grid = adapter->grid();
    EXPECT_EQ(grid->parentWidget(), &delegate->tabBarController());

    // A day without a tab opens as a modal list and the grid closes.
    const int day = std::min(5, MiniCalRange::maxOffset());
    // The day is capped at maxOffset, so the button exists even when the range is shorter than
    // five days; buttons are found by kTagBase plus the offset.
    MiniCalDayButton *button = grid->buttonWithTag(MiniCalViewController::kTagBase + day);
    ASSERT_NE(button, nullptr);
    mouse.press(button, button->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(0.5);
    ASSERT_NE(delegate->screens().modalCalView(), nullptr);
    EXPECT_EQ(delegate->screens().modalCalView()->flgDayOffset(), day);
    EXPECT_FALSE(delegate->miniCalendar().isDispMinical());
    settle();
}

// Esc leaves the day list that a day of the mini calendar laid over the
// tabs, for the tab it was opened from; an open quick-bar menu on it takes
// the first Esc, and under the mini calendar the list stays. Nothing else
// changes: no screen opens, no event is added.
TEST_F(AppStartTest, EscLeavesTheDayListOpenedFromTheMiniCalendar)
{
    setup->addEvent("home", "lunch", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    launch();
    settle();
    untilWaitViewGone();
    PlovikViewController *today = delegate->screens().listAt(0);
    ASSERT_NE(today, nullptr);
    const auto rowTitles = [](const PlovikViewController *list) {
        QStringList titles;
        for (const CalendarEvent &event : list->content().arEventLists())
            titles << event.title();
        return titles;
    };
    const QStringList todaysRows = rowTitles(today);
    ASSERT_EQ(todaysRows, QStringList{"lunch"});
    MouseDriver mouse;
    QWidget *date = today->topBar()->btnTopMinicalOpen();
    mouse.press(date, date->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(1.0);
    auto *adapter = dynamic_cast<MiniCalendarAdapter *>(delegate->miniCalendar().miniCalView());
    ASSERT_NE(adapter, nullptr);
    // Same capped day as in the previous test, so it has no tab.
    const int day = std::min(5, MiniCalRange::maxOffset());
    MiniCalDayButton *button = adapter->grid()->buttonWithTag(MiniCalViewController::kTagBase + day);
    ASSERT_NE(button, nullptr);
    mouse.press(button, button->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(0.5);
    settle();
    QPointer<PlovikViewController> modal = delegate->screens().modalCalView();
    ASSERT_FALSE(modal.isNull());
    // While the modal list is up, no tab is selected.
    ASSERT_EQ(delegate->screens().selectedTabIndex(), -1);

    // A quick-bar menu of that list first.
    auto *quickBar = dynamic_cast<QuickBar *>(modal->quickBarHandler());
    ASSERT_NE(quickBar, nullptr);
    // A side button of the quick bar opens its side menu.
    QWidget *side = quickBar->sideButton(3);
    mouse.press(side, side->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(0.6);
    ASSERT_TRUE(quickBar->isSideMenuOpen());
    // The first Esc goes to the open menu: the menu closes and the list stays.
    QTest::keyClick(delegate->window().windowHandle(), Qt::Key_Escape);
    time->advanceSeconds(0.6);
    EXPECT_FALSE(quickBar->isSideMenuOpen());
    ASSERT_FALSE(modal.isNull()) << "the list stays for the next Esc";
    EXPECT_EQ(delegate->screens().modalCalView(), modal.data());

    // Under the mini calendar, opened again from the list's date, the list stays too.
    QWidget *modalsDate = modal->topBar()->btnTopMinicalOpen();
    // The mini calendar opened from the modal list's own date lies over it; Esc with it open keeps
    // the list.
    mouse.press(modalsDate, modalsDate->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(1.0);
    ASSERT_TRUE(delegate->miniCalendar().isDispMinical());
    QTest::keyClick(delegate->window().windowHandle(), Qt::Key_Escape);
    time->advanceSeconds(0.5);
    ASSERT_FALSE(modal.isNull());
    EXPECT_EQ(delegate->screens().modalCalView(), modal.data());
    delegate->screens().closeMinical();
    time->advanceSeconds(0.5);
    ASSERT_FALSE(delegate->miniCalendar().isDispMinical());

    QTest::keyClick(delegate->window().windowHandle(), Qt::Key_Escape);
    // The third Esc closes the list, its strip and the modal, and returns to tab 0 with today's
    // rows unchanged and nothing presented.
    settle();
    EXPECT_TRUE(modal.isNull());
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr);
    EXPECT_EQ(delegate->screens().modalBtmBlackView(), nullptr);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 0) << "the tab it was opened from";
    EXPECT_EQ(delegate->screens().frontCurrentView(), today);
    EXPECT_TRUE(today->isVisible());
    EXPECT_EQ(rowTitles(today), todaysRows);
    EXPECT_EQ(delegate->navigationStack().presentedScreen(), nullptr) << "no editor of an added event";
    EXPECT_EQ(delegate->navigationStack().depth(), 1);
}

} // namespace

namespace {

// Starts, taps the first all-day or timed row of today's list and returns
// the editor the tap pushed (nullptr when none came).
EventEditViewController *AppStartTest::editorOfTodaysFirstRow(bool allDay)
{
    launch();
    settle();
    untilWaitViewGone();
    PlovikViewController *today = delegate->screens().listAt(0);
    // Row 0 of the all-day or the timed section; a missing list or row returns nullptr before any
    // tap.
    QWidget *row = today ? today->myTableView()->rowWidget(
                               {allDay ? today->ROW_ALLDAY() : today->ROW_NO_ALLDAY(), 0})
                         : nullptr;
    if (!row)
        return nullptr;
    MouseDriver mouse;
    QWidget *viewport = today->myTableView()->viewport();
    // The row's centre is mapped into viewport coordinates, where the list takes its presses.
    mouse.press(viewport, row->mapTo(viewport, row->rect().center()), 1000);
    mouse.release();
    time->advanceSeconds(0.5);
    // nullptr when the top screen is not an editor.
    return qobject_cast<EventEditViewController *>(delegate->navigationStack().topScreen());
}

void AppStartTest::save(EventEditViewController *editor)
{
    MouseDriver mouse;
    QWidget *done = editor->doneItem();
    QWidget &window = delegate->window();
    // The widget at the button's centre in the window must be the button itself, so nothing covers
    // it.
    EXPECT_EQ(window.childAt(done->mapTo(&window, done->rect().center())), done) << "Done is in reach";
    mouse.press(done, done->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(0.5);
    settle();
}

TEST_F(AppStartTest, ARowPushesTheEditorWhichSavesItsChanges)
{
    addEvent("Dentist", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
    EventEditViewController *editor = editorOfTodaysFirstRow(false);
    ASSERT_NE(editor, nullptr) << "a tap on a row pushes the editor";
    EXPECT_EQ(delegate->navigationStack().depth(), 2);
    auto *title = qobject_cast<EventEditCellTextView *>(
        editor->myTableview()->rowWidget({EventEditSections::TitleLocation, 0}));
    ASSERT_NE(title, nullptr);
    // The title row's text ends with a newline.
    EXPECT_EQ(title->inputtext()->toPlainText(), "Dentist\n");

    // Edited through the event the editor holds, not by typing, so the save is tested alone.
    editor->editedEvent().setTitle("Dentist (moved)");
    editor->editedEvent().setStartDate(at(2024, 3, 20, 17));
    editor->editedEvent().setEndDate(at(2024, 3, 20, 18));
    save(editor);
    EXPECT_EQ(delegate->navigationStack().depth(), 1) << "the editor closed itself";
    const CalendarEvent moved = findEvent("Dentist (moved)", at(2024, 3, 20, 17));
    ASSERT_FALSE(moved.isNull());
    EXPECT_EQ(moved.endDate(), at(2024, 3, 20, 18));
    // The list shows the saved event after the reload.
    PlovikViewController *today = delegate->screens().listAt(0);
    EXPECT_EQ(today->getEventSection(today->ROW_NO_ALLDAY(), 0).title(), "Dentist (moved)");
}

// A save keeps an all-day event all-day.
TEST_F(AppStartTest, TheEditorKeepsAnAllDayEventAllDay)
{
    // 00:00 to 23:59:59 with the all-day flag set.
    addEvent("Garbage day", at(2024, 3, 20, 0), at(2024, 3, 20, 23, 59, 59), true);
    EventEditViewController *editor = editorOfTodaysFirstRow(true);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->targetEvent().isAllDay());

    editor->editedEvent().setTitle("Garbage day (paper)");
    save(editor);
    const CalendarEvent saved = findEvent("Garbage day (paper)", at(2024, 3, 20, 0));
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(saved.isAllDay());
}

TEST_F(AppStartTest, WhileThePostponeMenuIsOpenAPoolingNeverCoversItWithTheWaitView)
{
    PlovikViewController *today = launchWithDentistToday();
    StoreChangeHandler &changes = delegate->changes();
    // A pooled change while today's day loads: the wait view would come up.
    const auto pooledWhileTodayLoads = [&] {
        // 30 s apart, so the two notices are not taken as one. With today's offset locked, the
        // second notice finds today loading, and the wait view's state is read at that moment.
        time->advanceSeconds(30);
        changes.eventStoreChanged();
        settle();
        // Released again after the reading, and the wait view is then let go.
        delegate->machinery().setLockR1_atOffset(0);
        time->advanceSeconds(1);
        changes.eventStoreChanged();
        const bool covered = delegate->overlays().isShowWaitView();
        delegate->machinery().removeLockR1_atOffset(0);
        untilWaitViewGone();
        return covered;
    };
    ASSERT_TRUE(pooledWhileTodayLoads()) << "without the menu the wait view covers the loading tab";

    // The menu opened as a row opens it.
    PostponeOpener opener(*today, *today->myTableView(), today->appdel().editing, today->appdel().screens);
    // Opens the menu on today's first event, as a tap on its row does.
    opener.tapAction(today->content().arEventLists().value(0), nullptr);
    time->advanceSeconds(1.0);
    ASSERT_TRUE(delegate->others().isShownEventMoveView());
    EXPECT_FALSE(pooledWhileTodayLoads());
    delegate->others().closeEventMoveView();
    time->advanceSeconds(2.0);
}

TEST_F(AppStartTest, ThePostponeMenuOpensOverItsListMovesTheEventAndIsMadeAnewInTheBackground)
{
    PlovikViewController *today = launchWithDentistToday();
    const int generation = delegate->others().eventMoveViewGeneration();
    auto *menu = dynamic_cast<EventMoveMenuViewController *>(delegate->others().eventMoveMenuViewController());
    ASSERT_NE(menu, nullptr);
    {
        PostponeOpener opener(*today, *today->myTableView(), today->appdel().editing, today->appdel().screens);
        opener.tapAction(today->content().arEventLists().value(0), nullptr);
        time->advanceSeconds(1.0);
        EXPECT_EQ(menu->view()->parentWidget(), today);
        EXPECT_TRUE(delegate->others().isShownEventMoveView());
        EXPECT_EQ(menu->firstPage()->lbltitle()->text(), "Dentist");

        MouseDriver mouse;
        // The Day row's button at index 2; its press moves the event to the next day at the same
        // time, 15:00 on the 21st.
        SkinButton *tomorrow = menu->firstPage()->button(PostponeRow::Day, 2);
        QWidget &window = delegate->window();
        EXPECT_EQ(window.childAt(tomorrow->mapTo(&window, tomorrow->rect().center())), tomorrow);
        mouse.press(tomorrow, tomorrow->rect().center(), 1000);
        mouse.release();
        time->advanceSeconds(2.0);
        EXPECT_EQ(menu->view()->parentWidget(), nullptr);
        EXPECT_FALSE(delegate->others().isShownEventMoveView());
    }
    // Reads the store directly for the 21st, so the move is checked apart from the lists.
    const auto store = EventManager::sharedManager()->eventStore();
    const QList<CalendarEvent> moved = store->eventsMatchingPredicate(
        store->predicateForEventsWithStartDate(at(2024, 3, 21, 0), at(2024, 3, 22, 0), std::nullopt));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().startDate(), at(2024, 3, 21, 15));

    // Entering the background makes a new one.
    delegate->lifecycle().windowHidden();
    // Set by the background's completion; the wait for it covers the making of the new menu.
    bool done = false;
    delegate->steps().whenBackgroundWorkDone([&done] { done = true; });
    ASSERT_TRUE(testenv::pumpUntil([&done] { return done; }));
    EXPECT_GT(delegate->others().eventMoveViewGeneration(), generation);
}

} // namespace
