// The one-time values and tips of a process, on the fake clock's timers.

#include "core/foundation/randomsource.h"
#include "core/settings/memorykeyvaluestore.h"
#include "shell/screens/onetimemessages.h"
#include "tests/shell/shellfixture.h"

namespace {

// Seeds the random source so that its next draw does (or does not) bring a tip.
void seedForTip(bool tip)
{
    // Tries seeds 1 to 999 in turn; a seed counts when its first draw falls below 4 exactly when a
    // tip is wanted.
    for (quint32 seed = 1; seed < 1000; ++seed) {
        RandomSource::seed(seed);
        const bool drawn = RandomSource::bounded(0, 9) < 4;
        if (drawn == tip) {
            // Seeds again with the matching seed so that the next draw starts from the same state
            // as the one just checked.
            RandomSource::seed(seed);
            return;
        }
    }
    // Reached only when no seed in the range gives the wanted outcome; the test then fails.
    FAIL() << "no seed found";
}

// Each text the messages show reaches the callback and is appended to shown, which the tests
// compare against expected keys and texts.
class OneTimeMessagesTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp();
        // The stepped clock is made and started before the scheduler and messages, so the timers
        // they set step with it.
        time = std::make_unique<SteppedTime>(clock);
        time->start();
        scheduler = TickScheduler::mainThreadTimers();
        messages = std::make_unique<OneTimeMessages>(*scheduler, [this](const QString &text) { shown.append(text); });
    }

    void TearDown() override
    {
        // Released in reverse order, because messages holds the scheduler by reference and must go
        // before it.
        messages.reset();
        scheduler.reset();
        time.reset();
        WrapperTest::TearDown();
    }

    std::unique_ptr<SteppedTime> time;
    std::shared_ptr<TickScheduler> scheduler;
    std::unique_ptr<OneTimeMessages> messages;
    QStringList shown;
};

TEST_F(OneTimeMessagesTest, FirstRunValuesAndTheDefaultCalendarOnce)
{
    seedForTip(false);
    // A seed with no tip keeps the shown list out of the first-run checks.
    messages->openMessage();
    const std::vector<std::pair<const char *, int>> expected = {
        {"USERDEF_ZURASI_HIDUKE1", 0},    {"USERDEF_ZURASI_HIDUKE2", 1},    {"USERDEF_ZURASI_HIDUKE3", 7},
        {"USERDEF_ZURASI_TIMEZONE1", 18}, {"USERDEF_ZURASI_TIMEZONE2", 26}, {"USERDEF_ZURASI_TIMEZONE3", 40},
        {"USERDEF_ZURASI_TIME1", 2},      {"USERDEF_ZURASI_TIME2", 6},      {"USERDEF_ZURASI_TIME3", 10},
        {"_FIRS_1_0_04", 1},
    };
    // Each first-run key gets its listed value, and the calendar key gets "home".
    for (const auto &[key, value] : expected)
        EXPECT_EQ(settings()->integerForKey(key), value) << key;
    EXPECT_EQ(settings()->stringForKey(OneTimeMessages::kDefaultCalendarKey), "home");

    // Values the user changed since stay.
    settings()->setInteger(5, "USERDEF_ZURASI_HIDUKE1");
    // Runs the value setup again on its own; a key that already holds a value keeps it.
    OneTimeMessages::openInitValue();
    EXPECT_EQ(settings()->integerForKey("USERDEF_ZURASI_HIDUKE1"), 5);

    // A second call in the same process does nothing, even after a reset.
    settings()->removeObjectForKey("_FIRS_1_0_04");
    settings()->removeObjectForKey(OneTimeMessages::kDefaultCalendarKey);
    messages->openMessage();
    EXPECT_EQ(settings()->integerForKey("_FIRS_1_0_04"), 0);
    EXPECT_FALSE(settings()->objectForKey(OneTimeMessages::kDefaultCalendarKey).isValid());
}

TEST_F(OneTimeMessagesTest, AChosenDefaultCalendarIsKept)
{
    settings()->setString("work", OneTimeMessages::kDefaultCalendarKey);
    messages->openMessage();
    EXPECT_EQ(settings()->stringForKey(OneTimeMessages::kDefaultCalendarKey), "work");
}

