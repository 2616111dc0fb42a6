#include "toolkit/sound/soundutil.h"

#include "core/settings/settingskeys.h"
#include "toolkit/sound/soundeffectplayer.h"
#include "toolkit/style/styleinputs.h"

#include <QFile>

#include <array>
#include <optional>

static void initSoundResource()
{
    Q_INIT_RESOURCE(plovik_sounds);
}

namespace {

constexpr int kKinds = 10;
constexpr int kSets = 7;

// File of each kind (rows) in each set (columns 1 to 7).
const char *const kFiles[kKinds][kSets] = {
    {"__deg2.caf", "_del.caf", "SOUNDTYPE_DEL_powerdown07.caf", "SOUNDTYPE_DEL_enter3.caf", "SOUNDTYPE_DEL_star2.caf",
     "SOUNDTYPE_DEL_enter16.caf", "SOUNDTYPE_DEL_weapon_01_gun.caf"},
    {"__deg3.caf", "_openview.caf", "SOUNDTYPE_MOVE_strange_wave.caf", "SOUNDTYPE_MOVE_jump08.caf",
     "SOUNDTYPE_MOVE_decision21.caf", "SOUNDTYPE_MOVE_heal1.caf", "SOUNDTYPE_MOVE_sports_03_golf.caf"},
    {"__deg3.caf", "_check.caf", "SOUNDTYPE_CHECK_laser1.caf", "SOUNDTYPE_CHECK_click_03-low.caf",
     "SOUNDTYPE_CHECK_decision1.caf", "SOUNDTYPE_CHECK_enter10.caf", "SOUNDTYPE_CHECK_life_18_microwave.caf"},
    {"__deg1.caf", "_checkoff.caf", "SOUNDTYPE_CHECK_OFF_laser4.caf", "SOUNDTYPE_CHECK_click_03-low.caf",
     "SOUNDTYPE_CHECK_OFF_decision22.caf", "SOUNDTYPE_CHECK_OFF_pon.caf", "SOUNDTYPE_CHECK_life_18_microwave.caf"},
    {"__deg1.caf", "_star.caf", "SOUNDTYPE_STAR_minimam_laser.caf", "SOUNDTYPE_STAR_butotn6.caf",
     "SOUNDTYPE_STAR_decision5.caf", "SOUNDTYPE_STAR_reflection.caf", "SOUNDTYPE_STAR_putting_a_glass1.caf"},
    {"__deg3.caf", "_add.caf", "SOUNDTYPE_ADD_magic2.caf", "SOUNDTYPE_ADD_crrect_answer1.caf",
     "SOUNDTYPE_ADD_heal2.caf", "SOUNDTYPE_ADD_crrect_answer3.caf", "SOUNDTYPE_ADD_door_16_husuma.caf"},
    {"__deg1.caf", "_sidemenu.caf", "SOUNDTYPE_SIDEMENU_by_chance.caf", "SOUNDTYPE_OPENVIEW_decision3.caf",
     "SOUNDTYPE_SIDEMENU_freezey.caf", "SOUNDTYPE_SIDEMENU_enter14.caf", "SOUNDTYPE_SIDEMENU_turning_a_lock1.caf"},
    {"__deg1.caf", "_openview.caf", "SOUNDTYPE_OPENVIEW_poafa.caf", "SOUNDTYPE_OPENVIEW_decision3.caf",
     "SOUNDTYPE_OPENVIEW_enter6.caf", "SOUNDTYPE_OPENVIEW_button3.caf", "SOUNDTYPE_OPENVIEW_turning_a_lock2.caf"},
    {"__deg1.caf", "_click.caf", "SOUNDTYPE_CLICK_poyo.caf", "SOUNDTYPE_CLICK_enter7.caf",
     "SOUNDTYPE_CLICK_cancel5.caf", "SOUNDTYPE_CLICK_cancel4.caf", "SOUNDTYPE_CLICK_putting1.caf"},
    {"TAMF_decide11.caf", "TAMF_decide11.caf", "SOUNDTYPE_TOAST_poison.caf", "SOUNDTYPE_TOAST_button.caf",
     "SOUNDTYPE_TOAST_savepoint.caf", "SOUNDTYPE_TOAST_receipt05.caf", "SOUNDTYPE_TOAST_flying_pan.caf"},
};

const QString &kSoundOnKey = SettingsKeys::USERDEF_SOUNDON;

struct State
{
    std::optional<std::array<QString, kKinds>> paths;
    std::shared_ptr<SoundPlayer> player;
};

State &state()
{
    static State s;
    return s;
}

SoundPlayer &player()
{
    auto &s = state();
    if (!s.player)
        s.player = std::make_shared<SoundEffectPlayer>();
    return *s.player;
}

} // namespace

void SoundUtil::autoPlaySoundAtNo(int kind)
{
    if (StyleInputs::integerSetting(kSoundOnKey) == 0)
        return;
    playsoundAtNo(kind);
}

void SoundUtil::playsoundAtNo(int kind)
{
    if (kind < 0 || kind >= kKinds)
        return;
    const qint64 set = StyleInputs::integerSetting(kSoundOnKey);
    auto &s = state();
    if (!s.paths)
        s.paths.emplace();
    QString &path = (*s.paths)[kind];
    if (path.isEmpty()) {
        const QString file = fileNameFor(static_cast<int>(set), kind);
        if (file.isEmpty())
            return;
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        path = pathForResource(file.left(dot), file.mid(dot + 1));
        if (path.isEmpty())
            return;
    }
    player().play(path);
}

void SoundUtil::resetSound()
{
    state().paths.reset();
}

QString SoundUtil::fileNameFor(int set, int kind)
{
    if (set < 1 || set > kSets || kind < 0 || kind >= kKinds)
        return {};
    return QString::fromLatin1(kFiles[kind][set - 1]);
}

QString SoundUtil::pathForResource(const QString &name, const QString &extension)
{
    static const bool registered = (initSoundResource(), true);
    Q_UNUSED(registered)
    if (extension != QLatin1String("caf") && extension != QLatin1String("wav"))
        return {};
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString path = QStringLiteral(":/sounds/") + name + QStringLiteral(".wav");
    return QFile::exists(path) ? path : QString();
}

QStringList SoundUtil::soundsetTextKeys()
{
    return {QStringLiteral("disabled"), QStringLiteral("Electronic"), QStringLiteral("Basic"),
            QStringLiteral("Slime"),    QStringLiteral("Light Waight"), QStringLiteral("Glitter"),
            QStringLiteral("Healing"),  QStringLiteral("reality")};
}

void SoundUtil::setPlayer(std::shared_ptr<SoundPlayer> player)
{
    state().player = std::move(player);
}
