// The application's rebuilds of the reminders: the store answers the
// question of the next 24 hours off the main thread and the reminders are
// posted on it, an answer a later rebuild overtook is dropped, and leaving
// rebuilds only when something the last rebuild read changed since.
#include "core/calendar/calfilterutil.h"
#include "core/foundation/mainthread.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/reminders/localnotifmanager.h"
#include "core/settings/settingskeys.h"
#include "shell/app/applifecycle.h"
#include "shell/refresh/refreshmachinery.h"
#include "tests/shell/app/delegatefixture.h"

#include <condition_variable>
#include <mutex>

namespace {

// What the store saw of the questions of the next 24 hours, and a hold that
// keeps one asked off the main thread from handing its answer back.
struct ComingDayQuestions
{
    std::mutex mutex;
    std::condition_variable released;
    int onMainThread = 0;
    int offMainThread = 0;
    bool hold = false;
    bool holding = false;
};

class QuestionRecordingStore final : public CountingFakeStore
{
public:
    QuestionRecordingStore(std::shared_ptr<FakeCalendarDisk> disk, std::shared_ptr<std::atomic_int> queries,
                           std::shared_ptr<ComingDayQuestions> questions)
        : CountingFakeStore(std::move(disk), std::move(queries)), m_questions(std::move(questions))
    {
    }

    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override
    {
        const QList<CalendarEvent> answer = CountingFakeStore::eventsMatchingPredicate(predicate);
        if (predicate.startDate.secsTo(predicate.endDate) != EventReminders::kWindowSeconds)
            return answer;
        std::unique_lock lock(m_questions->mutex);
        if (MainThread::isCurrent()) {
            ++m_questions->onMainThread;
            return answer;
        }
        ++m_questions->offMainThread;
        if (m_questions->hold) {
            m_questions->holding = true;
            m_questions->released.wait(lock, [this] { return !m_questions->hold; });
            m_questions->holding = false;
        }
        return answer;
    }

private:
    std::shared_ptr<ComingDayQuestions> m_questions;
};

class ReminderRebuildsTest : public DelegateTest
{
protected:
    ReminderRebuildsTest()
    {
        standIns.storeFactory = [disk = disk, queries = queries, questions = questions] {
            return EventStore::adopt(new QuestionRecordingStore(disk, queries, questions));
        };
    }

    void SetUp() override
    {
        DelegateTest::SetUp();
        settings()->setInteger(2, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE); // every timed event
    }

    void TearDown() override
    {
        release();
        DelegateTest::TearDown();
    }

    void release()
    {
        {
            std::lock_guard lock(questions->mutex);
            questions->hold = false;
        }
        questions->released.notify_all();
    }

    // The titles of the events that have a reminder.
    QStringList reminded()
    {
        QStringList titles;
        for (const QString &identifier : center->pendingIdentifiers()) {
            if (identifier.contains(QLatin1Char(':')))
                titles << manager()->eventWithEventkey(identifier).title();
        }
        titles.sort();
        return titles;
    }

