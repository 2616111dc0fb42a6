#pragma once

#include <QList>
#include <QString>

// The skins there are: their numbers and localised display names.
class SkinCatalogue
{
public:
    // Localised display name of a skin; "?" for a number that is no skin.
    static QString styleName(qint64 styleType);
    static bool isSkin(qint64 styleType);
    // The 36 skin numbers in ascending order.
    static QList<qint64> allStyleTypes();
};
