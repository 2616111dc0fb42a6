#include "toolkit/style/skinimage.h"

#include "toolkit/images/imagestore.h"

#include <QPainter>

SkinImage SkinImage::named(const QString &name)
{
    SkinImage result;
    result.name = name;
    result.image = ImageStore::sharedInstance().imageNamed(name);
    return result;
}

SkinImage SkinImage::namedStretchable(const QString &name, qreal top, qreal left, qreal bottom, qreal right)
{
    SkinImage result = named(name);
    result.stretchable = true;
    result.capInsets = QMarginsF(left, top, right, bottom);
    return result;
}

void SkinImage::paint(QPainter &painter, const QRectF &target) const
{
    if (image.isNull())
        return;
    if (!stretchable) {
        painter.drawImage(target, image);
        return;
    }
    const qreal ratio = image.devicePixelRatio();
    const QSizeF size = image.deviceIndependentSize();
    // Caps never overlap, also in a target narrower than both.
    const qreal scale = qMin(1.0, target.width() / (capInsets.left() + capInsets.right()));
    const qreal left = capInsets.left() * scale;
    const qreal right = capInsets.right() * scale;
    auto source = [&](qreal x, qreal w) { return QRectF(x * ratio, 0, w * ratio, size.height() * ratio); };
    painter.drawImage(QRectF(target.left(), target.top(), left, target.height()), image, source(0, capInsets.left()));
    painter.drawImage(QRectF(target.left() + left, target.top(), target.width() - left - right, target.height()), image,
                      source(capInsets.left(), size.width() - capInsets.left() - capInsets.right()));
    painter.drawImage(QRectF(target.right() - right, target.top(), right, target.height()), image,
                      source(size.width() - capInsets.right(), capInsets.right()));
}
