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
    // The installed face that stands in for the named one. The size is a
    // pixel size: a point of the screens is one logical pixel, so text keeps
    // the room that frames in points give it whatever the screen's DPI.
    QFont font() const;

    // The installed family and weight that stand in for a face name; an
    // unknown or empty name gets the system's bold face.
    static QString familyFor(const QString &name);
    static QFont::Weight weightFor(const QString &name);

    bool operator==(const SkinFont &other) const = default;
};
