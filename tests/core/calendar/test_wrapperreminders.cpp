// The per-event reminders and the automatic deletion through the wrapper.
#include "core/reminders/interlactivenotificationmanager.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/support/logcapture.h"

namespace {

// Before each test, narrows the shared GUD_C_CALENDARS object to the single identifier "home" and
// sets USERDEF_SETTINGS_NOTIFICATIONMODE to 2.
class WrapperReminderTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp();
        GudManager::sharedManager()->setObject(QStringList{QStringLiteral("home")},
                                               QStringLiteral("GUD_C_CALENDARS"));
        settings()->setInteger(2, QStringLiteral("USERDEF_SETTINGS_NOTIFICATIONMODE"));
    }

    // A reference alias to the fixture's notifications pointer, so it names the same shared
    // pointer rather than a copy of it.
    std::shared_ptr<FakeUserNotificationCenter> &center = notifications;
};

TEST_F(WrapperReminderTest, TickedEventsGetNoReminderAndTickingWithdrawsIt)
{
    const CalendarEvent dentist = addEvent(QStringLiteral("Dentist"), at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent lunch = addEvent(QStringLiteral("Lunch"), at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    const QString dentistKey = InterlactiveNotificationManager::eventKeyWithEvent(dentist);

    // Lunch is ticked before the reminders are set up, so only the dentist's key should end up
    // pending.
    manager()->setCheckWithEvent(lunch, lunch.startDate());
    manager()->standBy24hLocalNotifications();
    EXPECT_EQ(center->pendingIdentifiers(), QStringList{dentistKey});

    // As the day list does on a tick: withdraw, then tick.
    manager()->cancelNotificationEvent(dentist);
    manager()->setCheckWithEvent(dentist, dentist.startDate());
    EXPECT_TRUE(center->pendingIdentifiers().isEmpty());
    // A ticked event reports that it gets no posted notification.
    EXPECT_FALSE(manager()->setPostNotifWithEvent(dentist));
}

TEST_F(WrapperReminderTest, AutoDeleteTellsTheUserNothingWhenTheStoreRefuses)
{
    addEvent(QStringLiteral("old"), at(2024, 3, 5, 9), at(2024, 3, 5, 10));
    settings()->userDefault()->setValue(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"),
                                        QStringLiteral("home"));
    auto wrapper = manager();
    // The flag is cleared first, so the check below shows that the failing run did not set it.
    wrapper->setFlgCalNotifDeRefresh(false);
    // The cast to a reference throws std::bad_cast unless the wrapper's store is a FakeEventStore;
    // the fixture's factory makes CountingFakeStore, which derives from it.
    dynamic_cast<FakeEventStore &>(*wrapper->eventStore())
        .failNextCommit(StoreError::make(StoreError::IoFailure, QStringLiteral("disk full")));
    LogCapture log;
    wrapper->execAutodel();
    EXPECT_TRUE(shell->banners().isEmpty());
    EXPECT_FALSE(wrapper->flgCalNotifDeRefresh());
    // The refused commit leaves exactly one log line, and no banner reaches the shell.
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(WrapperReminderTest, AutoDeleteRemovesThroughTheWrapper)
{
    addEvent(QStringLiteral("old"), at(2024, 3, 5, 9), at(2024, 3, 5, 10));
    addEvent(QStringLiteral("recent"), at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    settings()->userDefault()->setValue(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"),
                                        QStringLiteral("home"));
    // The run's outcome is read back through a fresh FakeEventStore over the same disk, so it
    // reflects what the disk holds after the commit: only "recent", not "old", is left between the
    // start of January and the start of April.
    manager()->execAutodel();
    EXPECT_TRUE(manager()->flgCalNotifDeRefresh());
    FakeEventStore reader(disk);
    QStringList left;
    for (const CalendarEvent &event : reader.eventsMatchingPredicate(
             reader.predicateForEventsWithStartDate(at(2024, 1, 1), at(2024, 4, 1), std::nullopt)))
        left.append(event.title());
    EXPECT_EQ(left, QStringList{QStringLiteral("recent")});
}

} // namespace
