#include "toolkit/util/pointfont.h"

#include <cmath>

namespace PointFont {

QFont of(const SkinFont &font)
{
    QFont f = font.font();
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize))));
    return f;
}

QFont system(qreal points)
{
    return of(SkinFont{QStringLiteral("Helvetica"), points});
}

QFont boldSystem(qreal points)
{
    return of(SkinFont{QString(), points});
}

} // namespace PointFont
