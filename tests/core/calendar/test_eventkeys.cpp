/*
 * Checks how event keys are built and resolved: a current-form key is the date-time text
 * "yyyyMMdd_HH:mm:ss", a space and the identifier part, and an old-form key is the day text, a
 * space and an identifier. Events are added through the WrapperTest fixture. The manager then
 * resolves keys through a per-day cache, and *queries counts the store queries it makes. The last
 * two tests write tick and star tables with CheckFiles and run dataMigration. They check that each
 * migration rewrites keys once per settings store and records a marker only after its tables were
 * saved.
 */
#include "wrapperfixture.h"

#include "core/checks/keyutil.h"
#include "tests/support/refusingcodec.h"

#include <QTimeZone>

namespace {

using EventKeys = WrapperTest;

TEST_F(EventKeys, TickKeyUsesStartOnItsDayAndMidnightOnLaterDays)
{
    // The event runs from 14:30 on the 15th past midnight to 02:00 on the 16th, so it has a key on
    // each of the two days.
    const CalendarEvent event = addEvent(QStringLiteral("Long"), at(2024, 3, 15, 14, 30), at(2024, 3, 16, 2));
    const QString part = KeyUtil::identifierPart(event.eventIdentifier());
    // Viewed on its start day at 09:00, the key carries the real start 14:30. Viewed on the 16th,
    // it carries 00:00:00.
    EXPECT_EQ(KeyUtil::getKeyWithEvent(event, KeyUtil::getTargetDate(at(2024, 3, 15, 9), event)),
              QStringLiteral("20240315_14:30:00 ") + part);
    EXPECT_EQ(KeyUtil::getKeyWithEvent(event, KeyUtil::getTargetDate(at(2024, 3, 16, 9), event)),
              QStringLiteral("20240316_00:00:00 ") + part);
    // Without a target date the key is for now (20 March, a later day).
    EXPECT_EQ(KeyUtil::getKeyWithEvent(event, QDateTime()), QStringLiteral("20240320_00:00:00 ") + part);
    // A default event and an event made by the store but never added both give an empty key, not a
    // key with an empty identifier part.
    EXPECT_TRUE(KeyUtil::getKeyWithEvent(CalendarEvent(), at(2024, 3, 15)).isEmpty());
    EXPECT_TRUE(KeyUtil::getKeyWithEvent(CalendarEvent::eventWithEventStore(*setup), at(2024, 3, 15)).isEmpty());
}

TEST_F(EventKeys, KeysResolveThroughTheDayCacheWithOneQueryPerDateText)
{
    // Both events start at 09:00 on the 15th, so both keys share the date text "20240315".
    const CalendarEvent a = addEvent(QStringLiteral("A"), at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    const CalendarEvent b = addEvent(QStringLiteral("B"), at(2024, 3, 15, 9), at(2024, 3, 15, 11));
    auto wrapper = manager();
    const QString keyA = KeyUtil::getKeyWithEvent(a, a.startDate());
    const QString keyB = KeyUtil::getKeyWithEvent(b, b.startDate());
    // Snapshot of the query counter, so that only the lookups below are counted.
    const int before = *queries;
    EXPECT_EQ(wrapper->eventWithEventkey(keyA).title(), QStringLiteral("A"));
    EXPECT_EQ(wrapper->eventWithEventkey(keyB).title(), QStringLiteral("B"));
    // The second lookup is served from the cache filled by the first, because the date text is the
    // same.
    EXPECT_EQ(*queries - before, 1);

    // An event added later is seen only after the cache was cleared.
    const CalendarEvent c = addEvent(QStringLiteral("C"), at(2024, 3, 15, 9), at(2024, 3, 15, 12));
    const QString keyC = KeyUtil::getKeyWithEvent(c, c.startDate());
    // The cached result for the 15th predates C, so C is not found until the cache is cleared.
    EXPECT_TRUE(wrapper->eventWithEventkey(keyC).isNull());
    wrapper->clearEventCashe();
    EXPECT_EQ(wrapper->eventWithEventkey(keyC).title(), QStringLiteral("C"));
    // Clearing costs exactly one more query for the day, two in all.
    EXPECT_EQ(*queries - before, 2);
}

TEST_F(EventKeys, AKeyNamingASkippedWallTimeResolves)
{
    // Europe/Berlin skips 02:00-03:00 on 31 March 2024: a key written in a
    // zone where 02:30 exists names the event at 03:30 here.
    const QDateTime start = QDateTime(QDate(2024, 3, 31), QTime(1, 30), QTimeZone::utc()).toLocalTime();
    const CalendarEvent event = addEvent(QStringLiteral("After the gap"), start, start.addSecs(1800));
    // The key is built by hand because no local time produces the wall time 02:30 on that day.
    const QString key = QStringLiteral("20240331_02:30:00 ") + KeyUtil::identifierPart(event.eventIdentifier());
    EXPECT_EQ(manager()->eventWithEventkey(key).title(), QStringLiteral("After the gap"));
}

TEST_F(EventKeys, MalformedKeysGiveNothingAndQueryNothing)
{
    auto wrapper = manager();
    const int before = *queries;
    // These are, in order: empty, no seconds, no space, nothing after the space, a non-digit in
    // the date, and an identifier part of ':' alone.
    const QString bad[] = {
        QString(), QStringLiteral("20240315_14:30"), QStringLiteral("20240315_14:30:00"),
        QStringLiteral("20240315_14:30:00 "), QStringLiteral("2024x315_14:30:00 :A"),
        QStringLiteral("20240315_14:30:00 :"),
    };
    for (const QString &key : bad)
        EXPECT_TRUE(wrapper->eventWithEventkey(key).isNull()) << key.toStdString();
    // Each key is rejected before any store query, so the counter is unchanged.
    EXPECT_EQ(*queries, before);
}

// "ABC" is a prefix of "ABC-1", so the identifier part must match whole and not by prefix.
TEST_F(EventKeys, CurrentFormKeyNeverMatchesAnotherEventWhoseUidExtendsIt)
{
    const CalendarEvent longer = addEventWithUid(QStringLiteral("home"), QStringLiteral("ABC-1"), QStringLiteral("Longer"),
                                                 at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    const CalendarEvent shorter = addEventWithUid(QStringLiteral("home"), QStringLiteral("ABC"), QStringLiteral("Shorter"),
                                                  at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    auto wrapper = manager();
    EXPECT_EQ(wrapper->eventWithEventkey(QStringLiteral("20240315_09:00:00 :ABC")).title(), QStringLiteral("Shorter"));
    EXPECT_EQ(wrapper->eventWithEventkey(QStringLiteral("20240315_09:00:00 :ABC-1")).title(), QStringLiteral("Longer"));
    // "AB" is a prefix of both UIDs, yet it matches neither.
    EXPECT_TRUE(wrapper->eventWithEventkey(QStringLiteral("20240315_09:00:00 :AB")).isNull());
    (void)longer;
    (void)shorter;
}

TEST_F(EventKeys, OldKeysMatchBySubstringOverTheWholeDay)
{
    // The event starts at 23:00, late in the day, to show that old keys search the whole day and
    // not one time.
    addEventWithUid(QStringLiteral("home"), QStringLiteral("U1"), QStringLiteral("Late"), at(2024, 3, 15, 23),
                    at(2024, 3, 15, 23, 30));
    auto wrapper = manager();
    // Both the calendar-qualified "home:U1" and the bare "U1" are found as substrings of the
    // identifier.
    EXPECT_EQ(wrapper->eventWithOldEventkey(QStringLiteral("20240315 home:U1")).title(), QStringLiteral("Late"));
    EXPECT_EQ(wrapper->eventWithOldEventkey(QStringLiteral("20240315 U1")).title(), QStringLiteral("Late"));
    EXPECT_TRUE(wrapper->eventWithOldEventkey(QStringLiteral("20240316 home:U1")).isNull());
    // Seven digits are too short for a day text. The next key has no identifier after the space.
    EXPECT_TRUE(wrapper->eventWithOldEventkey(QStringLiteral("2024031")).isNull());
    EXPECT_TRUE(wrapper->eventWithOldEventkey(QStringLiteral("20240315 ")).isNull());
}

TEST_F(EventKeys, OldKeyCutsTheIdentifierOnlyWithCloudSynchronisationChosen)
{
    auto wrapper = manager();
    // With cloud sync chosen, the calendar before ':' and everything from '/' are cut, so
    // "home:U1/RID=x" becomes ":U1".
    setCloudSync(true);
    EXPECT_EQ(wrapper->getEventKeyWithStrDate(QStringLiteral("20240315"), QStringLiteral("home:U1/RID=x")),
              QStringLiteral("20240315 :U1"));
    setCloudSync(false);
    EXPECT_EQ(wrapper->getEventKeyWithStrDate(QStringLiteral("20240315"), QStringLiteral("home:U1/RID=x")),
              QStringLiteral("20240315 home:U1/RID=x"));
    // An empty identifier gives an empty key, not the day text alone.
    EXPECT_TRUE(wrapper->getEventKeyWithStrDate(QStringLiteral("20240315"), QString()).isEmpty());
}

TEST_F(EventKeys, MigrationsRunOncePerSettingsStore)
{
    const CalendarEvent event = addEventWithUid(QStringLiteral("home"), QStringLiteral("U1"), QStringLiteral("Old"),
                                                at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    setCloudSync(false);
    // The ticks hold a current-form key with a "/RID=" suffix, an old key of an existing event,
    // and an old key whose UID matches no event.
    KeyTable ticks{{QStringLiteral("20240315_09:00:00 :U1/RID=20240315T090000"), QStringLiteral("*")},
                   {QStringLiteral("20240315 home:U1"), QStringLiteral("*")},
                   {QStringLiteral("20240315 home:GONE"), QStringLiteral("*")}};
    KeyTable stars{{QStringLiteral("20240315 home:U1"), QStringLiteral("*")}};
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), ticks));
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), stars));

    auto wrapper = manager();
    wrapper->dataMigration();
    const KeyTable migratedTicks = *CheckFiles::read(CheckFiles::ticksPath());
    // Only the suffix of the current-form key is cut. Both old keys stay as they were.
    EXPECT_EQ(migratedTicks.keys(), QStringList({QStringLiteral("20240315 home:GONE"), QStringLiteral("20240315 home:U1"),
                                                QStringLiteral("20240315_09:00:00 :U1")}));
    // The old star of an existing event also gets the current-form key of that event's start.
    EXPECT_TRUE(CheckFiles::read(CheckFiles::starsPath())->contains(QStringLiteral("20240315_09:00:00 :U1")));
    // Each migration stores its own name as the value of its marker.
    EXPECT_EQ(settings()->stringForKey(QStringLiteral("DM_V5_0_0a")), QStringLiteral("DM_V5_0_0a"));
    EXPECT_EQ(settings()->stringForKey(QStringLiteral("DM_V5_0_6")), QStringLiteral("DM_V5_0_6"));

    // Keys written after the migrations stay as they are at the next launch.
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(),
                                  {{QStringLiteral("20240316_09:00:00 :U1/RID=1"), QStringLiteral("*")},
                                   {QStringLiteral("20240315 home:U1"), QStringLiteral("*")}}));
    // The stars are emptied so that only the tick table is seen after the relaunch.
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), {}));
    wrapper = relaunch();
    wrapper->dataMigration();
    // Both markers are already set, so neither the "/RID=1" suffix nor the old key is rewritten.
    EXPECT_EQ(wrapper->dicChecks().keys(),
              QStringList({QStringLiteral("20240315 home:U1"), QStringLiteral("20240316_09:00:00 :U1/RID=1")}));
    (void)event;
}

