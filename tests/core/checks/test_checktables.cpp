/*
 * Tests CheckTables, which holds two key-to-value tables: ticks, with checks stored as "*", and
 * stars, whose values are "*" or a digit count. The tests cover the changed flag and what sets it,
 * and the parsing of star counts from leading digits. They also cover star moves, pruning by day
 * prefix, key renaming, save and failure bookkeeping, per-copy "behind" tracking, merging unsaved
 * changes into a reload, concurrent writers and value validation. MarkMove tests check that
 * applying a move carries stars and ticks to a new key, and that undoing it restores the earlier
 * state even on freshly reloaded tables.
 */
#include "core/checks/checktables.h"
#include "core/checks/markmove.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const QString kKey15 = QStringLiteral("20240315_14:30:00 :A");
const QString kKey16 = QStringLiteral("20240316_00:00:00 :A");

// Reads never set the flag, but removing a key that was never there does.
TEST(CheckTables, WritesMarkChangedEvenForAbsentKeysReadsNever)
{
    CheckTables tables;
    EXPECT_FALSE(tables.isChanged());
    EXPECT_FALSE(tables.hasCheck(kKey15));
    EXPECT_FALSE(tables.hasStar(kKey15));
    EXPECT_TRUE(tables.starValue(kKey15).isNull());
    EXPECT_FALSE(tables.isChanged());

    tables.removeCheck(kKey15);
    EXPECT_TRUE(tables.isChanged());
    tables.setChanged(false);
    tables.removeStar(kKey15);
    EXPECT_TRUE(tables.isChanged());
}

// An empty key is ignored by all four writes, so it neither stores anything nor sets the flag.
TEST(CheckTables, EmptyKeyChangesAndMarksNothing)
{
    CheckTables tables;
    tables.setCheck(QString());
    tables.removeCheck(QString());
    tables.setStar(QString(), QStringLiteral("*"));
    tables.removeStar(QString());
    EXPECT_FALSE(tables.isChanged());
    EXPECT_TRUE(tables.checks().isEmpty());
    EXPECT_TRUE(tables.stars().isEmpty());
}

TEST(CheckTables, TicksOnTwoDaysAreIndependent)
{
    CheckTables tables;
    tables.setCheck(kKey15);
    tables.setCheck(kKey16);
    tables.removeCheck(kKey15);
    EXPECT_FALSE(tables.hasCheck(kKey15));
    EXPECT_TRUE(tables.hasCheck(kKey16));
    // A tick is stored under its key with the value "*".
    EXPECT_EQ(tables.checks().value(kKey16), QStringLiteral("*"));
}

TEST(CheckTables, NullStarValueRemovesTheKey)
{
    CheckTables tables;
    tables.setStar(kKey15, QStringLiteral("*"));
    // A null value works as a removal of the key.
    tables.setStar(kKey15, QString());
    EXPECT_FALSE(tables.hasStar(kKey15));
}

TEST(CheckTables, StarTimesReadsLeadingDigits)
{
    struct Case
    {
        const char *value;
        int times;
    };
    // "*" and "" count as 0. Parsing skips a leading space, reads an optional sign and stops at
    // the first non-digit, so "3x" gives 3 and "x3" gives 0. An overflowing number clamps to
    // 2147483647.
    const Case cases[] = {{"*", 0}, {"", 0}, {"1", 1}, {"12", 12}, {"3x", 3}, {"x3", 0},
                          {" 4", 4}, {"-2", -2}, {"99999999999", 2147483647}};
    for (const Case &c : cases)
        EXPECT_EQ(CheckTables::starTimes(QString::fromUtf8(c.value)), c.times) << c.value;
}

TEST(CheckTables, MoveStarCountsUpUnderTheNewKey)
{
    CheckTables tables;
    const QString day1 = QStringLiteral("20240315 c:A");
    const QString day2 = QStringLiteral("20240316 c:A");
    const QString day3 = QStringLiteral("20240317 c:A");
    tables.setStar(day1, QStringLiteral("*"));
    // A "*" star moved once becomes "1", and moved again becomes "2": the count rises by one on
    // each move.
    ASSERT_TRUE(tables.moveStarCountingUp(day1, day2));
    EXPECT_FALSE(tables.hasStar(day1));
    EXPECT_EQ(tables.starValue(day2), QStringLiteral("1"));
    ASSERT_TRUE(tables.moveStarCountingUp(day2, day3));
    EXPECT_EQ(tables.starValue(day3), QStringLiteral("2"));

    tables.setChanged(false);
    // Moving from a key with no star returns false and does not set the flag.
    EXPECT_FALSE(tables.moveStarCountingUp(day1, day2));
    EXPECT_FALSE(tables.isChanged());
}

