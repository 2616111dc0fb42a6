#pragma once

#include <QFont>
#include <QString>

// A font as a skin names it: a face name and a size in points. An empty name
// is the system's bold face.
struct SkinFont
{
    QString name;
    qreal pointSize = 0;

    bool isSystemBold() const { return name.isEmpty(); }
    // The installed face that stands in for the named one.
    QFont font() const;

    bool operator==(const SkinFont &other) const = default;
};
