#pragma once

#include <QString>

// The icon notifications carry, as the desktop's notification server can
// show it: an icon name as it stands; an image file while it exists; an
// image resource (":/...") copied once into the state folder, since the
// server runs in another process. Anything that cannot be had falls back
// to the icon name "plovik", and is tried again next time (a resource may
// not be registered yet); once had, the answer stays. Not thread-safe.
class NotificationServerIcon
{
public:
    explicit NotificationServerIcon(QString icon) : m_icon(std::move(icon)) {}

    QString icon() const;

private:
    QString resolve() const;

    QString m_icon;
    mutable QString m_resolved;
};
