// The application delegate's lifecycle over the wrapper on the fake store:
// what resigning saves, what the background stops and the foreground
// restarts, the days of use, a quit in the middle of a load, and the window
// that feeds it (offscreen).

#include "toolkit/navigation/navigationstack.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/gatecodec.h"

#include <QThread>

#include <thread>

namespace {

// Both cases run on one launched delegate. With the widget's flag at 0 the application's calendars
// are copied; with 1, the list saved under choiceCalendarNameWg is copied instead.
TEST_F(DelegateTest, ResigningSavesTablesRemindersSettingsAndAppGroupCopies)
{
    struct Case
    {
        const char *name;
        int widgetChoiceOn;
        QStringList expectedCalendars;
    };
    const std::vector<Case> cases = {
        {"the application's choice", 0, {"home", "work"}},
        {"the widget's own choice", 1, {"work"}},
    };
    launch();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings, the tick and the reminders are set again on each pass because the loop
        // reuses the same delegate.
        settings()->setInteger(c.widgetChoiceOn, "USERDEF_SELECT_CAL_Today_Enable");
        settings()->setObject(QStringList{"work"}, "choiceCalendarNameWg");
        settings()->setInteger(1, "USERDEF_ZURASI_TIME_MODE");
        settings()->setInteger(0, "USERDEF_SETTINGS_ICLOUD_USE");
        manager()->setCheckWithKey(kTick);
        // The pending requests are emptied first, so the ZEROEVENT check below can only pass if
        // resigning made the reminders again.
        center->removeAllPendingNotificationRequests();
        becomeActive();

        delegate->lifecycle().focusLost();
        // Losing focus does not resign at once: the fake time must pass kResignDelayMs, given in
        // milliseconds but advanced in seconds, before the lifecycle stops being active.
        time->advanceSeconds(AppLifecycle::kResignDelayMs / 1000.0);
        EXPECT_FALSE(delegate->lifecycle().isActive());

        EXPECT_FALSE(manager()->isChanged()) << "the tables were saved";
        EXPECT_EQ(gud("GUD_C_CALENDARS").toStringList(), c.expectedCalendars);
        EXPECT_EQ(gud("GUD_ZURASI_TIME_MODE").toInt(), 1);
        EXPECT_EQ(gud("USERDEF_SETTINGS_ICLOUD_USE").toInt(), 0);
        EXPECT_TRUE(gud("GUD_CHECKS").toMap().contains(kTick));
        const auto pending = center->pendingNotificationRequests();
        EXPECT_TRUE(std::any_of(pending.begin(), pending.end(),
                                [](const NotificationRequest &r) { return r.identifier == "ZEROEVENT"; }))
            << "the reminders were made anew";
    }
    // The tick reached the file.
    EventManager::dropManager();
    EXPECT_TRUE(manager()->getCheckWithEventkey(kTick));
}

