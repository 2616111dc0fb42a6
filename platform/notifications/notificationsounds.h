#pragma once

#include <QString>
#include <QVariantMap>

// The sound of a notification as the desktop's notification server takes
// it: none, the desktop's own message sound, or one of ours as a file the
// server can play. A sound of ours is a plain name (never a path), found as
// <name without extension>.wav in the sound folder; the built-in one
// (":/sounds/<name>.wav") is copied there once, since the server runs in
// another process and needs a file of its own.
class NotificationSounds
{
public:
    // directory: where our sounds are found; empty: a folder in the state folder.
    explicit NotificationSounds(QString directory) : m_directory(std::move(directory)) {}

    // The hints for a request's sound: empty is silence; the default sound
    // or one not to be had is the desktop's.
    QVariantMap hints(const QString &sound) const;

private:
    // A file the server can play for one of our sounds; empty when none.
    QString soundFile(const QString &sound) const;

    QString m_directory;
};
