// Sound effects: the file of each kind in each set, nothing with sounds off,
// the path cache across a change of set, and the generated files themselves.

#include "toolkit/sound/soundutil.h"

#include "toolkit/sound/soundeffectplayer.h"


#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/recordingsoundplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// File of each kind (rows 0 to 9) in sets 1 to 7 (columns).
const char *const kExpected[10][7] = {
    {"__deg2.caf", "_del.caf", "SOUNDTYPE_DEL_powerdown07.caf", "SOUNDTYPE_DEL_enter3.caf", "SOUNDTYPE_DEL_star2.caf", "SOUNDTYPE_DEL_enter16.caf", "SOUNDTYPE_DEL_weapon_01_gun.caf"},
    {"__deg3.caf", "_openview.caf", "SOUNDTYPE_MOVE_strange_wave.caf", "SOUNDTYPE_MOVE_jump08.caf", "SOUNDTYPE_MOVE_decision21.caf", "SOUNDTYPE_MOVE_heal1.caf", "SOUNDTYPE_MOVE_sports_03_golf.caf"},
    {"__deg3.caf", "_check.caf", "SOUNDTYPE_CHECK_laser1.caf", "SOUNDTYPE_CHECK_click_03-low.caf", "SOUNDTYPE_CHECK_decision1.caf", "SOUNDTYPE_CHECK_enter10.caf", "SOUNDTYPE_CHECK_life_18_microwave.caf"},
    {"__deg1.caf", "_checkoff.caf", "SOUNDTYPE_CHECK_OFF_laser4.caf", "SOUNDTYPE_CHECK_click_03-low.caf", "SOUNDTYPE_CHECK_OFF_decision22.caf", "SOUNDTYPE_CHECK_OFF_pon.caf", "SOUNDTYPE_CHECK_life_18_microwave.caf"},
    {"__deg1.caf", "_star.caf", "SOUNDTYPE_STAR_minimam_laser.caf", "SOUNDTYPE_STAR_butotn6.caf", "SOUNDTYPE_STAR_decision5.caf", "SOUNDTYPE_STAR_reflection.caf", "SOUNDTYPE_STAR_putting_a_glass1.caf"},
    {"__deg3.caf", "_add.caf", "SOUNDTYPE_ADD_magic2.caf", "SOUNDTYPE_ADD_crrect_answer1.caf", "SOUNDTYPE_ADD_heal2.caf", "SOUNDTYPE_ADD_crrect_answer3.caf", "SOUNDTYPE_ADD_door_16_husuma.caf"},
    {"__deg1.caf", "_sidemenu.caf", "SOUNDTYPE_SIDEMENU_by_chance.caf", "SOUNDTYPE_OPENVIEW_decision3.caf", "SOUNDTYPE_SIDEMENU_freezey.caf", "SOUNDTYPE_SIDEMENU_enter14.caf", "SOUNDTYPE_SIDEMENU_turning_a_lock1.caf"},
    {"__deg1.caf", "_openview.caf", "SOUNDTYPE_OPENVIEW_poafa.caf", "SOUNDTYPE_OPENVIEW_decision3.caf", "SOUNDTYPE_OPENVIEW_enter6.caf", "SOUNDTYPE_OPENVIEW_button3.caf", "SOUNDTYPE_OPENVIEW_turning_a_lock2.caf"},
    {"__deg1.caf", "_click.caf", "SOUNDTYPE_CLICK_poyo.caf", "SOUNDTYPE_CLICK_enter7.caf", "SOUNDTYPE_CLICK_cancel5.caf", "SOUNDTYPE_CLICK_cancel4.caf", "SOUNDTYPE_CLICK_putting1.caf"},
    {"TAMF_decide11.caf", "TAMF_decide11.caf", "SOUNDTYPE_TOAST_poison.caf", "SOUNDTYPE_TOAST_button.caf", "SOUNDTYPE_TOAST_savepoint.caf", "SOUNDTYPE_TOAST_receipt05.caf", "SOUNDTYPE_TOAST_flying_pan.caf"},
};

// The shipped file of a table entry: the same stem as a WAV.
QString shipped(const char *fileName)
{
    // The last four characters are dropped as the ".caf" extension, so "_del.caf" becomes
    // ":/sounds/_del.wav".
    QString stem = QString::fromLatin1(fileName);
    stem.chop(4);
    return QStringLiteral(":/sounds/") + stem + QStringLiteral(".wav");
}