TEST(CheckTables, KeysBeforeADayCompareAsPlainText)
{
    CheckTables tables;
    tables.setStar(QStringLiteral("20240319_23:59:59 :A"), QStringLiteral("*"));
    tables.setStar(QStringLiteral("20240319 c:B"), QStringLiteral("*"));
    tables.setStar(QStringLiteral("20240320_00:00:00 :C"), QStringLiteral("*"));
    tables.setStar(QStringLiteral("20240320 c:D"), QStringLiteral("2"));
    // Keys compare as plain text with the day: "20240320..." is not before "20240320", since they
    // share the prefix. The result is in key order, with the space before the underscore.
    EXPECT_EQ(tables.starKeysBefore(QStringLiteral("20240320")),
              QStringList({QStringLiteral("20240319 c:B"), QStringLiteral("20240319_23:59:59 :A")}));
    // Only "2" reaches a count of 1, while a count of 0 takes in every star, "*" included.
    EXPECT_EQ(tables.starKeysWithTimesAtLeast(1), QStringList{QStringLiteral("20240320 c:D")});
    EXPECT_EQ(tables.starKeysWithTimesAtLeast(0).size(), 4);
}

TEST(CheckTables, RemovingOldKeysIsNotAChange)
{
    CheckTables tables;
    tables.setCheck(QStringLiteral("20240310_10:00:00 :A"));
    tables.setCheck(QStringLiteral("20240311_00:00:00 :A"));
    tables.setStar(QStringLiteral("20240310 c:A"), QStringLiteral("*"));
    tables.setChanged(false);
    // Pruning drops ticks and stars from days before the given one without setting the flag; a key
    // stamped midnight on that day stays.
    tables.removeKeysBefore(QStringLiteral("20240311"));
    EXPECT_FALSE(tables.isChanged());
    EXPECT_EQ(tables.checks().keys(), QStringList{QStringLiteral("20240311_00:00:00 :A")});
    EXPECT_TRUE(tables.stars().isEmpty());
}

TEST(CheckTables, RenameKeysKeepsValues)
{
    CheckTables tables;
    tables.setCheck(QStringLiteral("20240310 c:A/RID=1"));
    tables.setStar(QStringLiteral("20240310 c:A/RID=1"), QStringLiteral("3"));
    tables.setStar(QStringLiteral("20240311 c:B"), QStringLiteral("*"));
    // The rename cuts the "/RID=" suffix from keys in both tables and keeps their values. A key
    // without the suffix comes back whole from section.
    tables.renameKeys([](const QString &key) { return key.section(QStringLiteral("/RID="), 0, 0); });
    EXPECT_EQ(tables.checks().keys(), QStringList{QStringLiteral("20240310 c:A")});
    EXPECT_EQ(tables.stars().value(QStringLiteral("20240310 c:A")), QStringLiteral("3"));
    EXPECT_EQ(tables.stars().size(), 2);
}

TEST(CheckTables, SaveClearsTheFlagAndAFailureRestoresIt)
{
    CheckTables tables;
    tables.setCheck(kKey15);
    // Taking a snapshot for a save clears the flag. markSaveFailed sets the flag again and returns
    // true only for the first failure since the last success.
    const CheckTables::Snapshot snapshot = tables.takeForSave();
    EXPECT_EQ(snapshot.checks.size(), 1);
    EXPECT_FALSE(tables.isChanged());
    EXPECT_TRUE(tables.markSaveFailed()) << "the first failure is new";
    EXPECT_TRUE(tables.isChanged());
    (void)tables.takeForSave();
    EXPECT_FALSE(tables.markSaveFailed()) << "the same run of failures";
    (void)tables.takeForSave();
    tables.markSaveSucceeded();
    (void)tables.takeForSave();
    EXPECT_TRUE(tables.markSaveFailed()) << "a new run after a save";
}

TEST(CheckTables, AFailedSaveKeepsItsChangesForTheNextReload)
{
    CheckTables tables;
    tables.setCheck(kKey15);
    (void)tables.takeForSave();
    tables.setCheck(kKey16);
    (void)tables.markSaveFailed();
    // kKey16 was set after the snapshot was taken. After the failed save, a reload of empty tables
    // replays both keys and keeps the flag set.
    tables.finishReload({}, {});
    EXPECT_EQ(tables.checks().keys(), QStringList({kKey15, kKey16}));
    EXPECT_TRUE(tables.isChanged());
}

