// Calendar-store and cloud changes: pooling on the fake clock, own changes,
// the wait-view supervision.
#include "core/foundation/atomicfile.h"
#include "core/settings/utilicloudstore.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/shell/shellfixture.h"

#include <QTemporaryDir>

#include <thread>

namespace {

class StoreChangeTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        settings()->setString(QStringLiteral("20240320"), QStringLiteral("USERDEF_LASTSTART"));
        host.ensureMiniCalendar();
    }

    double nowSeconds() const { return double(Clock::nowMSecsSinceEpoch()) / 1000.0; }

    int appliedCount(FakeDayList *list) const { return int(list->applied.size()); }

    // An event as the wrapper's own store hands it out (only those can be saved through it).
    CalendarEvent wrapperEvent(const QString &title, const QDateTime &start)
    {
        const auto store = wrapperStore();
        for (const CalendarEvent &event :
             store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(start, start.addSecs(60), std::nullopt))) {
            if (event.title() == title)
                return event;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return {};
    }
};

TEST_F(StoreChangeTest, AChangeLongAfterTheLastHandlingIsHandledAtOnce)
{
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    loadAll();
    changes->eventStoreChanged();
    EXPECT_EQ(changes->lastStoreChangeTime(), nowSeconds());
    EXPECT_FALSE(changes->eventChangePooling());
    EXPECT_TRUE(tomorrow->flgNeedReload());
    EXPECT_TRUE(host.miniCalendarNeedsReload);
    EXPECT_EQ(overlays.shows, 0);
    // Another program's change reloads the list in front at once too; the
    // others wait for the timer, and tomorrow has its own tab.
    EXPECT_FALSE(today->flgNeedReload());
    settle();
    EXPECT_EQ(log.matching("ask:"), QStringList{"ask:today:0"});
}

// The wrapper on a real calendar folder that another program writes into.
class FolderStoreChangeTest : public StoreChangeTest
{
protected:
    FolderStoreChangeTest()
    {
        QDir().mkpath(root.filePath(QStringLiteral("home")));
        EXPECT_TRUE(AtomicFile::write(root.filePath(QStringLiteral("home/displayname")), "Home\n"));
        standIns.storeFactory = IcsFolderStore::factory({root.path()});
    }

    void SetUp() override
    {
        StoreChangeTest::SetUp();
        QStringList chosen;
        for (const EventCalendar &calendar : manager()->calendars())
            chosen << calendar.calendarIdentifier();
        ASSERT_EQ(chosen.size(), 1);
        settings()->userDefault()->setValue(QStringLiteral("choiceCalendarName"), chosen);
        manager()->resetSelectedCalList();
    }

    QTemporaryDir root;
};