// The sounds go to a recorder, with nothing looked up yet.
class SoundUtilTest : public EnvironmentTest
{
protected:
    // Setup sets the recording player and resets the sound cache. Teardown resets it again, then
    // clears the player, so no cached path carries over into the next case.
    SoundUtilTest()
    {
        standIns.above.push_back({[player = m_player] {
                                      SoundUtil::setPlayer(player);
                                      SoundUtil::resetSound();
                                  },
                                  [] {
                                      SoundUtil::resetSound();
                                      SoundUtil::setPlayer(nullptr);
                                  }});
    }
    // The set number is stored under USERDEF_SOUNDON; 0 turns sounds off, as SoundsOffPlaysNothing
    // shows.
    static void setSet(qint64 set) { UserDefManager::sharedManager()->setInteger(set, QStringLiteral("USERDEF_SOUNDON")); }
    // The recording is cleared first, so the result is only what this call played. QList::value
    // returns an empty QString when nothing was played.
    QString playedFor(int kind)
    {
        m_player->played.clear();
        SoundUtil::autoPlaySoundAtNo(kind);
        return m_player->played.value(0);
    }

    std::shared_ptr<RecordingSoundPlayer> m_player = std::make_shared<RecordingSoundPlayer>();
};

TEST_F(SoundUtilTest, FirstRunPlaysTheBasicSet)
{
    // With the stored set removed and the app relaunched, the check sound is "_check.caf", the
    // set-2 column of kExpected, so set 2 is the default.
    UserDefManager::sharedManager()->removeObjectForKey(QStringLiteral("USERDEF_SOUNDON"));
    relaunch();
    EXPECT_EQ(playedFor(SOUNDTYPE_CHECK), shipped("_check.caf"));
}

TEST_F(SoundUtilTest, EachSetPlaysItsFileForEachKind)
{
    for (int set = 1; set <= 7; ++set) {
        setSet(set);
        // The reset is needed on every change of set, because paths stay cached per kind; without
        // it, set 2 would replay set 1's files.
        SoundUtil::resetSound();
        for (int kind = 0; kind < 10; ++kind) {
            SCOPED_TRACE(testing::Message() << "set " << set << " kind " << kind);
            // Row kind and column set - 1: set 3, kind 0 gives "SOUNDTYPE_DEL_powerdown07.caf".
            // fileNameFor returns the table's .caf name, while the played path is the shipped
            // .wav.
            EXPECT_EQ(playedFor(kind), shipped(kExpected[kind][set - 1]));
            EXPECT_EQ(SoundUtil::fileNameFor(set, kind), QString::fromLatin1(kExpected[kind][set - 1]));
        }
    }
}

TEST_F(SoundUtilTest, SharedFilesWithinASet)
{
    setSet(2);
    // In set 2, MOVE and OPENVIEW share one file. The reset before switching to set 1 keeps those
    // cached set-2 paths from answering.
    EXPECT_EQ(playedFor(SOUNDTYPE_MOVE), shipped("_openview.caf"));
    EXPECT_EQ(playedFor(SOUNDTYPE_OPENVIEW), shipped("_openview.caf"));
    SoundUtil::resetSound();
    setSet(1);
    EXPECT_EQ(playedFor(SOUNDTYPE_TOAST), shipped("TAMF_decide11.caf"));
    // In set 1, kinds 3, 4, 6, 7 and 8 all play the same file.
    for (int kind : {3, 4, 6, 7, 8})
        EXPECT_EQ(playedFor(kind), shipped("__deg1.caf")) << kind;
}

TEST_F(SoundUtilTest, SoundsOffPlaysNothing)
{
    setSet(0);
    // The range from -1 to 10 also covers kinds outside the table; with set 0 not one of them
    // plays.
    for (int kind = -1; kind <= 10; ++kind)
        SoundUtil::autoPlaySoundAtNo(kind);
    EXPECT_TRUE(m_player->played.isEmpty());
}

