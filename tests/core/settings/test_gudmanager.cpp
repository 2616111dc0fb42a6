#include "tests/core/settings/settingsfixture.h"
#include "tests/support/dates.h"

// The app-group store needs nothing prepared before the start.
class GudManagerTest : public SettingsTest
{
protected:
    GudManagerTest() { startsInSetUp = true; }
};

TEST_F(GudManagerTest, TypedReadsAnswerNilForAnotherType)
{
    auto gud = GudManager::sharedManager();
    gud->setObject(QVariantMap{{"20260101 k", "*"}}, "GUD_CHECKS");
    gud->setString("20260101 10:00:00", "formatStringFromDateTimeFull");
    gud->setInteger(1, "GUD_ZURASI_TIME_MODE");

    EXPECT_EQ(gud->dictionaryForKey("GUD_CHECKS"), QVariantMap({{"20260101 k", "*"}}));
    EXPECT_EQ(gud->arrayForKey("GUD_CHECKS"), std::nullopt);
    EXPECT_EQ(gud->dictionaryForKey("formatStringFromDateTimeFull"), std::nullopt);
    EXPECT_EQ(gud->arrayForKey("GUD_ZURASI_TIME_MODE"), std::nullopt);
    EXPECT_EQ(gud->integerForKey("GUD_ZURASI_TIME_MODE"), 1);
    EXPECT_TRUE(gud->boolForKey("GUD_ZURASI_TIME_MODE"));
    EXPECT_EQ(gud->integerForKey("ABSENT"), 0);
    EXPECT_TRUE(gud->stringForKey("ABSENT").isNull());
}

TEST_F(GudManagerTest, NilWriteRemovesTheKey)
{
    auto gud = GudManager::sharedManager();
    gud->setString("x", "formatStringFromDateTimeFull");
    gud->setObject(QVariant(), "formatStringFromDateTimeFull");
    EXPECT_FALSE(gud->objectForKey("formatStringFromDateTimeFull").isValid());
    gud->setString("x", "formatStringFromDateTimeFull");
    gud->setString(QString(), "formatStringFromDateTimeFull");
    EXPECT_FALSE(gud->objectForKey("formatStringFromDateTimeFull").isValid());
}

TEST_F(GudManagerTest, ValuesOfTheWrongShapeFromOutsideAreIgnored)
{
    auto shared = storage->appGroup(GudManager::kSuiteName);
    shared->setValue("GUD_C_CALENDARS", QVariantList{"cal-a", 7, QVariantMap{}});
    shared->setValue("GUD_RET_CHECKS", QVariantMap{{"k1", at(2026, 1, 2, 9, 0)}, {"k2", "soon"}});
    shared->setValue("GUD_COMMANDARRAY",
                     QVariantList{QVariantMap{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", "k"}}, "junk",
                                  QVariantMap{{"CMD_COMMAND", 3}}});
    shared->setValue("GUD_ZURASI_TIME_MODE", "one");

    auto gud = GudManager::sharedManager();
    EXPECT_EQ(gud->arrayForKey("GUD_C_CALENDARS"), QVariantList{"cal-a"});
    EXPECT_EQ(gud->dictionaryForKey("GUD_RET_CHECKS")->keys(), QStringList{"k1"});
    EXPECT_EQ(gud->integerForKey("GUD_ZURASI_TIME_MODE"), 0);
    const QVariantList commands = gud->takeArray(GudManager::kCommandArrayKey);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.front().toMap().value("CMD_KEY"), "k");
}

TEST_F(GudManagerTest, AppendAndTakeTheCommandQueue)
{
    auto gud = GudManager::sharedManager();
    EXPECT_TRUE(gud->takeArray(GudManager::kCommandArrayKey).isEmpty());
    for (const char *key : {"k1", "k2", "k3"})
        EXPECT_TRUE(gud->appendToArray(QVariantMap{{"CMD_COMMAND", "CMD_MOVE1H"}, {"CMD_KEY", key}},
                                       GudManager::kCommandArrayKey));
    const QVariantList taken = gud->takeArray(GudManager::kCommandArrayKey);
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(taken[2].toMap().value("CMD_KEY"), "k3");
    EXPECT_FALSE(gud->objectForKey(GudManager::kCommandArrayKey).isValid());
}