TEST(CheckTables, ACopyIsBehindItsTableUntilGivenItAndAgainAfterItsTableChanges)
{
    using Copy = CheckTables::Copy;
    const auto behind = [](const CheckTables::Snapshot &snapshot) {
        return std::vector<bool>{snapshot.isBehind(Copy::TicksFile), snapshot.isBehind(Copy::StarsFile),
                                 snapshot.isBehind(Copy::GroupTicks)};
    };
    CheckTables tables;
    // What a copy holds is not known at first.
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({true, true, true}));

    tables.setCheck(kKey15);
    const CheckTables::Snapshot saved = tables.takeForSave();
    tables.setCheck(kKey16); // while the save runs
    for (Copy copy : {Copy::TicksFile, Copy::StarsFile, Copy::GroupTicks})
        tables.markCopied(copy, saved);
    // kKey16 changed the ticks after the snapshot, so the two tick copies are behind. Stars were
    // unchanged, so the stars file is current.
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({true, false, true}));
    for (Copy copy : {Copy::TicksFile, Copy::GroupTicks})
        tables.markCopied(copy, tables.snapshot());
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({false, false, false}));

    // Writes that leave a table as it was leave its copies current.
    tables.setCheck(kKey15);
    tables.removeStar(kKey15);
    // Re-ticking kKey15 and removing an absent star leave both tables' contents as they were, so
    // no copy falls behind.
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({false, false, false}));
    tables.setStar(kKey15, QStringLiteral("*"));
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({false, true, false}));
    tables.setStar(kKey15, QStringLiteral("2"));
    tables.markCopied(Copy::StarsFile, tables.snapshot());
    tables.removeKeysBefore(QStringLiteral("20240316"));
    // Pruning before the 16th removes kKey15 from both tables, so every copy is behind. GroupTicks
    // follows the ticks table.
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({true, true, true}));

    // A reload: the copies it read from hold the tables; one that finds the
    // tables as they stand changes no copy.
    (void)tables.takeForSave();
    tables.markSaveSucceeded();
    tables.finishReload(KeyTable{{kKey15, QStringLiteral("*")}}, {}, {Copy::TicksFile});
    // The reload marks only the ticks file it names as current. GroupTicks is behind because the
    // ticks changed from {kKey16} to {kKey15}.
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({false, true, true}));
    tables.markCopied(Copy::GroupTicks, tables.snapshot());
    tables.finishReload(KeyTable{{kKey15, QStringLiteral("*")}}, {});
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({false, true, false}));
    // Changes not saved yet are replayed on what was read: no longer what it holds.
    tables.setCheck(kKey16);
    // The unsaved kKey16 is replayed over what was read, so the result differs from the ticks file
    // and every copy is behind.
    tables.finishReload(KeyTable{{kKey15, QStringLiteral("*")}}, {}, {Copy::TicksFile});
    EXPECT_EQ(behind(tables.snapshot()), std::vector<bool>({true, true, true}));
}

TEST(CheckTables, ResetEmptiesAndMarks)
{
    CheckTables tables;
    tables.setCheck(kKey15);
    tables.setStar(kKey15, QStringLiteral("*"));
    tables.setChanged(false);
    // A reset empties both tables and sets the flag.
    tables.reset();
    EXPECT_TRUE(tables.isChanged());
    EXPECT_TRUE(tables.checks().isEmpty());
    EXPECT_TRUE(tables.stars().isEmpty());
}

TEST(CheckTables, UnsavedChangesSurviveAReload)
{
    CheckTables tables;
    tables.setCheck(QStringLiteral("20240301_00:00:00 :OLD"));
    (void)tables.takeForSave();
    tables.markSaveSucceeded();
    tables.setCheck(kKey15);
    tables.removeStar(QStringLiteral("20240316 c:GONE"));
    KeyTable loadedStars;
    loadedStars.insert(QStringLiteral("20240316 c:GONE"), QStringLiteral("*"));
    loadedStars.insert(QStringLiteral("20240317 c:KEPT"), QStringLiteral("*"));
    // The saved OLD tick is gone because the loaded table lacks it. The unsaved kKey15 tick and
    // the removal of GONE are replayed over the loaded tables.
    tables.finishReload(KeyTable{{kKey16, QStringLiteral("*")}}, loadedStars);
    EXPECT_EQ(tables.checks().keys(), QStringList({kKey15, kKey16}));
    EXPECT_EQ(tables.stars().keys(), QStringList{QStringLiteral("20240317 c:KEPT")});
    EXPECT_TRUE(tables.isChanged());

    // After a save, a reload takes the loaded tables as they are.
    (void)tables.takeForSave();
    tables.markSaveSucceeded();
    // Once everything is saved, a reload takes the loaded tables exactly and leaves the flag
    // clear.
    tables.finishReload({}, {});
    EXPECT_FALSE(tables.isChanged());
    EXPECT_TRUE(tables.checks().isEmpty());
}