TEST_F(FolderStoreChangeTest, AnEventWrittenIntoTheFolderByAnotherProgramShowsWithinFiveSeconds)
{
    FakeDayList *yesterday = addTab("yesterday", -1);
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    host.current = today;
    loadAll();
    ASSERT_TRUE(today->lastTitles().isEmpty());
    changes->observe();
    timer->resetTimer();
    // A handling just before: the new change waits for the pooling.
    changes->eventStoreChanged();
    settle();
    log.clear();

    ASSERT_TRUE(AtomicFile::write(root.filePath(QStringLiteral("home/dentist.ics")),
                                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:dentist\r\nDTSTAMP:20240320T090000Z\r\nDTSTART:20240320T150000\r\n"
                                  "DTEND:20240320T160000\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    const double writtenAt = nowSeconds();
    // The store's watcher notices it in real time (its own delay is a tenth of
    // a second; not judged here); the rest is on the fake clock and leaves the
    // watcher a second of the five.
    ASSERT_TRUE(testenv::pumpUntil([&] { return changes->eventChangePooling(); }))
        << "the store did not tell of the new file";
    for (int step = 0; step < 50 && today->lastTitles().isEmpty(); ++step)
        advance(0.1);
    EXPECT_EQ(today->lastTitles(), QStringList{"Dentist"});
    EXPECT_LE(nowSeconds() - writtenAt, 4.0);
    EXPECT_TRUE(yesterday->flgNeedReload()) << "the other lists follow with the timer";
    EXPECT_TRUE(tomorrow->flgNeedReload());
}

TEST_F(StoreChangeTest, WithoutATomorrowTabAHandlingLoadsTomorrow)
{
    addTab("today", 0);
    changes->eventStoreChanged();
    EXPECT_TRUE(machinery->isEventLoading());
}

TEST_F(StoreChangeTest, ChangesSoonAfterAHandlingArePooledInto2Point6SecondsAfterIt)
{
    FakeDayList *today = addTab("today", 0);
    const struct
    {
        double gap;           // seconds from the last handling to the change
        double handledAfter;  // seconds from the change to its handling
    } cases[] = {{1.0, 1.6}, {2.4, 0.2}, {0.0, 2.6}, {2.5, 0.0}, {30.0, 0.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.gap);
        advance(60);
        changes->eventStoreChanged(); // a handling to measure from
        const double handledAt = nowSeconds();
        today->reloadMarks = 0;

        advance(c.gap);
        changes->eventStoreChanged();
        if (c.handledAfter == 0) {
            EXPECT_NEAR(changes->lastStoreChangeTime(), handledAt + c.gap, 0.001);
            EXPECT_EQ(today->reloadMarks, 1);
            continue;
        }
        EXPECT_TRUE(changes->eventChangePooling());
        // Further changes join the pending handling.
        advance(c.handledAfter / 2);
        changes->eventStoreChanged();
        changes->eventStoreChanged();
        advance(c.handledAfter / 2 - 0.05);
        EXPECT_EQ(today->reloadMarks, 0);
        EXPECT_EQ(changes->lastStoreChangeTime(), handledAt);
        advance(0.05);
        EXPECT_EQ(today->reloadMarks, 1);
        EXPECT_NEAR(changes->lastStoreChangeTime(), handledAt + 2.6, 0.001);
        EXPECT_FALSE(changes->eventChangePooling());
        advance(10);
        EXPECT_EQ(today->reloadMarks, 1);
    }
}

TEST_F(StoreChangeTest, AnOwnChangeReloadsTheListInFrontOnceAndTheOthersWithTheTimer)
{
    addEvent("lunch", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    setup.reset(); // one store instance, one notice per change, as in the application
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    FakeDayList *later = addTab("later", 2);
    loadAll();
    changes->observe();
    timer->resetTimer();

    // The user moves lunch by a day through the wrapper.
    CalendarEvent event = wrapperEvent("lunch", at(2024, 3, 20, 12));
    event.setStartDate(at(2024, 3, 21, 12));
    event.setEndDate(at(2024, 3, 21, 13));
    ASSERT_TRUE(manager()->eventSave(event));
    ASSERT_TRUE(manager()->commitEvent());
    ASSERT_TRUE(testenv::pumpUntil([&] { return changes->lastStoreChangeTime() != 0; }));
    settle();

    EXPECT_EQ(appliedCount(today), 2);
    EXPECT_TRUE(today->lastTitles().isEmpty());
    EXPECT_FALSE(manager()->flgCalNotifDeRefresh());
    EXPECT_TRUE(tomorrow->flgNeedReload());
    EXPECT_TRUE(later->flgNeedReload());

    advance(11 * 4);
    EXPECT_EQ(log.matching("ask:"), (QStringList{"ask:today:0", "ask:later:2", "ask:tomorrow:1"}));
    EXPECT_EQ(appliedCount(today), 2);
    EXPECT_EQ(tomorrow->lastTitles(), QStringList{"lunch"});
}

TEST_F(StoreChangeTest, AnOwnChangeReloadsTheOpenModalListAtOnce)
{
    FakeDayList *today = addTab("today", 0);
    FakeDayList *modal = makeList("modal", 4);
    host.setModal(modal);
    loadAll();
    manager()->setFlgCalNotifDeRefresh(true);
    changes->eventStoreChanged();
    settle();
    EXPECT_EQ(appliedCount(modal), 2);
    EXPECT_FALSE(modal->flgNeedReload());
    EXPECT_TRUE(today->flgNeedReload());
    EXPECT_EQ(appliedCount(today), 1);
}

TEST_F(StoreChangeTest, ACloudChangeCountsOnlyWithCloudSynchronisationOn)
{
    FakeDayList *today = addTab("today", 0);
    loadAll();

    setCloudSync(false);
    changes->icloudChanged();
    settle();
    EXPECT_EQ(changes->lastStoreChangeTime(), 0);
    EXPECT_FALSE(today->flgNeedReload());

    setCloudSync(true);
    changes->icloudChanged();
    settle();
    EXPECT_EQ(changes->lastStoreChangeTime(), nowSeconds());
    EXPECT_EQ(appliedCount(today), 2);
    EXPECT_FALSE(manager()->flgCalNotifDeRefresh());
}

TEST_F(StoreChangeTest, NoticesFromOtherThreadsAreHandledOnTheMainThread)
{
    FakeDayList *today = addTab("today", 0);
    setCloudSync(true);
    changes->observe();
    std::thread poster([] { NotificationCenter::defaultCenter().post(EventStore::changedNotification()); });
    poster.join();
    EXPECT_EQ(changes->lastStoreChangeTime(), 0);
    EXPECT_TRUE(testenv::pumpUntil([&] { return changes->lastStoreChangeTime() != 0; }));
    settle();
    EXPECT_EQ(log.matching("ask:"), QStringList{"ask:today:0"}) << "the list in front reloads";

    advance(60);
    std::thread cloud([] { NotificationCenter::defaultCenter().post(UtilIcloudStore::kDidChangeExternallyNotification); });
    cloud.join();
    const double before = changes->lastStoreChangeTime();
    EXPECT_TRUE(testenv::pumpUntil([&] { return changes->lastStoreChangeTime() != before; }));
    settle();
    EXPECT_EQ(today->offThreadCalls, 0);

    advance(60);
    changes->stopObserving();
    // Observers run in the posting thread, so on the main thread the post
    // returns after them; what they may have posted on runs too.
    NotificationCenter::defaultCenter().post(EventStore::changedNotification());
    testenv::pumpTurns();
    EXPECT_NE(changes->lastStoreChangeTime(), nowSeconds());
}

TEST_F(StoreChangeTest, WhilePoolingTheWaitViewCoversTheCurrentTabOnlyWhileItsDayLoads)
{
    const struct
    {
        const char *name;
        bool currentDayLoading;
        bool postponeMenuShown;
        bool shown;
    } cases[] = {
        {"loading", true, false, true},
        {"idle", false, false, false},
        {"postpone menu", true, true, false},
    };
    addTab("today", 0);
    bool postponeMenuShown = false;
    changes->setPostponeMenuShown([&postponeMenuShown] { return postponeMenuShown; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        advance(60);
        changes->eventStoreChanged();
        settle(); // the list in front reloads at once; only the case's own loading counts
        overlays.shows = 0;
        postponeMenuShown = c.postponeMenuShown;
        if (c.currentDayLoading)
            machinery->setLockR1_atOffset(0);

        advance(1);
        changes->eventStoreChanged(); // pooled
        EXPECT_EQ(overlays.up, c.shown);
        EXPECT_EQ(overlays.shows, c.shown ? 1 : 0);

        // The pooled handling ends the pooling; the next supervision step
        // takes the wait view down.
        advance(1.6);
        EXPECT_FALSE(changes->eventChangePooling());
        advance(6);
        EXPECT_FALSE(overlays.up);
        machinery->removeLockR1_atOffset(0);
        postponeMenuShown = false;
    }
    changes->setPostponeMenuShown(nullptr);
}

TEST_F(StoreChangeTest, OneSupervisionTimerWithAStepOnEachCall)
{
    for (int i = 0; i < 5; ++i)
        changes->autoWaitView();
    EXPECT_EQ(scheduler->activeCount(StoreChangeHandler::kSupervisionMs), 1);
    EXPECT_EQ(overlays.hides, 5);
    advance(6);
    EXPECT_EQ(overlays.hides, 6);
    advance(60);
    EXPECT_EQ(overlays.hides, 16);
}

} // namespace