TEST_F(DelegateTest, TheBackgroundStopsTimerObserversAndLoadsAndTheForegroundRestartsThem)
{
    addTabs();
    launch();
    settle();
    const QString storeChanged = EventStore::changedNotification();
    const int toastObserversBefore = observers("NOTIFICATION_TOAST_CALL");
    // The reminders follow the store in every state; the lists only in front.
    const int reminders = 1;
    EXPECT_EQ(scheduler->activeCount(MainTimer::kTickMs), 1);
    EXPECT_EQ(observers(storeChanged), reminders + 1);
    becomeActive();

    // Going away with a load on the queue and the wait view up.
    holdQueue(delegate->machinery().queue());
    delegate->overlays().showWaitView();
    bool workDone = false;
    delegate->lifecycle().windowHidden();
    delegate->steps().whenBackgroundWorkDone([&workDone] { workDone = true; });

    EXPECT_EQ(delegate->lifecycle().state(), AppLifecycle::State::Background);
    EXPECT_EQ(scheduler->activeCount(MainTimer::kTickMs), 0) << "the timer stopped on the main thread";
    EXPECT_EQ(observers(storeChanged), reminders);
    EXPECT_EQ(observers("NOTIFICATION_TOAST_CALL"), toastObserversBefore) << "toasts still show";
    EXPECT_TRUE(settings()->boolForKey("NEED_STARTUPCHECK"));
    EXPECT_EQ(posts, QStringList{"background"});
    EXPECT_FALSE(workDone) << "the main thread did not wait for the queue";
    // The callback runs only once the held work ends; the wait view is then hidden by a call that
    // was posted, which needs a further turn of the loop.
    ASSERT_TRUE(testenv::pumpUntil([&] { return workDone; }));
    // The wait view goes by a call the end of the work posted: its turn.
    testenv::pumpTurns();
    EXPECT_FALSE(delegate->machinery().isEventLoading());
    EXPECT_FALSE(delegate->overlays().isShowWaitView());

    // Coming back.
    delegate->machinery().setLockR1_atOffset(7);
    settings()->setBool(true, "ONETIME_CAL_CHECKED");
    // Today's load count is taken now so that the reload after the foreground can be seen as
    // exactly one more.
    const int todayLoads = loadsOf(0);
    delegate->lifecycle().windowShown();
    EXPECT_EQ(posts, (QStringList{"background", "foreground"}));
    EXPECT_FALSE(delegate->machinery().isLockR1_atOffset(7)) << "locks left by a list that went away";
    EXPECT_EQ(scheduler->activeCount(MainTimer::kTickMs), 1);
    EXPECT_EQ(observers(storeChanged), reminders + 1);
    EXPECT_EQ(observers("NOTIFICATION_TOAST_CALL"), toastObserversBefore);
    EXPECT_FALSE(settings()->boolForKey("ONETIME_CAL_CHECKED"));
    settle();
    EXPECT_EQ(loadsOf(0), todayLoads + 1) << "the current list reloads";
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 0);
    settle();
}

// With USERDEF_TODAYTAB_ONSTART at 1 and a modal list opened from tab 1, the return must close the
// modal, select tab 0 and make it current. The loads are checked with at least one more, since
// settling may load again.
TEST_F(DelegateTest, TodayOnEveryReturnClosesTheModalListAndSelectsToday)
{
    addTabs();
    launch();
    settle();
    settings()->setInteger(1, "USERDEF_TODAYTAB_ONSTART");
    delegate->screens().selectTab(1);
    delegate->screens().setViewControllerCurrent(list(1));
    delegate->screens().openListViewTargetdateOffset(5);
    ASSERT_NE(delegate->screens().modalCalView(), nullptr);

    delegate->lifecycle().windowHidden();
    settle();
    const int todayLoads = loadsOf(0);
    const int tomorrowLoads = loadsOf(1);
    delegate->lifecycle().windowShown();
    settle();
    EXPECT_EQ(delegate->screens().modalCalView(), nullptr);
    EXPECT_EQ(delegate->screens().selectedTabIndex(), 0);
    EXPECT_EQ(delegate->screens().viewControllerCurrent(), list(0));
    EXPECT_GE(loadsOf(0), todayLoads + 1);
    EXPECT_GE(loadsOf(1), tomorrowLoads + 1) << "every list reloads";
    settle();
}

