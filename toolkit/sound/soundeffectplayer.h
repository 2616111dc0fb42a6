#pragma once

#include "toolkit/sound/soundplayer.h"

#include <QHash>
#include <QPointer>

class QSoundEffect;

// Plays through QSoundEffect, keeping one loaded effect per file. The effects
// belong to the application object, so they go with it even when this player
// outlives it. Before the application quits, loads still under way are given
// a moment to finish: the sample cache's loader thread deadlocks with the
// cache's destruction at exit when a load is still running. At an exit()
// while the application runs, the effects are left alone. Main thread.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString &path) override;

    // Waits (serving events) until no effect is loading, at most timeoutMs.
    void waitForLoads(int timeoutMs);

private:
    QHash<QString, QPointer<QSoundEffect>> m_effects;
};
