// The spoken read-out: one read-out per arming, the pause after one ends,
// stopping, the language, and failures that end quietly with one toast, with
// a recording engine and with the system's own.

#include "shell/speech/qtspeechengine.h"
#include "shell/speech/speechmanager.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/notificationcenter.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/recordingspeechengine.h"
#include "tests/support/steppedtime.h"
#include "tests/support/testenvironment.h"

#include <QTextToSpeech>

#include <gtest/gtest.h>

namespace {

using RecordingEngine = RecordingSpeechEngine;

class SpeechTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        setPreferredLanguages({"en-US", "ja-JP"});
        EnvironmentTest::SetUp();
        m_time.start();
        NotificationCenter::defaultCenter().addObserver(this, "NOTIFICATION_TOAST_CALL",
                                                        [this](const QVariantMap &info) {
                                                            m_toasts.append(info.value("mes").toString());
                                                        });
        m_manager = std::make_unique<SpeechManager>(
            [log = m_log] { return std::make_unique<RecordingEngine>(log); });
    }
    void TearDown() override
    {
        m_manager.reset();
        NotificationCenter::defaultCenter().removeObserver(this);
        EnvironmentTest::TearDown();
    }

    RecordingEngine *engine() const { return m_log->last; }
    int spoken() const { return int(m_log->spoken.size()); }
    // Arms and hands over a summary, as the today list does after a refresh.
    void armAndSpeak(const QString &text)
    {
        m_manager->setFlgNextSpeechON(true);
        m_manager->speechWithStr(text);
    }

    SteppedTime m_time{clock, SteppedTime::defaultStart()};
    std::shared_ptr<RecordingEngine::Log> m_log = std::make_shared<RecordingEngine::Log>();
    std::unique_ptr<SpeechManager> m_manager;
    QStringList m_toasts;
};

TEST_F(SpeechTest, UnarmedCallsSpeakNothing)
{
    m_manager->speechWithStr("Today: dentist at 10.");
    EXPECT_EQ(spoken(), 0);
    EXPECT_FALSE(m_manager->flgSpeeking());
    EXPECT_FALSE(m_manager->flgNextSpeechON());
}

TEST_F(SpeechTest, OneArmingAllowsOneReadOut)
{
    armAndSpeak("Today: dentist at 10.");
    m_manager->speechWithStr("Today: dentist at 10.");
    ASSERT_EQ(spoken(), 1);
    const auto &u = m_log->spoken.first();
    EXPECT_EQ(u.text, "Today: dentist at 10.");
    EXPECT_EQ(u.language, "en-US");
    EXPECT_DOUBLE_EQ(u.rate, 0.4);
    EXPECT_DOUBLE_EQ(u.pitchMultiplier, 1.2);
    EXPECT_TRUE(m_manager->flgSpeeking());
    EXPECT_FALSE(m_manager->flgNextSpeechON());
}

TEST_F(SpeechTest, ArmingDuringAReadOutIsUsedUpWithoutSpeaking)
{
    armAndSpeak("First");
    engine()->start();
    armAndSpeak("Second");
    EXPECT_EQ(spoken(), 1);
    EXPECT_FALSE(m_manager->flgNextSpeechON()) << "the arming is used up";

    engine()->finish();
    m_time.advance(999);
    armAndSpeak("Too soon");
    EXPECT_EQ(spoken(), 1) << "less than 1.0 s after the end";
    m_time.advance(1);
    EXPECT_FALSE(m_manager->flgSpeeking());
    armAndSpeak("Third");
    EXPECT_EQ(spoken(), 2);
    EXPECT_EQ(m_log->spoken.last().text, "Third");
}

TEST_F(SpeechTest, WithoutPreferredLanguagesTheVoiceIsJapanese)
{
    setPreferredLanguages({});
    armAndSpeak("今日の予定");
    ASSERT_EQ(spoken(), 1);
    EXPECT_EQ(m_log->spoken.first().language, "ja-JP");
}

TEST_F(SpeechTest, EndStopsAtOnceAndIdleEndChangesNothing)
{
    m_manager->endSpeek();
    EXPECT_EQ(m_log->stops, 0);

    armAndSpeak("Long summary");
    engine()->start();
    m_manager->endSpeek();
    EXPECT_EQ(m_log->stops, 1);
    EXPECT_FALSE(m_manager->flgSpeeking()) << "at once, without the pause";
    armAndSpeak("Again");
    EXPECT_EQ(spoken(), 2);
}

TEST_F(SpeechTest, AFailureEndsQuietlyWithOneToast)
{
    armAndSpeak("Summary");
    RecordingEngine *failing = engine();
    failing->fail();
    EXPECT_FALSE(m_manager->flgSpeeking());
    ASSERT_EQ(m_toasts.size(), 1);
    EXPECT_EQ(m_toasts.first(), "Cannot read aloud: no speech engine or no sound output");
    m_time.advance(0);
    EXPECT_EQ(engine(), nullptr) << "the failed engine is let go";
    m_time.advance(600000);
    EXPECT_EQ(m_toasts.size(), 1) << "and nothing else reports";

    armAndSpeak("Retry");
    EXPECT_EQ(spoken(), 2) << "the next request tries again";
}

TEST_F(SpeechTest, AnEngineThatNeverFinishesIsGivenUp)
{
    const QString text = "Today: three events.";
    armAndSpeak(text);
    engine()->start();
    m_time.advance(SpeechManager::watchdogMilliseconds(text) - 1);
    EXPECT_TRUE(m_manager->flgSpeeking());
    EXPECT_TRUE(m_toasts.isEmpty());
    m_time.advance(1);
    EXPECT_FALSE(m_manager->flgSpeeking());
    EXPECT_EQ(m_toasts.size(), 1);
    EXPECT_EQ(m_log->stops, 1);
}

TEST_F(SpeechTest, AMissingEngineFailsQuietlyOnce)
{
    SpeechManager manager([] { return std::make_unique<QtSpeechEngine>("no-such-engine"); });
    manager.setFlgNextSpeechON(true);
    manager.speechWithStr("Summary");
    m_time.advance(0);
    EXPECT_FALSE(manager.flgSpeeking());
    EXPECT_EQ(m_toasts.size(), 1);
}

// The system's engine: it speaks and finishes, or fails or hangs for want of
// sound output; either way the read-out ends and at most one toast shows.
TEST_F(SpeechTest, TheSystemEngineEndsOneWayOrAnother)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        GTEST_SKIP() << "no speech engine installed";
    SpeechManager manager;
    manager.setFlgNextSpeechON(true);
    manager.speechWithStr("Plovik.");
    testenv::pumpUntil([&] { return !manager.flgSpeeking(); }, 3000);
    // Whatever the engine did in real time, the watchdog runs on the stepped clock.
    m_time.advance(SpeechManager::watchdogMilliseconds("Plovik.") + SpeechManager::kSettleMilliseconds);
    EXPECT_FALSE(manager.flgSpeeking());
    EXPECT_LE(m_toasts.size(), 1);
}

TEST(QtSpeechEngine, ScalesRateAndPitchToQtsRanges)
{
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRate(0.5), 0.0);
    EXPECT_NEAR(QtSpeechEngine::qtRate(0.4), -0.2, 1e-9);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRate(1.0), 1.0);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRate(0.0), -1.0);
    EXPECT_NEAR(QtSpeechEngine::qtPitch(1.2), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtPitch(1.0), 0.0);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtPitch(0.5), -1.0);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtPitch(2.0), 1.0);
}

} // namespace