TEST_F(DelegateTest, BecomingActiveRecordsTheDaysOfUse)
{
    // The first use ever leaves the use before it unset.
    becomeActive();
    EXPECT_EQ(settings()->dateForKey("USERDEF_LASTUSEDATE1"), at(2024, 3, 20));
    EXPECT_FALSE(settings()->dateForKey("USERDEF_LASTUSEDATE2").has_value());

    // Again the same day: nothing moves.
    delegate->lifecycle().windowHidden();
    // A later hour of the same day leaves the earlier use unset.
    clock->set(at(2024, 3, 20, 18));
    delegate->lifecycle().focusGained();
    EXPECT_FALSE(settings()->dateForKey("USERDEF_LASTUSEDATE2").has_value());

    // A later day: the earlier day becomes the use before.
    delegate->lifecycle().windowHidden();
    // On a later day the new day moves into USERDEF_LASTUSEDATE1 without its hour, as the
    // comparison with a bare day shows, and the old day moves into USERDEF_LASTUSEDATE2.
    clock->set(at(2024, 3, 23, 9, 30));
    delegate->lifecycle().focusGained();
    EXPECT_EQ(settings()->dateForKey("USERDEF_LASTUSEDATE1"), at(2024, 3, 23));
    EXPECT_EQ(settings()->dateForKey("USERDEF_LASTUSEDATE2"), at(2024, 3, 20));
    EXPECT_TRUE(shell->banners().isEmpty());
    settle();
}

// Keeps every value except the probe of whether writes can be read back.
class ForgetfulStore final : public MemoryKeyValueStore
{
public:
    // The probe key is answered as saved but never stored, so reading it back finds nothing, while
    // every other key behaves as in memory.
    WriteResult setValue(const QString &key, const QVariant &value) override
    {
        if (key == QStringLiteral("UD_KEY_chainAvaiable"))
            return WriteResult::Saved;
        return MemoryKeyValueStore::setValue(key, value);
    }
};

TEST_F(DelegateTest, AnUnreachableSettingsStoreIsToldOnEveryActivation)
{
    storage->setStandardDefaults(std::make_shared<ForgetfulStore>());
    storage->setKeychainMirror(std::make_shared<ForgetfulStore>());
    // The settings manager is dropped so that it is built again over the two forgetful stores.
    UserDefManager::dropManager();
    becomeActive();
    delegate->lifecycle().windowHidden();
    delegate->lifecycle().focusGained();
    const QStringList banners = shell->banners();
    // Two activations give two banners, one for each activation.
    ASSERT_EQ(banners.size(), 2);
    EXPECT_TRUE(banners[0].startsWith("Save data error Type[A] \n")) << banners[0].toStdString();
    settle();
}

TEST_F(DelegateTest, AQuitInTheMiddleOfALoadSavesTheTickAndEnds)
{
    addTabs();
    launch();
    settle();
    becomeActive();
    QSignalSpy terminated(delegate.get(), &PlovikAppDelegate::terminated);

    // The queue is held with a load queued behind it, and the tick is made afterwards, so the quit
    // must save it without that load having run.
    holdQueue(delegate->machinery().queue());
    delegate->machinery().startRefreshArrayDataWithOffset(1); // a load queued behind it
    manager()->setCheckWithKey(kTick);

    delegate->quit();
    ASSERT_TRUE(testenv::pumpUntil([&] { return terminated.size() == 1; }));
    EXPECT_EQ(delegate->lifecycle().state(), AppLifecycle::State::Terminated);
    EXPECT_TRUE(gud("GUD_CHECKS").toMap().contains(kTick)) << "the app-group copies were written";

    EventManager::dropManager();
    EXPECT_TRUE(manager()->getCheckWithEventkey(kTick));
}

// The save-before-exit post saves the tables even in the background and before it returns:
// isChanged is already false on the next line.
TEST_F(DelegateTest, ADataErrorSavesTheTablesEvenInTheBackground)
{
    launch();
    delegate->lifecycle().windowHidden();
    settle();
    manager()->setCheckWithKey(kTick);
    NotificationCenter::defaultCenter().post("NOTIFICATION_SAVE_BEFORE_EXIT");
    EXPECT_FALSE(manager()->isChanged());
    EventManager::dropManager();
    EXPECT_TRUE(manager()->getCheckWithEventkey(kTick));
}