TEST_F(EventKeys, AMigrationWhoseKeysCannotBeSavedRunsAgainAtTheNextLaunch)
{
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(),
                                  {{QStringLiteral("20240315_09:00:00 :U1/RID=20240315T080000Z"), QStringLiteral("*")}}));
    // The refusing codec wraps the real property-list codec and is installed before relaunch, so
    // the new wrapper uses it.
    const auto codec = std::make_shared<RefusingCodec>(std::make_shared<LibplistCodec>());
    standIns.propertyListCodec = codec;
    auto wrapper = relaunch();
    // The files are read, but no save gets through.
    codec->refusing = true;
    wrapper->dataMigration();
    // A migration whose tables could not be saved records no marker.
    EXPECT_TRUE(settings()->stringForKey(QStringLiteral("DM_V5_0_0a")).isNull());
    EXPECT_TRUE(settings()->stringForKey(QStringLiteral("DM_V5_0_6")).isNull());

    codec->refusing = false;
    wrapper = relaunch();
    wrapper->dataMigration();
    // With saves allowed again, the same migration runs and cuts the "/RID=…Z" suffix.
    EXPECT_EQ(CheckFiles::read(CheckFiles::ticksPath())->keys(), QStringList{QStringLiteral("20240315_09:00:00 :U1")});
    EXPECT_EQ(settings()->stringForKey(QStringLiteral("DM_V5_0_0a")), QStringLiteral("DM_V5_0_0a"));
}

} // namespace
