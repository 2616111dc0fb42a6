// The background fetch: when it works, what it waits for, its timer.
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "shell/commands/backgroundfetch.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/shell/commands/manualticks.h"

namespace {

class RecordingFetchHost final : public BackgroundFetchHost
{
public:
    void setIsBackFetch(bool backFetch) override { isBackFetch = backFetch; }
    void startupCheckProc() override { log.append("startup check"); }
    void refreshOrder(int dayOffset) override
    {
        log.append(QStringLiteral("order %1").arg(dayOffset));
        if (!ordersCompleteAtOnce)
            pending.insert(dayOffset);
    }
    bool isRefreshOrderPending(int dayOffset) const override { return pending.contains(dayOffset); }
    void setAllReloadFlg() override { log.append("reload flags"); }

    bool isBackFetch = false;
    bool ordersCompleteAtOnce = true;
    QSet<int> pending;
    QStringList log;
};

using Result = BackgroundFetch::Result;

class BackgroundFetchTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp();
        NotificationCenter::defaultCenter().addObserver(&watchPosts, PostNames::NOTIFICATION_SEND_WATCH,
                                                        [this](const QVariantMap &) { host.log.append("watch"); });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&watchPosts);
        WrapperTest::TearDown();
    }

    std::optional<Result> fetch()
    {
        std::optional<Result> result;
        backgroundFetch.performFetch([&result](Result r) { result = r; });
        return result;
    }

    const int watchPosts = 0;
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    RecordingFetchHost host;
    BackgroundFetch backgroundFetch{host, ticks};
};

TEST_F(BackgroundFetchTest, Every3TimesIntervalthFetchWorks)
{
    const struct
    {
        qint64 interval;
        QList<Result> results;
    } cases[] = {
        {0, {Result::NewData, Result::NewData, Result::NewData}},
        {1, {Result::NoData, Result::NoData, Result::NewData, Result::NoData}},
        {2, {Result::NoData, Result::NoData, Result::NoData, Result::NoData, Result::NoData, Result::NewData}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.interval);
        settings()->setInteger(c.interval, SettingsKeys::USERDEF_BACKGROUNDFETCH_INTERVAL);
        settings()->setInteger(0, SettingsKeys::USERDEF_BACKGROUNDFETCH_CNT);
        QList<Result> results;
        for (qsizetype i = 0; i < c.results.size(); ++i) {
            host.isBackFetch = false;
            results.append(*fetch());
            // A fetch that did the work leaves the flag for the activation.
            EXPECT_EQ(host.isBackFetch, results.last() == Result::NewData);
        }
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(BackgroundFetchTest, WaitsForItsOwnTodayLoadOnlyAndThenSavesAndTellsTheWatch)
{
    host.ordersCompleteAtOnce = false;
    host.pending.insert(1); // tomorrow's order, never completed
    std::optional<Result> result;
    backgroundFetch.performFetch([&result](Result r) { result = r; });
    EXPECT_EQ(host.log, (QStringList{"startup check", "order 0"}));
    ticks->advance(1500);
    EXPECT_FALSE(result);
    EXPECT_TRUE(backgroundFetch.isFetching());
    // A second fetch meanwhile does nothing.
    EXPECT_EQ(fetch(), Result::NoData);

    host.pending.remove(0);
    ticks->advance(BackgroundFetch::kPollMs);
    EXPECT_EQ(result, Result::NewData);
    EXPECT_EQ(host.log, (QStringList{"startup check", "order 0", "reload flags", "watch"}));
    EXPECT_TRUE(host.isBackFetch);
    EXPECT_FALSE(backgroundFetch.isFetching());
}

TEST_F(BackgroundFetchTest, ALoadThatNeverEndsIsWaitedForOnlySoLong)
{
    host.ordersCompleteAtOnce = false;
    std::optional<Result> result;
    backgroundFetch.performFetch([&result](Result r) { result = r; });
    ticks->advance(BackgroundFetch::kLoadTimeoutMs - BackgroundFetch::kPollMs);
    EXPECT_FALSE(result);
    ticks->advance(BackgroundFetch::kPollMs);
    EXPECT_EQ(result, Result::NewData);
}

TEST_F(BackgroundFetchTest, AnUnusableCloudStoreMeansNoData)
{
    setCloudSync(true);
    storage->setCloudStore(nullptr);
    if (settings()->isTekiseiIcloud())
        GTEST_SKIP() << "the cloud store stays usable here";
    EXPECT_EQ(fetch(), Result::NoData);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(host.isBackFetch);
}

TEST_F(BackgroundFetchTest, TheTimerRunsInTheBackgroundWhileTheSettingWantsIt)
{
    settings()->setInteger(1, SettingsKeys::USERDEF_BACKGROUNDFETCH_ON);
    backgroundFetch.applicationDidEnterBackground();
    EXPECT_EQ(ticks->repeatingIntervals(), std::vector<int>{BackgroundFetch::kIntervalMs});
    ticks->advance(BackgroundFetch::kIntervalMs);
    EXPECT_EQ(host.log.count("order 0"), 1);
    ticks->advance(BackgroundFetch::kIntervalMs);
    EXPECT_EQ(host.log.count("order 0"), 2);
    backgroundFetch.applicationWillEnterForeground();
    EXPECT_FALSE(backgroundFetch.isScheduled());
    ticks->advance(10 * BackgroundFetch::kIntervalMs);
    EXPECT_EQ(host.log.count("order 0"), 2);

    settings()->setInteger(0, SettingsKeys::USERDEF_BACKGROUNDFETCH_ON);
    backgroundFetch.applicationDidEnterBackground();
    EXPECT_FALSE(backgroundFetch.isScheduled());
}

} // namespace
