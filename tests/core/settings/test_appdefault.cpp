#include "tests/core/settings/settingsfixture.h"

#include "tests/support/testenvironment.h"

using AppDefaultTest = SettingsTest;

namespace {
const QString kAnnouncement = QStringLiteral(
    "Plovikから、イベントごとの通知を表示できるようになりました。\n「通知・連携設定」よりオフにできます");
}

TEST_F(AppDefaultTest, EmptyStoreReceivesEveryFirstRunValueInOrder)
{
    setLanguage("ja");
    auto store = launchSettings();
    const std::vector<std::pair<QString, int>> expected = {
        {"SETTINGS_DEFAULT_LENGTH", 4},
        {"USERDEF_ZURASI_ROWS", 3},
        {"USERDEF_FLATSKIN_BACKCOLOR", 1},
        {"USERDEF_AFTER_DISP", 1},
        {"USERDEF_TABPCALSEL_DISP", 1},
        {"UPDATE_TABSET_VALUE", 1},
        {"UPDATE_DEF_LEN0531", 1},
        {"USERDEF_SETTINGS_AUTO_RECHECK_CAL", 1},
        {"USERDEF_SETTINGS_NUMBEROFWEEKS", 3},
        {"USERDEF_DERUR_STYLE", 1},
        {"USERDEF_TOMORROW_DISP", 1},
        {"USERDEF_SETTINGS_LISTFONTSIZE", 2},
        {"USERDEF_SETTINGS_PULLTO_SETTING", 4},
        {"USERDEF_SETTINGS_STYLE_SELECT", 57},
        {"USERDEF_SOUNDON", 2},
        {"USERDEF_BACKGROUNDFETCH_ON", 1},
        {"USERDEF_QUICKBAR_START1", 7},
        {"USERDEF_QUICKBAR_START2", 12},
        {"USERDEF_QUICKBAR_START3", 17},
        {"USERDEF_SETTINGS_ICLOUD_USE", 1},
        {"USERDEF_SETTINGS_NOTIFICATIONMODE", 2},
        {"USERDEF_ALIVE", 1},
    };
    QStringList order;
    for (const auto &[key, value] : expected) {
        EXPECT_EQ(store->integerForKey(key), value) << key.toStdString();
        order.append(key);
    }
    EXPECT_EQ(defaults->writtenKeys(), order);
    EXPECT_FALSE(GudManager::sharedManager()->objectForKey("GUD_C_CALENDARS").isValid());
    testenv::pumpTurns();
    EXPECT_TRUE(alerts->banners().isEmpty()) << "no announcement on a first run";
}

TEST_F(AppDefaultTest, OneTimeMigrationsRunOnce)
{
    defaults->setInteger(5, "SETTINGS_DEFAULT_LENGTH");
    defaults->setInteger(1, "USERDEF_AFTER_DISP");
    defaults->setInteger(0, "USERDEF_TABPCALSEL_DISP");
    auto store = launchSettings();
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 7);
    EXPECT_EQ(store->integerForKey("UPDATE_DEF_LEN0531"), 1);
    EXPECT_EQ(store->integerForKey("USERDEF_AFTER_DISP"), 0);
    EXPECT_EQ(store->integerForKey("USERDEF_TABPCALSEL_DISP"), 1);
    EXPECT_EQ(store->integerForKey("UPDATE_TABSET_VALUE"), 1);

    // The user's later choices survive the next launches.
    store->setInteger(5, "SETTINGS_DEFAULT_LENGTH");
    store->setInteger(1, "USERDEF_AFTER_DISP");
    store = relaunch();
    store = relaunch();
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 5);
    EXPECT_EQ(store->integerForKey("USERDEF_AFTER_DISP"), 1);
}

TEST_F(AppDefaultTest, LengthFlagIsSetWhateverTheLengthWas)
{
    defaults->setInteger(4, "SETTINGS_DEFAULT_LENGTH");
    auto store = launchSettings();
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 4);
    EXPECT_EQ(store->integerForKey("UPDATE_DEF_LEN0531"), 1);
    store->setInteger(5, "SETTINGS_DEFAULT_LENGTH");
    EXPECT_EQ(relaunch()->integerForKey("SETTINGS_DEFAULT_LENGTH"), 5);
}