TEST_F(SoundUtilTest, KindsOutsideTheTablePlayNothing)
{
    setSet(3);
    for (int kind : {-1, 10, 1000}) {
        // Both play entry points are tried with each out-of-range kind.
        SoundUtil::autoPlaySoundAtNo(kind);
        SoundUtil::playsoundAtNo(kind);
    }
    EXPECT_TRUE(m_player->played.isEmpty());
}

TEST_F(SoundUtilTest, CachedFilesOutliveAChangeOfSetUntilReset)
{
    setSet(3);
    // The DEL path cached under set 3 still answers after the switch to set 5. MOVE, not yet
    // cached, takes set 5's file. After the reset, DEL takes set 5's file too.
    EXPECT_EQ(playedFor(SOUNDTYPE_DEL), shipped("SOUNDTYPE_DEL_powerdown07.caf"));
    setSet(5);
    EXPECT_EQ(playedFor(SOUNDTYPE_DEL), shipped("SOUNDTYPE_DEL_powerdown07.caf"));
    EXPECT_EQ(playedFor(SOUNDTYPE_MOVE), shipped("SOUNDTYPE_MOVE_decision21.caf"));
    SoundUtil::resetSound();
    EXPECT_EQ(playedFor(SOUNDTYPE_DEL), shipped("SOUNDTYPE_DEL_star2.caf"));
}

TEST_F(SoundUtilTest, ASetOutsideTheTablePlaysOnlyCachedKinds)
{
    setSet(4);
    EXPECT_EQ(playedFor(SOUNDTYPE_STAR), shipped("SOUNDTYPE_STAR_butotn6.caf"));
    // Set 9 is beyond the table's seven columns. STAR, cached under set 4, still plays; ADD, not
    // cached, plays nothing through either entry point.
    setSet(9);
    EXPECT_EQ(playedFor(SOUNDTYPE_STAR), shipped("SOUNDTYPE_STAR_butotn6.caf"));
    EXPECT_EQ(playedFor(SOUNDTYPE_ADD), QString());
    m_player->played.clear();
    SoundUtil::playsoundAtNo(SOUNDTYPE_ADD);
    EXPECT_TRUE(m_player->played.isEmpty());
}

TEST_F(SoundUtilTest, SoundsetChoicesAndTheirTexts)
{
    const QStringList keys = SoundUtil::soundsetTextKeys();
    // Index 0 is the off setting and indexes 1 to 7 are the sets. The list's size equals
    // SoundsetReality + 1, so SoundsetReality is 7.
    EXPECT_EQ(keys, (QStringList{"disabled", "Electronic", "Basic", "Slime", "Light Waight", "Glitter", "Healing",
                                 "reality"}));
    EXPECT_EQ(keys.size(), SoundsetReality + 1);
    // Each key must have a text in the localizer, or the choice would show without a translation.
    for (const QString &key : keys)
        EXPECT_TRUE(Localizer::hasKey(key)) << key.toStdString();
}

TEST_F(SoundUtilTest, UnknownResourcesHaveNoPath)
{
    // An unknown name, a known name with another extension, and a name that climbs out with ".."
    // all give an empty path.
    EXPECT_TRUE(SoundUtil::pathForResource(QStringLiteral("no_such_sound"), QStringLiteral("caf")).isEmpty());
    EXPECT_TRUE(SoundUtil::pathForResource(QStringLiteral("_del"), QStringLiteral("mp3")).isEmpty());
    EXPECT_TRUE(SoundUtil::pathForResource(QStringLiteral("../_del"), QStringLiteral("caf")).isEmpty());
    EXPECT_EQ(SoundUtil::pathForResource(QStringLiteral("_del"), QStringLiteral("caf")), shipped("_del.caf"));
}

// valid stays false unless readWav reaches its final check with usable fmt and data values.
struct WavInfo
{
    bool valid = false;
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0, dataBytes = 0;
    QByteArray samples;
};

