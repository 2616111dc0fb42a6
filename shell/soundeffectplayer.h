#pragma once

#include "shell/soundplayer.h"

#include <QHash>

#include <memory>

class QSoundEffect;

// Plays through QSoundEffect, keeping one loaded effect per file. Main thread.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString &path) override;

private:
    QHash<QString, QSoundEffect *> m_effects;
};
