#pragma once

#include "toolkit/sound/soundplayer.h"

#include <QString>
#include <QStringList>

#include <memory>

// The kinds of sound the user interface makes.
enum SOUNDTYPE {
    SOUNDTYPE_DEL = 0,
    SOUNDTYPE_MOVE = 1,
    SOUNDTYPE_CHECK = 2,
    SOUNDTYPE_CHECK_OFF = 3,
    SOUNDTYPE_STAR = 4,
    SOUNDTYPE_ADD = 5,
    SOUNDTYPE_SIDEMENU = 6,
    SOUNDTYPE_OPENVIEW = 7,
    SOUNDTYPE_CLICK = 8,
    SOUNDTYPE_TOAST = 9,
};

// The choices of USERDEF_SOUNDON: no sounds, or one of seven sets.
enum Soundset {
    SoundsetNone = 0,
    SoundsetElectronic = 1,
    SoundsetBasic = 2,
    SoundsetSlime = 3,
    SoundsetLightWeight = 4,
    SoundsetGlitter = 5,
    SoundsetHealing = 6,
    SoundsetReality = 7,
};

// Plays the sound of a kind from the set chosen in USERDEF_SOUNDON (0: none,
// 1 to 7: a set). The file of each kind is looked up once and then kept by
// kind until resetSound(), also across a change of set. Main thread only.
class SoundUtil
{
public:
    // Plays nothing when sounds are off, else playsoundAtNo(kind).
    static void autoPlaySoundAtNo(int kind);
    static void playsoundAtNo(int kind);
    // Forgets every looked-up file.
    static void resetSound();

    // The file name of a kind in a set ("_del.caf"); empty for no such set or kind.
    static QString fileNameFor(int set, int kind);
    // The path of a sound resource by name and extension; empty when there is
    // none. The application ships every sound as "<name>.wav".
    static QString pathForResource(const QString &name, const QString &extension);

    // Text keys of the Soundset choices, by value (0 to 7), for the chooser.
    static QStringList soundsetTextKeys();

    // The player sounds go to (a QSoundEffect player unless replaced).
    static void setPlayer(std::shared_ptr<SoundPlayer> player);
};
