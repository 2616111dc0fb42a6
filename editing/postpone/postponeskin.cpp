#include "editing/postpone/postponeskin.h"

#include "toolkit/controls/skinbutton.h"
#include "toolkit/style/skinimage.h"
#include "toolkit/style/stylemanager.h"

#include <QHash>

namespace {

constexpr qreal kLightImage = 0.62;

} // namespace

namespace PostponeSkin {

QColor inkOn(const SkinImage &image)
{
    if (image.isNull())
        return StyleManager::sharedManager().enk_fontColor();
    static QHash<qint64, bool> light;
    const qint64 key = image.image.cacheKey();
    auto it = light.constFind(key);
    if (it == light.constEnd()) {
        // The average of the opaque part: a premultiplied scale-down to one
        // pixel, read back unpremultiplied.
        const QImage premultiplied = image.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QColor average =
            premultiplied.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        const qreal luminance = 0.299 * average.redF() + 0.587 * average.greenF() + 0.114 * average.blueF();
        it = light.insert(key, luminance > kLightImage);
    }
    return *it ? QColor::fromRgbF(0.19, 0.19, 0.19) : QColor(Qt::white);
}

void colourTitle(SkinButton *button)
{
    button->setTitleColor(inkOn(button->currentBackgroundImage()));
}

qreal titleTopInset()
{
    return StyleManager::sharedManager().isFlatMode() ? 0 : -8;
}

SkinImage nextPageImage()
{
    return SkinImage::named(StyleManager::sharedManager().isFlatMode() ? QStringLiteral("FLAT_nextpage.png")
                                                                         : QStringLiteral("nextpage.png"));
}

SkinImage prevPageImage()
{
    return SkinImage::named(StyleManager::sharedManager().isFlatMode() ? QStringLiteral("FLAT_prevpage.png")
                                                                         : QStringLiteral("prevpage.png"));
}

} // namespace PostponeSkin
