// The main timer on the fake clock: the change of date with the star
// carry-over, reloads of marked lists, the speed-up mode and the countdown.
#include "shell/timer/laststartday.h"
#include "tests/shell/shellfixture.h"

namespace {

class MainTimerTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setLastStart("20240320");
    }

    void setLastStart(const QString &day) { settings()->setString(day, QStringLiteral("USERDEF_LASTSTART")); }
    QString lastStart() { return settings()->stringForKey(QStringLiteral("USERDEF_LASTSTART")); }

    // Ten seconds before midnight, the day handled, every list loaded.
    void eveOfThursday()
    {
        setClock(at(2024, 3, 20, 23, 59, 50));
        setLastStart("20240320");
        loadAll();
        timer->resetTimer(); // ticks at 00:00:01, 00:00:12, ...
    }

    // Starts (yyyyMMdd HH:mm) of the events of a day on the disk.
    QStringList startsOnDisk(const QString &title)
    {
        FakeEventStore reader(disk);
        QStringList out;
        for (const CalendarEvent &event : reader.eventsMatchingPredicate(
                 reader.predicateForEventsWithStartDate(at(2024, 3, 1), at(2024, 4, 1), std::nullopt))) {
            if (event.title() == title)
                out.append(event.startDate().toString("yyyyMMdd HH:mm"));
        }
        return out;
    }

    QStringList askedLists() { return log.matching("ask:"); }
};

TEST_F(MainTimerTest, TheTimerTicksEvery11SecondsOr55InTheSpeedUpMode)
{
    const struct
    {
        qint64 speedUp;
        int intervalMs;
    } cases[] = {{0, 11000}, {1, 55000}, {2, 55000}};
    for (const auto &c : cases) {
        settings()->setInteger(c.speedUp, QStringLiteral("USERDEF_SPEEDUP"));
        timer->resetTimer();
        EXPECT_TRUE(timer->isRunning());
        EXPECT_EQ(timer->intervalMs(), c.intervalMs) << c.speedUp;
        EXPECT_EQ(scheduler->activeCount(c.intervalMs), 1);
    }
    timer->stopTimer();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(scheduler->activeCount(55000), 0);
}

TEST_F(MainTimerTest, MidnightCarriesStarredEventsToTodayAndReturnsToToday)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 18), at(2024, 3, 20, 19));
    const CalendarEvent done = addEvent("done", at(2024, 3, 20, 8), at(2024, 3, 20, 9));
    const CalendarEvent oldDone = addEvent("old done", at(2024, 3, 14, 8), at(2024, 3, 14, 9));
    const CalendarEvent ancient = addEvent("ancient", at(2024, 3, 6, 8), at(2024, 3, 6, 9));
    for (const CalendarEvent &event : {walk, done, oldDone})
        manager()->setStarWithEvent(event);
    for (const CalendarEvent &event : {done, oldDone, ancient})
        manager()->setCheckWithEvent(event, event.startDate());
    ASSERT_EQ(manager()->saveCheck(), EventManager::Outcome::Done);

    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    host.current = tomorrow;
    host.selectedIndex = 1;
    host.setModal(makeList("modal", 3));
    host.ensureMiniCalendar();
    eveOfThursday();
    EXPECT_EQ(today->strToday(), "20240320");

    std::vector<bool> reentered;
    overlays.onToast = [&] { reentered.push_back(timer->checkDateChange()); };
    advance(11);

    // The starred, unticked event of yesterday now starts today at its own time.
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240321 18:00"});
    EXPECT_EQ(startsOnDisk("done"), QStringList{"20240320 08:00"});
    EXPECT_EQ(overlays.toasts, (QStringList{"The starred event was moved to today.", "日付がかわりました"}));
    EXPECT_EQ(reentered, (std::vector<bool>{false, false}));
    EXPECT_EQ(lastStart(), "20240321");

    // The star went with it; the ticked one stays; stars before the mini
    // calendar's first day expire; ticks older than nine days are gone.
    const CalendarEvent moved = findEvent("walk", at(2024, 3, 21, 18));
    EXPECT_TRUE(manager()->getStarWithEvent(moved));
    EXPECT_FALSE(manager()->getStarWithEvent(walk));
    EXPECT_TRUE(manager()->getStarWithEvent(done));
    EXPECT_FALSE(manager()->getStarWithEvent(oldDone));
    EXPECT_TRUE(manager()->getCheckWithEvent(oldDone, oldDone.startDate()));
    EXPECT_FALSE(manager()->getCheckWithEvent(ancient, ancient.startDate()));

    // Back to today: the modal list closed, the today tab selected.
    EXPECT_EQ(host.closeCalls, 1);
    EXPECT_EQ(host.modal, nullptr);
    EXPECT_EQ(host.selectedIndex, 0);
    EXPECT_EQ(host.current, today);
    EXPECT_TRUE(host.miniCalendarNeedsReload);
    EXPECT_EQ(today->strToday(), "20240321");
    EXPECT_EQ(today->lastTitles(), QStringList{"walk"});
    EXPECT_FALSE(machinery->hasAnyLock());
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());

    // The day is handled once.
    advance(11);
    EXPECT_EQ(overlays.toasts.size(), 2);
}