TEST(CheckTables, ConcurrentWritersAndReadersLoseNothing)
{
    CheckTables tables;
    constexpr int kPerThread = 2000;
    auto writer = [&](char id) {
        for (int i = 0; i < kPerThread; ++i)
            tables.setCheck(QStringLiteral("20240315_00:00:00 :%1%2").arg(QChar(id)).arg(i));
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Snapshots and save takes run alongside two writers of 2000 distinct keys each. A take clears
    // only the flag, so all 4000 ticks must remain.
    std::thread reader([&] {
        for (int i = 0; i < 200; ++i) {
            const KeyTable snapshot = tables.checks();
            EXPECT_LE(snapshot.size(), 2 * kPerThread);
            (void)tables.takeForSave();
        }
    });
    a.join();
    b.join();
    reader.join();
    EXPECT_EQ(tables.checks().size(), 2 * kPerThread);
}

TEST(CheckTables, ValueShapes)
{
    // Accepted values are "*" or one to nine digits. Empty strings, "**", ten digits, a sign,
    // trailing spaces and letters are rejected.
    for (const char *ok : {"*", "0", "1", "123456789"})
        EXPECT_TRUE(CheckTables::isAcceptableValue(QString::fromUtf8(ok))) << ok;
    for (const char *bad : {"", "**", "1234567890", "-1", "1 ", "x"})
        EXPECT_FALSE(CheckTables::isAcceptableValue(QString::fromUtf8(bad))) << bad;
}

} // namespace

namespace {

// Marks that follow a move, and their way back.
TEST(MarkMove, CarriesStarAndTickAndPutsBackExactlyWhatStoodBefore)
{
    const QString from = QStringLiteral("20240315_09:00:00 :A");
    const QString to = QStringLiteral("20240318_09:00:00 :A");
    const QString fromDay = QStringLiteral("20240315 c:A");
    const QString toDay = QStringLiteral("20240318 c:A");
    using Tick = MarkMove::Tick;
    const struct
    {
        const char *what;
        bool toItself;
        KeyTable checks, stars; // before
        Tick tick;
        bool countsDayStar;
        KeyTable checksAfter, starsAfter;
    } cases[] = {
        {"star and tick", false, {{from, "*"}}, {{from, "*"}}, Tick::Follows, false, {{to, "*"}}, {{to, "*"}}},
        {"tick alone follows", false, {{from, "*"}}, {}, Tick::Follows, false, {{to, "*"}}, {}},
        {"tick alone is dropped by a day move", false, {{from, "*"}}, {}, Tick::FollowsStarredOnly, false, {}, {}},
        {"a starred tick follows a day move", false, {{from, "*"}}, {{from, "*"}}, Tick::FollowsStarredOnly, false,
         {{to, "*"}}, {{to, "*"}}},
        {"the day's star count goes up on the new day", false, {}, {{from, "*"}, {fromDay, "2"}}, Tick::Follows, true, {},
         {{to, "*"}, {toDay, "3"}}},
        {"no marks, nothing moves", false, {{to, "*"}}, {}, Tick::Follows, false, {{to, "*"}}, {}},
        {"onto a key that was ticked already", false, {{to, "*"}}, {{from, "*"}}, Tick::Follows, false, {{to, "*"}},
         {{to, "*"}}},
        {"onto itself", true, {{from, "*"}}, {{from, "7"}}, Tick::Follows, false, {{from, "*"}}, {{from, "*"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CheckTables tables;
        tables.finishReload(c.checks, c.stars);
        MarkMove move({from, fromDay}, {c.toItself ? from : to, toDay}, c.tick, c.countsDayStar);
        // A move reports work, and sets the flag, exactly when the source key has a star or a
        // tick.
        const bool any = !c.stars.value(from).isNull() || c.checks.contains(from);
        EXPECT_EQ(move.apply(tables), any);
        EXPECT_EQ(tables.checks(), c.checksAfter);
        EXPECT_EQ(tables.stars(), c.starsAfter);
        EXPECT_EQ(tables.isChanged(), any);

        // Put back into tables read again in between (a rebuilt wrapper).
        CheckTables reloaded;
        reloaded.finishReload(tables.checks(), tables.stars());
        move.undo(reloaded);
        EXPECT_EQ(reloaded.checks(), c.checks);
        EXPECT_EQ(reloaded.stars(), c.stars);
    }
}

} // namespace