TEST_F(OneTimeMessagesTest, AtMostOneTipOfEachKindEachShownOnce)
{
    struct Case
    {
        const char *name;
        const char *language;
        bool tipsOff;
        bool randomTip;
        QStringList shownBefore;
        QStringList atOnce;      // keys shown at once
        QStringList tenSecondsLater;
        bool covered = false; // the walkthrough lies over the tabs
    };
    const QStringList allOthers{"OP_1_0_20_A", "OP_1_0_21_A2", "OP_1_0_22_A", "OP_1_0_23_A_0413"};
    const std::vector<Case> cases = {
        {"English with a tip", "en", false, true, {}, {"OP_1_0_20_A"}, {}},
        {"English, the first tips seen", "en", false, true, {"OP_1_0_20_A", "OP_1_0_21_A2"}, {"OP_1_0_22_A"}, {}},
        {"English, every tip seen", "en", false, true, allOthers, {}, {}},
        {"English without a tip", "en", false, false, {}, {}, {}},
        {"Japanese without a random tip", "ja", false, false, {}, {}, {"OP_JP_20170405a1"}},
        {"Japanese, the first seen", "ja", false, false, {"OP_JP_20170405a1"}, {}, {"OP_JP_20170405a2"}},
        {"Japanese, every general tip seen", "ja", false, true, allOthers, {"OP_FUGUAI_1"}, {"OP_JP_20170405a1"}},
        {"tips off", "ja", true, true, {}, {}, {}},
        {"Japanese under the walkthrough", "ja", false, true, {}, {}, {}, true},
    };
    // Each case starts from new empty stores, with the manager dropped before and after the swap
    // so it is rebuilt over them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(QString::fromLatin1(c.language));
        UserDefManager::dropManager();
        storage->setStandardDefaults(std::make_shared<MemoryKeyValueStore>());
        storage->setKeychainMirror(std::make_shared<MemoryKeyValueStore>());
        UserDefManager::dropManager();
        settings()->setInteger(c.tipsOff ? 1 : 0, OneTimeMessages::kTipsOffKey);
        for (const QString &key : c.shownBefore)
            settings()->setInteger(1, key);
        seedForTip(c.randomTip);
        // The third callback reports whether the walkthrough covers the tabs; in the last case it
        // does, and nothing is shown.
        OneTimeMessages process(*scheduler, [this](const QString &text) { shown.append(text); },
                                [&c] { return c.covered; });
        // Cleared after construction, so only what openMessage shows is counted.
        shown.clear();

        process.openMessage();
        EXPECT_EQ(shown.size(), c.atOnce.size());
        // Half a second before the delay nothing more may show; the last half second brings the
        // delayed tips. With a delay of 10000 ms, the clock moves 9.5 s, then 0.5 s.
        time->advanceSeconds(OneTimeMessages::kJapaneseTipDelayMs / 1000.0 - 0.5);
        EXPECT_EQ(shown.size(), c.atOnce.size());
        time->advanceSeconds(0.5);
        EXPECT_EQ(shown.size(), c.atOnce.size() + c.tenSecondsLater.size());
        for (const QString &key : c.atOnce + c.tenSecondsLater)
            EXPECT_EQ(settings()->integerForKey(key), 1) << key.toStdString();

        // Marked as shown only when shown.
        const QStringList tipKeys = allOthers + QStringList{"OP_JP_20170405a1", "OP_JP_20170405a2", "OP_FUGUAI_1"};
        // Any tip key that was neither seen before nor shown in this case must stay at 0.
        for (const QString &key : tipKeys) {
            if (!c.shownBefore.contains(key) && !c.atOnce.contains(key) && !c.tenSecondsLater.contains(key)) {
                EXPECT_EQ(settings()->integerForKey(key), 0) << key.toStdString();
            }
        }
    }
}

TEST_F(OneTimeMessagesTest, TheTipsTexts)
{
    // The general tips are localised texts; the Japanese ones stand as they are.
    seedForTip(true);
    // With the tip seed in English, the single text shown right away is the localised one.
    messages->openMessage();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], L("SETTINGS_STAR_HIDE_MESSAGE"));
    EXPECT_FALSE(shown[0].startsWith("SETTINGS_")) << "the key has a text";

    setLanguage("ja");
    shown.clear();
    // A new object is needed, because a second openMessage on the same object does nothing.
    OneTimeMessages process(*scheduler, [this](const QString &text) { shown.append(text); });
    seedForTip(false);
    process.openMessage();
    // The Japanese tip comes only after the full delay, and its text is compared as written rather
    // than looked up.
    time->advanceSeconds(OneTimeMessages::kJapaneseTipDelayMs / 1000.0);
    EXPECT_EQ(shown, QStringList{"「操作設定」＞「ショートカットメニュー」より、トレイアイコンとデスクトップのメニューに"
                                 "出す項目を選択できます。音声読み上げ機能もあります。"});
}

} // namespace
