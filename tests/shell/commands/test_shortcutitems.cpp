// Shortcut items and user activities.
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/commands/shortcutitems.h"
#include "tests/shell/commands/manualticks.h"
#include "tests/shell/commands/recordingshortcuthost.h"
#include "tests/support/environmentfixture.h"

#include <utility>
#include <vector>

namespace {

QStringList namesOf(const QList<ShortcutItem> &items)
{
    QStringList names;
    for (const ShortcutItem &item : items)
        names.append(item.name);
    return names;
}

TEST(ShortcutItems, TheSettingChoosesTheSet)
{
    const struct
    {
        qint64 value;
        QStringList names;
    } cases[] = {
        {0, {"afternoon", "morning", "add", "all-day"}},
        {1, {"evening", "afternoon", "morning", "all-day"}},
        {2, {"evening", "afternoon", "morning", "add"}},
        {3, {"speech", "add", "all-day"}},
        {4, {"all-day", "morning", "afternoon", "evening"}},
        {-1, {"all-day", "morning", "afternoon", "evening"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(namesOf(ShortcutItems::itemsForSetting(c.value)), c.names) << c.value;
    EXPECT_EQ(ShortcutItems::itemNamed("speech")->time, 7);
    EXPECT_TRUE(ShortcutItems::itemNamed("speech")->audioIcon);
    EXPECT_EQ(ShortcutItems::itemNamed("all-day")->type, "plovik.1");
    EXPECT_FALSE(ShortcutItems::itemNamed("lunch"));
}

TEST(ShortcutItems, ItemsCarryTheirMenuTimes)
{
    const std::vector<std::pair<const char *, int>> items = {{"all-day", 1}, {"add", 2},     {"morning", 3},
                                                             {"afternoon", 4}, {"evening", 5}, {"speech", 7},
                                                             {"other", 0}};
    for (const auto &[name, time] : items) {
        const std::optional<ShortcutItem> item = ShortcutItems::itemNamed(name);
        EXPECT_EQ(item ? item->time : 0, time) << name;
    }
}

class ShortcutActionsTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        const auto settings = UserDefManager::sharedManager();
        settings->setInteger(16, SettingsKeys::USERDEF_ZURASI_TIMEZONE1); // 08:00
        settings->setInteger(24, SettingsKeys::USERDEF_ZURASI_TIMEZONE2); // 12:00
        settings->setInteger(36, SettingsKeys::USERDEF_ZURASI_TIMEZONE3); // 18:00
        settings->setInteger(44, SettingsKeys::USERDEF_ZURASI_TIMEZONE4); // 22:00
    }

    // What the request did at once, and what 0.5 s later.
    std::pair<QStringList, QStringList> run(const std::function<bool()> &request, bool expectTaken = true)
    {
        host.log.clear();
        EXPECT_EQ(request(), expectTaken);
        const QStringList atOnce = host.log;
        ticks->advance(ShortcutActions::kDelayMs - 1);
        EXPECT_EQ(host.log, atOnce);
        ticks->advance(1);
        return {atOnce, host.log.mid(atOnce.size())};
    }

    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    RecordingShortcutHost host;
    ShortcutActions actions{host, ticks};
};

TEST_F(ShortcutActionsTest, ItemsAddOnTheDayTheirStartStillComesOrReadOut)
{
    const struct
    {
        QTime now;
        QString item;
        QStringList atOnce;
        QStringList later;
    } cases[] = {
        {QTime(15, 0), "morning", {}, {"open 1", "add 480"}},
        {QTime(7, 0), "morning", {}, {"open 0", "add 480"}},
        {QTime(12, 0), "afternoon", {}, {"open 0", "add 720"}},
        {QTime(12, 1), "afternoon", {}, {"open 1", "add 720"}},
        {QTime(23, 0), "evening", {}, {"open 1", "add 1080"}},
        {QTime(23, 0), "all-day", {}, {"open 0", "add all-day"}},
        {QTime(23, 0), "add", {}, {"open 0", "add default"}},
        // Read out by today's reload, as the activity: also with the window in front.
        {QTime(9, 0), "speech", {"arm"}, {"today"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.toStdString() + " at " + c.now.toString().toStdString());
        clock->set(QDateTime(QDate(2024, 3, 20), c.now));
        const auto [atOnce, later] = run([&] { return actions.performActionForShortcutItem(c.item); });
        EXPECT_EQ(atOnce, c.atOnce);
        EXPECT_EQ(later, c.later);
    }
    // The night band has no item, but its time still means band 4.
    clock->set(at(2024, 3, 20, 9));
    EXPECT_EQ(run([&] { return actions.performActionForShortcutItem(6); }).second, (QStringList{"open 0", "add 1320"}));
    for (const QString &name : {QStringLiteral("lunch"), QStringLiteral(""), QStringLiteral("--help")})
        EXPECT_TRUE(run([&] { return actions.performActionForShortcutItem(name); }, false).second.isEmpty());
    EXPECT_TRUE(run([&] { return actions.performActionForShortcutItem(0); }, false).second.isEmpty());
}

TEST_F(ShortcutActionsTest, TheThreeActivitiesAndNoOther)
{
    const struct
    {
        QString type;
        bool taken;
        QStringList atOnce;
        QStringList later;
    } cases[] = {
        {"brenn.Plovik.addSchedule", true, {}, {"add default"}},
        {"brenn.Plovik.showToday", true, {}, {"today"}},
        {"speechToday", true, {"arm"}, {"today"}},
        {"brenn.Plovik.deleteAll", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const auto [atOnce, later] = run([&] { return actions.continueUserActivity(c.type); }, c.taken);
        EXPECT_EQ(atOnce, c.atOnce);
        EXPECT_EQ(later, c.later);
    }
}

TEST_F(ShortcutActionsTest, ALaterRequestReplacesOneStillWaiting)
{
    EXPECT_TRUE(actions.continueUserActivity("brenn.Plovik.showToday"));
    ticks->advance(200);
    EXPECT_TRUE(actions.continueUserActivity("brenn.Plovik.addSchedule"));
    ticks->advance(1000);
    EXPECT_EQ(host.log, QStringList{"add default"});
}

} // namespace