// The end of the process cannot wait for a save deferred behind a running
// one: the last ticks go to the files once that save is done.
TEST_F(DelegateTest, TheEndSavesTheLastTicksAfterASaveThatIsStillRunning)
{
    const struct
    {
        const char *name;
        std::function<void(PlovikAppDelegate &)> end;
    } cases[] = {
        {"a data error", [](PlovikAppDelegate &) { NotificationCenter::defaultCenter().post("NOTIFICATION_SAVE_BEFORE_EXIT"); }},
        {"the end of the application", [](PlovikAppDelegate &d) { d.steps().applicationWillTerminate(); }},
    };
    launch();
    settle();
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The counter makes each case's keys its own, so the second case cannot pass on ticks left
        // by the first.
        const QString first = QStringLiteral("20240320 home:first%1").arg(n);
        const QString last = QStringLiteral("20240320 home:last%1").arg(n++);
        // The gate wraps the installed codec so the busy save blocks inside it until it is
        // released; the original codec is put back at the end of each pass.
        const auto codec = PropertyListCodec::installed();
        auto gate = std::make_shared<GateCodec>(codec);
        PropertyListCodec::install(gate);
        manager()->setCheckWithKey(first);
        std::atomic_bool busySaved{false};
        std::thread busySaver([m = manager(), &busySaved] {
            EXPECT_EQ(m->saveCheck(), EventManager::Outcome::Done);
            busySaved = true;
        });
        // Once the busy save has entered the gate, the last tick is made while that save is still
        // running.
        gate->waitUntilEntered();
        manager()->setCheckWithKey(last);
        // The gate opens about 20 ms later, so the end is called while the first save is still
        // blocked and must still get the last tick to the files.
        std::thread opener([gate] {
            QThread::msleep(20);
            gate->release();
        });
        c.end(*delegate);
        opener.join();
        // The busy saver's end is waited for by pumping the loop, and only then is the thread
        // joined.
        ASSERT_TRUE(testenv::pumpUntil([&] { return busySaved.load(); }));
        busySaver.join();
        PropertyListCodec::install(codec);

        EventManager::dropManager();
        EXPECT_TRUE(manager()->getCheckWithEventkey(first));
        EXPECT_TRUE(manager()->getCheckWithEventkey(last)) << "the tick made while the first save ran";
    }
}

// Minimizing must bring the lifecycle to the background and showing the window normally must take
// it out again, both through the window's own events.
TEST_F(DelegateTest, TheWindowFeedsTheLifecycleAndClosingWithoutATrayQuits)
{
    launch();
    MainWindow &window = delegate->window();
    ASSERT_TRUE(window.isVisible());
    window.showMinimized();
    ASSERT_TRUE(testenv::pumpUntil([&] { return delegate->lifecycle().state() == AppLifecycle::State::Background; }));
    window.showNormal();
    ASSERT_TRUE(testenv::pumpUntil([&] { return delegate->lifecycle().state() != AppLifecycle::State::Background; }));

    // Requests and toast posts bring the window forward.
    window.hide();
    // A request to a hidden window shows it; 0.7 s of fake time lets the command push the page of
    // setting 12.
    delegate->handleLaunchRequest({LaunchRequest::Kind::Url, "plovik3://SETTING?menu=12"});
    EXPECT_TRUE(window.isVisible());
    time->advanceSeconds(0.7);
    EXPECT_EQ(delegate->navigationStack().depth(), 2) << "the request reached the commands: the page of setting 12";
    NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", "hello"}});
    EXPECT_EQ(delegate->overlays().toasts().strPrevMes(), "hello");

    // The offscreen desktop has no tray: closing the window ends the application.
    QSignalSpy terminated(delegate.get(), &PlovikAppDelegate::terminated);
    // Without a tray, closing the window must end the application and emit terminated exactly
    // once.
    window.close();
    ASSERT_TRUE(testenv::pumpUntil([&] { return terminated.size() == 1; }));
}

} // namespace
