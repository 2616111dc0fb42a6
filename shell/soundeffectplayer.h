#pragma once

#include "shell/soundplayer.h"

#include <QHash>
#include <QPointer>

class QSoundEffect;

// Plays through QSoundEffect, keeping one loaded effect per file. The effects
// belong to the application object, so they go with it even when this player
// outlives it. Main thread.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString &path) override;

private:
    QHash<QString, QPointer<QSoundEffect>> m_effects;
};
