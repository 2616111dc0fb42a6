#pragma once

#include "toolkit/sound/soundplayer.h"

#include <QStringList>

// Sounds asked for, by file, never played.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &path) override { played << path; }
    QStringList played;
};