// Walks the RIFF chunks from offset 12. Each chunk has a 4-byte id and a little-endian 32-bit
// size, then its body. From fmt it reads the format at 0, the channels at 2, the rate at 4 and the
// bits at 14. A chunk whose size runs past the end of the file gives up, with valid still false.
WavInfo readWav(const QString &path)
{
    WavInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray data = file.readAll();
    // 44 bytes is the size of the smallest plain PCM WAV header. "RIFF" must come first and "WAVE"
    // at offset 8.
    if (data.size() < 44 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return info;
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const char *body = data.constData() + at + 8;
        if (at + 8 + qsizetype(size) > data.size())
            return info;
        if (id == "fmt ") {
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.rate = qFromLittleEndian<quint32>(body + 4);
            info.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            info.dataBytes = size;
            info.samples = QByteArray(body, size);
        }
        at += 8 + size;
    }
    // Only 16-bit PCM (format 1) with at least one channel, a positive rate and a non-empty data
    // chunk counts as valid.
    info.valid = info.format == 1 && info.bits == 16 && info.channels >= 1 && info.rate > 0 && info.dataBytes > 0;
    return info;
}

TEST(GeneratedSounds, EverySoundNameIsAShortPcmWav)
{
    QSet<QString> names;
    for (const auto &row : kExpected)
        for (const char *file : row)
            names.insert(QString::fromLatin1(file));
    // This name is not in kExpected but is checked as well. The set removes duplicate table
    // entries, such as "__deg1.caf".
    names.insert(QStringLiteral("TAMF_decide10.caf"));
    QSet<QByteArray> contents;
    for (const QString &name : names) {
        const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
        const QString path = SoundUtil::pathForResource(stem, QStringLiteral("caf"));
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        const WavInfo wav = readWav(path);
        ASSERT_TRUE(wav.valid) << name.toStdString();
        // Each 16-bit sample takes 2 bytes per channel. For example, 8820 bytes at 44100 Hz mono
        // is 8820 / 88200 = 0.1 seconds.
        const double seconds = double(wav.dataBytes) / (wav.rate * wav.channels * 2);
        EXPECT_GT(seconds, 0.02) << name.toStdString();
        EXPECT_LT(seconds, 2.0) << name.toStdString();
        contents.insert(wav.samples);
    }
    // Every name sounds different.
    EXPECT_EQ(contents.size(), names.size());
}

} // namespace


namespace {

// The real player with whatever audio the machine has (often none): playing,
// then going away while the sample may still be loading, neither blocks nor
// fails.
TEST(SoundEffectPlayerTest, PlaysAndGoesAwayWithoutHanging)
{
    // Two plays in a row, then destruction right away, possibly while the sample is still loading.
    // The case passes simply by returning.
    auto player = std::make_unique<SoundEffectPlayer>();
    const QString path = SoundUtil::pathForResource(QStringLiteral("_click"), QStringLiteral("caf"));
    ASSERT_FALSE(path.isEmpty());
    player->play(path);
    player->play(path);
    player.reset();
}

// An exit() while the application runs (the web engine's, when it cannot
// start) ends the process with a player still held by a static: the exit
// ends normally, with its own status, instead of crashing in the effects'
// destructor after Qt's sample cache has gone. The exiting process is this
// executable again, running only the case below.
TEST(SoundEffectPlayerTest, AnExitWhileTheApplicationRunsEndsWithItsStatus)
{
    // The child is this executable, filtered to ExitingChild, with the variable set so that case
    // runs instead of skipping.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLOVIK_SOUND_EXIT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundEffectPlayerTest.ExitingChild")});
    // If the child hangs past 60 seconds, the case fails rather than blocking; standard error is
    // printed if the exit is not normal.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    // 7 is the status passed to std::exit in ExitingChild.
    EXPECT_EQ(child.exitCode(), 7);
}

TEST(SoundEffectPlayerTest, ExitingChild)
{
    // Without the variable, an ordinary run skips this case.
    if (!qEnvironmentVariableIsSet("PLOVIK_SOUND_EXIT_CHILD"))
        GTEST_SKIP() << "run by AnExitWhileTheApplicationRunsEndsWithItsStatus";
    // Held by a static made before the player, as the sound utility holds it.
    static std::shared_ptr<SoundEffectPlayer> held;
    // The static is constructed at its declaration, before the player is assigned to it, so it
    // outlives the player's creation and is destroyed among the statics at exit.
    held = std::make_shared<SoundEffectPlayer>();
    held->play(SoundUtil::pathForResource(QStringLiteral("_click"), QStringLiteral("caf")));
    // Waits up to 10000 for the sample to load, so the exit happens with loaded effects held.
    held->waitForLoads(10000);
    // std::exit runs the destructors of statics, including held, while the application has not
    // returned normally.
    std::exit(7);
}

} // namespace