TEST_F(MainTimerTest, MidnightWithoutStarsMarksEveryListAndReloadsOnePerTick)
{
    FakeDayList *yesterday = addTab("yesterday", -1);
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    FakeDayList *later = addTab("later", 2);
    host.current = today;
    eveOfThursday();

    advance(11); // 00:00:01: the current list at once
    EXPECT_EQ(askedLists(), QStringList{"ask:today:0"});
    EXPECT_TRUE(overlays.toasts.isEmpty());
    EXPECT_EQ(host.closeCalls, 0);
    EXPECT_TRUE(host.selections.isEmpty());
    for (FakeDayList *list : {yesterday, tomorrow, later})
        EXPECT_TRUE(list->flgNeedReload()) << list->name().toStdString();

    log.clear();
    advance(44); // then one per tick, from the last tab backwards
    EXPECT_EQ(askedLists(), (QStringList{"ask:later:2", "ask:tomorrow:1", "ask:yesterday:-1"}));
    EXPECT_EQ(yesterday->strToday(), "20240320");
    EXPECT_EQ(later->strToday(), "20240323");
}

TEST_F(MainTimerTest, TheModalListReloadsBesideOneTabListPerTick)
{
    addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    FakeDayList *modal = makeList("modal", 5);
    host.setModal(modal);
    tomorrow->setFlgNeedReload(true);
    modal->setFlgNeedReload(true);
    timer->resetTimer();
    advance(11);
    EXPECT_EQ(askedLists(), (QStringList{"ask:tomorrow:1", "ask:modal:5"}));
}

TEST_F(MainTimerTest, AFailedCommitPutsTheStarsBackAndTheNextTickTriesAgain)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 18), at(2024, 3, 20, 19));
    manager()->setStarWithEvent(walk);
    ASSERT_EQ(manager()->saveCheck(), EventManager::Outcome::Done);
    addTab("today", 0);
    eveOfThursday();
    const KeyTable starsBefore = manager()->dicStars();

    wrapperStore()->failNextCommit(StoreError::make(StoreError::IoFailure));
    advance(11);
    EXPECT_EQ(shell->banners(), QStringList{"カレンダーエラー。リロードします"});
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240320 18:00"});
    EXPECT_EQ(manager()->dicStars(), starsBefore);
    EXPECT_EQ(relaunch()->dicStars(), starsBefore); // also in the saved table
    EXPECT_EQ(lastStart(), "20240320");
    EXPECT_TRUE(overlays.toasts.isEmpty());

    advance(11);
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240321 18:00"});
    EXPECT_TRUE(manager()->getStarWithEvent(findEvent("walk", at(2024, 3, 21, 18))));
    EXPECT_EQ(lastStart(), "20240321");
    // The order after the first try already showed the today list the new day.
    EXPECT_EQ(overlays.toasts, QStringList{"The starred event was moved to today."});
}

TEST_F(MainTimerTest, ARebuildInTheMiddleOfTheMovesPutsEveryStarBackAndTheNextTickTriesAgain)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 18), at(2024, 3, 20, 19));
    const CalendarEvent run = addEvent("run", at(2024, 3, 20, 7), at(2024, 3, 20, 8));
    manager()->setStarWithEvent(walk);
    manager()->setStarWithEvent(run);
    ASSERT_EQ(manager()->saveCheck(), EventManager::Outcome::Done);
    addTab("today", 0);
    eveOfThursday();
    const KeyTable starsBefore = manager()->dicStars();

    // The first move is staged, the second is refused and rebuilds the wrapper.
    wrapperStore()->failSaveAfter(1, StoreError::make(StoreError::StaleData));
    advance(11);
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240320 18:00"});
    EXPECT_EQ(startsOnDisk("run"), QStringList{"20240320 07:00"});
    EXPECT_EQ(manager()->dicStars(), starsBefore);
    EXPECT_EQ(relaunch()->dicStars(), starsBefore);
    EXPECT_EQ(lastStart(), "20240320");
    EXPECT_FALSE(overlays.toasts.contains("The starred event was moved to today."));

    advance(11);
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240321 18:00"});
    EXPECT_EQ(startsOnDisk("run"), QStringList{"20240321 07:00"});
    EXPECT_TRUE(manager()->getStarWithEvent(findEvent("walk", at(2024, 3, 21, 18))));
    EXPECT_TRUE(manager()->getStarWithEvent(findEvent("run", at(2024, 3, 21, 7))));
    EXPECT_EQ(lastStart(), "20240321");
}

TEST_F(MainTimerTest, AStarredEventThatCannotMoveIsCountedAndLosesItsStar)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 18), at(2024, 3, 20, 19));
    manager()->setStarWithEvent(walk);
    addTab("today", 0);
    eveOfThursday();
    wrapperStore()->failNextSave(StoreError::make(StoreError::CalendarReadOnly));
    advance(11);
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240320 18:00"});
    EXPECT_FALSE(manager()->getStarWithEvent(walk));
    EXPECT_EQ(overlays.toasts.first(), "1 starred event(s) could not be moved to today.");
    EXPECT_EQ(lastStart(), "20240321");
}