TEST_F(AppDefaultTest, EveryLaunchRepairsRowsQuickBarAndListStyle)
{
    defaults->setInteger(1, "SETTINGS_DEFAULT_LENGTH");
    defaults->setInteger(-2, "USERDEF_ZURASI_ROWS");
    defaults->setInteger(0, "USERDEF_QUICKBAR_START1");
    defaults->setInteger(9, "USERDEF_QUICKBAR_START2");
    defaults->setInteger(0, "USERDEF_DERUR_STYLE");
    defaults->setInteger(0, "USERDEF_SETTINGS_STYLE_SELECT");
    auto store = launchSettings();
    EXPECT_EQ(store->integerForKey("USERDEF_ZURASI_ROWS"), 3);
    EXPECT_EQ(store->integerForKey("USERDEF_QUICKBAR_START1"), 7);
    EXPECT_EQ(store->integerForKey("USERDEF_QUICKBAR_START2"), 9);
    EXPECT_EQ(store->integerForKey("USERDEF_DERUR_STYLE"), 1);
    EXPECT_EQ(store->integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 0) << "present values are kept";
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 1);

    store->setInteger(0, "USERDEF_QUICKBAR_START1");
    store->setInteger(3, "USERDEF_DERUR_STYLE");
    store = relaunch();
    EXPECT_EQ(store->integerForKey("USERDEF_QUICKBAR_START1"), 7);
    EXPECT_EQ(store->integerForKey("USERDEF_DERUR_STYLE"), 1);
}

TEST_F(AppDefaultTest, ChosenCalendarsReachTheAppGroupOnce)
{
    defaults->setValue("choiceCalendarName", QStringList{"cal-a", "cal-b"});
    launchSettings();
    EXPECT_EQ(GudManager::sharedManager()->arrayForKey("GUD_C_CALENDARS"), QVariantList({"cal-a", "cal-b"}));

    GudManager::sharedManager()->setObject(QStringList{"cal-c"}, "GUD_C_CALENDARS");
    relaunch();
    EXPECT_EQ(GudManager::sharedManager()->arrayForKey("GUD_C_CALENDARS"), QVariantList({"cal-c"}));
}

TEST_F(AppDefaultTest, AnnouncementOnceForAnExistingJapaneseUser)
{
    struct Case
    {
        const char *language;
        bool existingUser;
        int announcements;
    };
    const Case cases[] = {{"ja", true, 1}, {"ja-JP", true, 1}, {"ja", false, 0}, {"en", true, 0}, {"ja-US", true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.existingUser ? " existing" : " new"));
        end();
        defaults = std::make_shared<FaultyKeyValueStore>();
        mirror = std::make_shared<FaultyKeyValueStore>();
        storage->setStandardDefaults(defaults);
        storage->setKeychainMirror(mirror);
        alerts->clear();
        setLanguage(c.language);
        if (c.existingUser)
            defaults->setInteger(4, "SETTINGS_DEFAULT_LENGTH");

        launchSettings();
        EXPECT_TRUE(alerts->banners().isEmpty()) << "queued, not shown inside the creation";
        testenv::pumpTurns();
        relaunch();
        testenv::pumpTurns();
        EXPECT_EQ(alerts->banners().count(kAnnouncement), c.announcements);
        EXPECT_EQ(alerts->banners().size(), c.announcements);
    }
}

TEST_F(AppDefaultTest, StoreUsedFromTheAnnouncementItselfDoesNotReenterCreation)
{
    class ReadingPresenter : public RecordingCoreShell
    {
    public:
        void alertMsg(const QString &message) override
        {
            // The banner reads a setting (whether banners are hidden).
            hidden = UserDefManager::sharedManager()->integerForKey("SETTINGS_HIDDENINFO");
            RecordingCoreShell::alertMsg(message);
        }
        qint64 hidden = -1;
    };
    auto presenter = std::make_shared<ReadingPresenter>();
    standIns.shell = presenter;
    setLanguage("ja");
    defaults->setInteger(4, "SETTINGS_DEFAULT_LENGTH");
    auto store = launchSettings();
    testenv::pumpTurns();
    EXPECT_EQ(presenter->banners().size(), 1);
    EXPECT_EQ(presenter->hidden, 0);
    EXPECT_EQ(UserDefManager::sharedManager(), store);
}