    // A start with lunch at noon and a call at three, each reminded of; the call.
    CalendarEvent startWithLunchAndCall()
    {
        addEvent("lunch", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
        const CalendarEvent call = addEvent("call", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
        launch();
        settle();
        EXPECT_EQ(reminded(), (QStringList{"call", "lunch"}));
        return call;
    }

    void loseFocus()
    {
        becomeActive();
        delegate->lifecycle().focusLost();
        time->advanceSeconds(AppLifecycle::kResignDelayMs / 1000.0);
        ASSERT_FALSE(delegate->lifecycle().isActive());
    }

    std::shared_ptr<ComingDayQuestions> questions = std::make_shared<ComingDayQuestions>();
};

TEST_F(ReminderRebuildsTest, TheStartAsksTheStoreOffTheMainThreadAndPostsTheRemindersOnIt)
{
    addEvent("lunch", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    addEvent("breakfast tomorrow", at(2024, 3, 21, 8), at(2024, 3, 21, 9));
    addEvent("in two days", at(2024, 3, 22, 12), at(2024, 3, 22, 13));

    launch();
    settle();

    EXPECT_EQ(reminded(), (QStringList{"breakfast tomorrow", "lunch"}));
    EXPECT_GE(questions->offMainThread, 1);
    EXPECT_EQ(questions->onMainThread, 0);
    EXPECT_TRUE(delegate->machinery().reminderRebuilds().isCurrent());
}

// An answer asked before a change and handed back after the rebuild for the
// change began is of an older state of the events: dropped.
TEST_F(ReminderRebuildsTest, AnAnswerALaterRebuildOvertookIsDropped)
{
    const CalendarEvent call = startWithLunchAndCall();
    ASSERT_FALSE(HasFailure());
    becomeActive();
    ReminderRebuilds &rebuilds = delegate->machinery().reminderRebuilds();

    // A rebuild whose answer, with the call, waits.
    questions->hold = true;
    rebuilds.rebuildBehind(ReminderRebuilds::Kind::KeepingDelivered);
    ASSERT_TRUE(testenv::pumpUntil([this] {
        std::lock_guard lock(questions->mutex);
        return questions->holding;
    }));
    // Meanwhile another program removes the call: the reminders are made
    // anew for it.
    {
        FakeEventStore other(disk);
        StoreError error;
        const QList<CalendarEvent> calls = other.eventsMatchingPredicate(
            other.predicateForEventsWithStartDate(call.startDate(), call.endDate(), std::nullopt));
        ASSERT_EQ(calls.size(), 1);
        ASSERT_TRUE(other.removeEvent(calls.front(), EventSpan::ThisEvent, &error));
    }
    const quint64 before = rebuilds.rebuilds();
    ASSERT_TRUE(testenv::pumpUntil([&] {
        time->advanceSeconds(0.1);
        return rebuilds.rebuilds() > before;
    }));

    release();
    settle();
    EXPECT_EQ(reminded(), QStringList{"lunch"}) << "the older answer is dropped";
    EXPECT_EQ(questions->onMainThread, 0);
    EXPECT_TRUE(rebuilds.isCurrent());
}

// The reminders set before stand while the store answers a rebuild's
// question: a reminder due meanwhile still fires, for either kind of
// rebuild; the answer makes them anew.
TEST_F(ReminderRebuildsTest, TheRemindersSetBeforeStandWhileTheAnswerIsUnderWay)
{
    startWithLunchAndCall();
    ASSERT_FALSE(HasFailure());
    becomeActive();
    ReminderRebuilds &rebuilds = delegate->machinery().reminderRebuilds();
    for (const ReminderRebuilds::Kind kind :
         {ReminderRebuilds::Kind::KeepingDelivered, ReminderRebuilds::Kind::AsOnResignActive}) {
        SCOPED_TRACE(int(kind));
        questions->hold = true;
        rebuilds.rebuildBehind(kind);
        ASSERT_TRUE(testenv::pumpUntil([this] {
            std::lock_guard lock(questions->mutex);
            return questions->holding;
        }));
        EXPECT_EQ(reminded(), (QStringList{"call", "lunch"}));
        release();
        settle();
        EXPECT_EQ(reminded(), (QStringList{"call", "lunch"}));
        EXPECT_TRUE(rebuilds.isCurrent());
    }
}

// Leaving rebuilds the reminders only when something they are made of
// changed since the last rebuild (the events, the ticks, the settings they
// read, the calendars shown, the day), or when that rebuild is an hour old:
// focus lost twice with nothing changed between makes one rebuild, not
// two. A change the reminder refresh rebuilt for while the window was in
// front needs none more.
TEST_F(ReminderRebuildsTest, LeavingRebuildsOnlyWhenWhatTheRemindersReadChanged)
{
    const CalendarEvent call = startWithLunchAndCall();
    ASSERT_FALSE(HasFailure());
    ReminderRebuilds &rebuilds = delegate->machinery().reminderRebuilds();

    struct Case
    {
        const char *change;
        std::function<void()> make;
        int rebuilds;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"nothing again", [] {}, 0},
        {"an event added by another program",
         [this] {
             FakeEventStore other(disk);
             other.addEvent(QStringLiteral("home"), QStringLiteral("tea"), at(2024, 3, 20, 17), at(2024, 3, 20, 18));
         },
         1},
        {"a tick saved", [&] { manager()->setCheckWithEvent(call, call.startDate()); }, 1},
        {"the reminder setting", [this] { settings()->setInteger(3, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE); },
         1},
        {"the calendars shown", [] { CalFilterUtil::setFilterWithCalId(QStringLiteral("work")); }, 1},
        {"nothing once more", [] {}, 0},
        {"an hour", [this] { time->setClock(Clock::now().addSecs(ReminderRebuilds::kFreshSeconds)); }, 1},
        {"the day", [this] { time->setClock(at(2024, 3, 21, 0, 5)); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        const quint64 before = rebuilds.rebuilds();
        c.make();
        loseFocus();
        settle();
        EXPECT_EQ(rebuilds.rebuilds() - before, quint64(c.rebuilds));
        EXPECT_TRUE(rebuilds.isCurrent());
    }
    CalFilterUtil::cancelFilter();
}

// More events in the next 24 hours than get reminders: the reminders stand
// until the first event reminded of begins, whose place then goes to the
// next one.
TEST_F(ReminderRebuildsTest, RemindersTheLimitCutStandUntilTheFirstEventRemindedOfBegins)
{
    const QDateTime first = at(2024, 3, 20, 10, 30);
    for (int i = 0; i <= EventReminders::kMaxEvents; ++i)
        addEvent(QStringLiteral("event %1").arg(i, 2, 10, QLatin1Char('0')), first.addSecs(600 * i),
                 first.addSecs(600 * i + 300));
    launch();
    settle();
    ReminderRebuilds &rebuilds = delegate->machinery().reminderRebuilds();
    ASSERT_EQ(reminded().size(), EventReminders::kMaxEvents);
    ASSERT_FALSE(reminded().contains("event 60"));
    const quint64 before = rebuilds.rebuilds();

    time->setClock(first.addSecs(-1));
    loseFocus();
    settle();
    EXPECT_EQ(rebuilds.rebuilds(), before);

    time->setClock(first);
    loseFocus();
    settle();
    EXPECT_EQ(rebuilds.rebuilds(), before + 1);
    EXPECT_TRUE(reminded().contains("event 60"));
    EXPECT_EQ(reminded().size(), EventReminders::kMaxEvents);
}

} // namespace