TEST_F(MainTimerTest, WithStarsSwitchedOffNothingMovesAndTheDayIsHandledOnce)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 18), at(2024, 3, 20, 19));
    manager()->setStarWithEvent(walk);
    settings()->setInteger(1, QStringLiteral("USERDEF_STAR_HIDE"));
    FakeDayList *today = addTab("today", 0);
    eveOfThursday();
    advance(11);
    EXPECT_EQ(startsOnDisk("walk"), QStringList{"20240320 18:00"});
    EXPECT_EQ(lastStart(), "20240321");
    EXPECT_TRUE(overlays.toasts.isEmpty());
    EXPECT_EQ(today->refresh1Calls, 1); // the order after the change of date
    EXPECT_FALSE(timer->checkDateChange());
}

TEST_F(MainTimerTest, ABackgroundFetchRecordsTheDayUnderItsOwnKey)
{
    *backFetch = true;
    EXPECT_TRUE(LastStartDay::isDiffLastStart());
    LastStartDay::setLastStart();
    EXPECT_FALSE(LastStartDay::isDiffLastStart());
    EXPECT_EQ(settings()->stringForKey("USERDEF_LASTSTART_BF"), "20240320");
    *backFetch = false;
    settings()->removeObjectForKey("USERDEF_LASTSTART");
    EXPECT_TRUE(LastStartDay::isDiffLastStart());
}

TEST_F(MainTimerTest, SpeedUpModeReloadsOnlyTheCurrentListOnEvery12thTick)
{
    settings()->setInteger(1, QStringLiteral("USERDEF_SPEEDUP"));
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    host.current = today;
    timer->resetTimer();
    today->setFlgNeedReload(true);
    tomorrow->setFlgNeedReload(true);

    advance(11 * 55);
    EXPECT_TRUE(askedLists().isEmpty());
    advance(55); // the 12th tick, about 11 minutes on
    EXPECT_EQ(askedLists(), QStringList{"ask:today:0"});
    advance(12 * 55);
    EXPECT_EQ(askedLists(), QStringList{"ask:today:0"});
    EXPECT_TRUE(tomorrow->flgNeedReload());
}

TEST_F(MainTimerTest, TheCountdownAsksForAHeaderRedrawOnlyWhenItsMinuteChanges)
{
    addEvent("meeting", at(2024, 3, 20, 12, 5, 40), at(2024, 3, 20, 13));
    FakeDayList *today = addTab("today", 0);
    today->refresh1();
    settle();
    timer->resetTimer();

    advance(11); // 10:00:11, 2 h 5 min 59 s with the half minute: 02:05
    EXPECT_EQ(today->headerReloads, 1);
    EXPECT_EQ(today->preMatiHour(), 2);
    EXPECT_EQ(today->preMatiMinut(), 5);
    advance(55); // up to 10:01:06, still 02:05
    EXPECT_EQ(today->headerReloads, 1);
    advance(11); // 10:01:17: 02:04
    EXPECT_EQ(today->headerReloads, 2);
    EXPECT_EQ(today->preMatiMinut(), 4);
}

TEST_F(MainTimerTest, WithoutANextEventTheCountdownSettlesAtZero)
{
    FakeDayList *today = addTab("today", 0);
    timer->resetTimer();
    advance(44);
    EXPECT_EQ(today->headerReloads, 0);
    today->setPreMatiMinut(7);
    advance(11);
    EXPECT_EQ(today->headerReloads, 1);
    EXPECT_EQ(today->preMatiMinut(), 0);
    advance(22);
    EXPECT_EQ(today->headerReloads, 1);
}

TEST_F(MainTimerTest, ANextEventThatBeganMakesTheTickSearchInsteadOfReloading)
{
    addEvent("call", at(2024, 3, 20, 10, 0, 5), at(2024, 3, 20, 10, 30));
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    today->refresh1();
    settle();
    log.clear();
    const int searches = today->searchCalls;
    tomorrow->setFlgNeedReload(true);
    timer->resetTimer();

    advance(11);
    EXPECT_EQ(today->searchCalls, searches + 1);
    EXPECT_TRUE(askedLists().isEmpty());
    EXPECT_FALSE(lists->masterNextScheduleDate().isValid());
    advance(11);
    EXPECT_EQ(askedLists(), QStringList{"ask:tomorrow:1"});
}

TEST_F(MainTimerTest, AWaitViewLeftUpIsSupervisedFromItsSecondTick)
{
    addTab("today", 0);
    overlays.up = true;
    timer->resetTimer();
    advance(11);
    EXPECT_TRUE(overlays.up);
    EXPECT_EQ(timer->waitViewTimerCheckCnt(), 1);
    advance(11);
    EXPECT_FALSE(overlays.up);
    advance(11);
    EXPECT_EQ(timer->waitViewTimerCheckCnt(), 0);
}

} // namespace
