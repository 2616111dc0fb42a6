#pragma once

#include <QString>

// Plays a short sound file at once, fire and forget.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // path: a file path, or a resource path starting with ":/".
    virtual void play(const QString &path) = 0;
};
