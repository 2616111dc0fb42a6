// Random refresh orders, list requests, cancels, store changes, mark counts
// and changes of date, in a seeded order: the machinery ends with every lock
// free, every order completed and every list call on the main thread.
#include "tests/shell/shellfixture.h"

#include <QCoreApplication>

#include <random>

namespace {

// Runs 1500 steps picked by a fixed-seed generator against the refresh machinery, the tabs, the
// modal list, the clock and the store, with zero to three event-loop turns after each step so
// queued work mixes with new calls. Background cancels are counted up when started and down in
// their callbacks, so the test can wait for all of them before it checks the end state. A last
// order after the storm shows the machinery still reloads today's lists.
class RefreshStressTest : public ShellTest
{
};

TEST_F(RefreshStressTest, RandomOrdersCancelsAndDateChangesEndWithEveryLockFree)
{
    // Puts a timed event and an all-day event on each day from 18 to 31 March, so the days the
    // clock moves through carry events of both kinds.
    for (int day = 18; day <= 31; ++day) {
        addEvent(QStringLiteral("morning %1").arg(day), at(2024, 3, day, 8), at(2024, 3, day, 9));
        addEvent(QStringLiteral("all day %1").arg(day), at(2024, 3, day), at(2024, 3, day, 23, 59, 59), true);
    }
    settings()->setString(QStringLiteral("20240320"), QStringLiteral("USERDEF_LASTSTART"));
    const QList<FakeDayList *> tabs{addTab("yesterday", -1), addTab("today", 0), addTab("tomorrow", 1),
                                    addTab("later", 2)};
    host.current = tabs[1];
    FakeDayList *modal = makeList("modal", 0); // shares today's locks with the today tab
    host.setModal(modal);
    host.ensureMiniCalendar();
    changes->observe();
    timer->resetTimer();

    // The fixed seed makes every run take the same 1500 steps, so a failure reproduces.
    std::mt19937 random(20240320);
    // Yields 0 to count-1; for example pick(6) - 2 gives an order offset from -2 to 3.
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    int drainsRunning = 0;
    int dateChanges = 0;
    for (int step = 0; step < 1500; ++step) {
        switch (pick(10)) {
        case 0:
            machinery->refreshOrder(pick(6) - 2);
            break;
        case 1:
            (pick(5) == 4 ? modal : tabs[pick(4)])->refresh1();
            break;
        case 2:
            // Counted before the call and uncounted in its callback, so the wait at the end knows
            // when every cancel has finished.
            ++drainsRunning;
            machinery->cancelAllInBackground([&drainsRunning] { --drainsRunning; });
            break;
        case 3:
            if (pick(4) == 0) {
                // In a quarter of these steps the clock jumps to the next day at a second from 0
                // to 49 past midnight, before the timer loop runs.
                setClock(QDateTime(Clock::now().date().addDays(1), QTime(0, 0, pick(50))));
                ++dateChanges;
            }
            timer->looptimer();
            break;
        case 4:
            changes->eventStoreChanged();
            break;
        case 5:
            machinery->startCheckDotWithOffset(pick(28) - 3);
            break;
        case 6:
            time->advanceSeconds(pick(13));
            break;
        case 7: {
            // Another program writes a file.
            FakeEventStore other(disk);
            // Starts 0 to 71 hours ahead, so the outside event can fall on any of the next three
            // days.
            const QDateTime start = Clock::now().addSecs(3600 * pick(72));
            other.addEvent(QStringLiteral("work"), QStringLiteral("outside %1").arg(step), start, start.addSecs(600));
            break;
        }
        case 8:
            host.current = tabs[pick(4)];
            break;
        default:
            machinery->tomorrowAutoLoad();
            break;
        }
        // The event-loop turns let results queued by this step arrive between later steps instead
        // of all at the end.
        for (int turns = pick(4); turns > 0; --turns)
            QCoreApplication::processEvents();
    }

    // The callbacks capture drainsRunning by reference, so this wait must finish before the lock
    // and list checks mean anything.
    ASSERT_TRUE(testenv::pumpUntil([&] { return drainsRunning == 0; }));
    settle();
    // Each step has a one in forty chance of a date change (1/10 times 1/4), so about 37 are
    // expected in 1500 steps.
    EXPECT_GT(dateChanges, 5);
    EXPECT_FALSE(machinery->hasAnyLock());
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    for (FakeDayList *list : {tabs[0], tabs[1], tabs[2], tabs[3], modal}) {
        EXPECT_EQ(list->offThreadCalls, 0) << list->name().toStdString();
        EXPECT_FALSE(list->applied.empty()) << list->name().toStdString();
    }

    // Still working: an order reloads today's lists.
    const size_t before = tabs[1]->applied.size();
    machinery->refreshOrder(0);
    settle();
    EXPECT_GT(tabs[1]->applied.size(), before);
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    EXPECT_FALSE(machinery->hasAnyLock());
}

} // namespace
