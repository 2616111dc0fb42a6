/*
 * Checks the tick and star tables that the manager keeps under event keys. Ticks are keyed by the
 * viewed day and stars by the event's start, and there are raw-key operations, old day-form
 * operations, moving old stars, queries for past, expiring and delayed stars, cleanup and reset.
 * isChanged marks edits that still have to be saved, so the tests clear it with
 * setFlgIsChanged(false) before checking whether an operation sets it.
 */
#include "wrapperfixture.h"

#include "core/checks/keyutil.h"

namespace {

using TickTables = WrapperTest;

TEST_F(TickTables, TicksFollowTheViewedDayAndStarsTheStart)
{
    const CalendarEvent event = addEvent(QStringLiteral("Long"), at(2024, 3, 15, 14, 30), at(2024, 3, 16, 2));
    auto wrapper = manager();
    wrapper->setFlgIsChanged(false);
    // The two viewed days give two tick keys: 14:30 on the 15th and midnight on the 16th.
    wrapper->setCheckWithEvent(event, at(2024, 3, 15, 8));
    wrapper->setCheckWithEvent(event, at(2024, 3, 16, 8));
    EXPECT_TRUE(wrapper->isChanged());
    EXPECT_EQ(wrapper->dicChecks().size(), 2);
    // 20:00 and 08:00 on the 15th map to the same key, so the tick on the 15th goes while the one
    // on the 16th stays.
    wrapper->removeCheckWithEvent(event, at(2024, 3, 15, 20));
    EXPECT_FALSE(wrapper->getCheckWithEvent(event, at(2024, 3, 15, 8)));
    EXPECT_TRUE(wrapper->getCheckWithEvent(event, at(2024, 3, 16, 23)));

    wrapper->setStarWithEvent(event);
    // Only the start is used for a star, whatever day is viewed.
    EXPECT_EQ(wrapper->dicStars().keys(), QStringList{KeyUtil::getKeyWithEvent(event, event.startDate())});
    EXPECT_TRUE(wrapper->getStarWithEvent(event));
    wrapper->removeStarWithEvent(event);
    EXPECT_FALSE(wrapper->getStarWithEvent(event));
}

TEST_F(TickTables, UnsavedEventIsNeverStarredButMarksChanged)
{
    auto wrapper = manager();
    wrapper->setFlgIsChanged(false);
    CalendarEvent unsaved = CalendarEvent::eventWithEventStore(*setup);
    unsaved.setStartDate(at(2024, 3, 15, 9));
    // The star is not stored, yet the manager is marked as changed. The tick that follows changes
    // nothing at all.
    wrapper->setStarWithEvent(unsaved);
    EXPECT_TRUE(wrapper->isChanged());
    EXPECT_TRUE(wrapper->dicStars().isEmpty());
    wrapper->setFlgIsChanged(false);
    wrapper->setCheckWithEvent(unsaved, at(2024, 3, 15));
    EXPECT_TRUE(wrapper->dicChecks().isEmpty());
    EXPECT_FALSE(wrapper->isChanged());
}

TEST_F(TickTables, KeyOperations)
{
    auto wrapper = manager();
    const QString key = QStringLiteral("20240315_09:00:00 :A");
    wrapper->setFlgIsChanged(false);
    EXPECT_FALSE(wrapper->getCheckWithEventkey(key));
    EXPECT_FALSE(wrapper->getStarWithEventkey(key));
    // The raw value is null when the key is absent.
    EXPECT_TRUE(wrapper->getORGStarWithEventkey(key).isNull());
    EXPECT_FALSE(wrapper->isChanged());

    wrapper->setCheckWithKey(key);
    // A tick is stored with the value "*".
    EXPECT_EQ(wrapper->dicChecks().value(key), QStringLiteral("*"));
    wrapper->removecheckWithKey(key);
    EXPECT_FALSE(wrapper->getCheckWithEventkey(key));

    wrapper->setStarWithEventkey(key);
    EXPECT_EQ(wrapper->getORGStarWithEventkey(key), QStringLiteral("*"));
    // The value "3" is read as three times. An empty value removes the star, and its times count
    // drops to 0.
    wrapper->setStarWithEventkey(key, QStringLiteral("3"));
    EXPECT_EQ(wrapper->getStarTimesWithEventkey(key), 3);
    wrapper->setStarWithEventkey(key, QString());
    EXPECT_FALSE(wrapper->getStarWithEventkey(key));
    EXPECT_EQ(wrapper->getStarTimesWithEventkey(key), 0);

    wrapper->setFlgIsChanged(false);
    // Empty keys are ignored and do not mark the manager as changed.
    wrapper->setStarWithEventkey(QString(), QStringLiteral("*"));
    wrapper->setCheckWithKey(QString());
    EXPECT_FALSE(wrapper->isChanged());
    // Removing a key that is not there still marks the manager as changed.
    wrapper->removeStarWithEventkey(key);
    EXPECT_TRUE(wrapper->isChanged());
}

TEST_F(TickTables, DayKeyOperationsUseTheOldForm)
{
    auto wrapper = manager();
    setCloudSync(true);
    // With cloud sync chosen, the identifier is cut to ":U1", so a later lookup with "home:U1" is
    // cut to the same key.
    wrapper->setCheckDate(QStringLiteral("20240315"), QStringLiteral("home:U1/RID=1"));
    EXPECT_TRUE(wrapper->getCheckSDate(QStringLiteral("20240315"), QStringLiteral("home:U1")));
    EXPECT_TRUE(wrapper->dicChecks().contains(QStringLiteral("20240315 :U1")));
    wrapper->removeCheckDate(QStringLiteral("20240315"), QStringLiteral("home:U1"));
    EXPECT_TRUE(wrapper->dicChecks().isEmpty());
}

TEST_F(TickTables, MoveStarCountsUpOnDayKeysOnly)
{
    const CalendarEvent event = addEventWithUid(QStringLiteral("home"), QStringLiteral("U1"), QStringLiteral("E"),
                                                at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    auto wrapper = manager();
    setCloudSync(false);
    // A current-form star alone is not moved.
    wrapper->setStarWithEvent(event);
    // moveStarWithOldEvent moves only old day-form stars, so the current-form star stays alone in
    // the table.
    wrapper->moveStarWithOldEvent(event, at(2024, 3, 16, 9));
    EXPECT_EQ(wrapper->dicStars().size(), 1);

    wrapper->setStarWithEventkey(QStringLiteral("20240315 home:U1"));
    // An old-form star is not counted in the event's star times.
    EXPECT_EQ(wrapper->getStarTimesWithEvent(event), 0);
    wrapper->moveStarWithOldEvent(event, at(2024, 3, 16, 9));
    EXPECT_FALSE(wrapper->getStarWithEventkey(QStringLiteral("20240315 home:U1")));
    // The star leaves the 15th and is stored on the 16th with the value "1".
    EXPECT_EQ(wrapper->getORGStarWithEventkey(QStringLiteral("20240316 home:U1")), QStringLiteral("1"));
}

TEST_F(TickTables, PastExpiringAndDelayedStars)
{
    // Wednesday 20 March 2024; weeks from Sunday: the mini calendar starts on
    // the 17th, so stars before the 16th expire.
    const CalendarEvent delayed = addEventWithUid(QStringLiteral("home"), QStringLiteral("D"), QStringLiteral("Delayed"),
                                                  at(2024, 3, 18, 9), at(2024, 3, 18, 10));
    auto wrapper = manager();
    // Weeks start on Sunday (0).
    settings()->setInteger(0, QStringLiteral("USERDEF_SETTINGS_WEEKSTART"));
    const QString day15 = QStringLiteral("20240315_09:00:00 :A");
    const QString day16old = QStringLiteral("20240316 home:B");
    const QString day18 = KeyUtil::getKeyWithEvent(delayed, delayed.startDate());
    const QString day20 = QStringLiteral("20240320_00:00:00 :C");
    wrapper->setStarWithEventkey(day15);
    wrapper->setStarWithEventkey(day16old, QStringLiteral("2"));
    wrapper->setStarWithEventkey(day18, QStringLiteral("2"));
    wrapper->setStarWithEventkey(day20);
    // Past stars are those before the 20th, in either key form.
    EXPECT_EQ(wrapper->eventKeysPastStars(), QStringList({day15, day16old, day18}));
    // Only the star on the 15th lies before the 16th and so expires.
    EXPECT_EQ(wrapper->eventKeysExpirationStars(), QStringList{day15});

    const auto delayedStars = wrapper->delayStarsAtTimes(2);
    // day16old also carries "2" and is past, but only day18 is returned, together with the event
    // its key resolves to.
    EXPECT_EQ(delayedStars.keys(), QStringList{day18});
    EXPECT_EQ(delayedStars.value(day18).title(), QStringLiteral("Delayed"));
}

TEST_F(TickTables, CleanCheckDropsKeysOfTheTenthAndEarlier)
{
    auto wrapper = manager();
    for (const char *key : {"20240310_23:59:59 :A", "20240310 home:B", "20240311_00:00:00 :C"}) {
        wrapper->setCheckWithKey(QString::fromLatin1(key));
        wrapper->setStarWithEventkey(QString::fromLatin1(key));
    }
    wrapper->setFlgIsChanged(false);
    wrapper->cleanCheck();
    // Keys on the 10th, even at 23:59:59 and in the old form, are dropped. Midnight on the 11th is
    // kept.
    EXPECT_EQ(wrapper->dicChecks().keys(), QStringList{QStringLiteral("20240311_00:00:00 :C")});
    EXPECT_EQ(wrapper->dicStars().keys(), QStringList{QStringLiteral("20240311_00:00:00 :C")});
    // Cleanup does not mark the manager as changed.
    EXPECT_FALSE(wrapper->isChanged());
}

TEST_F(TickTables, ResetCheckSurvivesARelaunch)
{
    auto wrapper = manager();
    wrapper->setCheckWithKey(QStringLiteral("20240320_00:00:00 :A"));
    wrapper->setStarWithEventkey(QStringLiteral("20240320_00:00:00 :A"));
    ASSERT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
    // resetCheck empties both tables and saves them at once, so nothing is left to write and a
    // relaunch finds them empty.
    EXPECT_EQ(wrapper->resetCheck(), EventManager::Outcome::Done);
    EXPECT_FALSE(wrapper->isChanged());
    wrapper = relaunch();
    EXPECT_TRUE(wrapper->dicChecks().isEmpty());
    EXPECT_TRUE(wrapper->dicStars().isEmpty());
}

} // namespace
