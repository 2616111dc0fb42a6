/*
 * ViewLayer is a QGraphicsEffect on one widget. It holds model opacity, scale, anchor and shadow,
 * plus presentation values by key path that take precedence over the model ones. It paints the
 * widget's pixmap scaled about the anchor, with opacity and a blurred shadow. It is enabled only
 * while something differs from identity, so an untouched view paints normally. It also holds
 * animations by key: adding one ends the previous one under that key, and a finished one removes
 * itself and is deleted later. draw first fills, with an ancestor's background, the places where
 * children paint their own ground.
 */
#include "toolkit/animation/viewlayer.h"

#include "toolkit/animation/viewanimation.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The part of widget that its descendants fill themselves, as Qt counts it
// when it leaves the ground beneath them unpainted: children that fill their
// background with an opaque brush or paint every pixel, and inside the others
// (those with an effect too) their own such children.
QRegion filledByDescendants(const QWidget *widget)
{
    // Recursive: an opaque child gives its whole rect, any other child gives what its own children
    // fill. Each region is limited by the child's mask and moved into this widget's coordinates.
    QRegion filled;
    for (QObject *object : widget->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        if (!child || child->isHidden() || child->isWindow())
            continue;
        // A child with its own graphics effect is never counted as opaque; only its children can
        // count.
        const bool opaque = !child->graphicsEffect()
                            && (child->testAttribute(Qt::WA_OpaquePaintEvent)
                                || (child->autoFillBackground()
                                    && child->palette().brush(child->backgroundRole()).isOpaque()));
        QRegion region = opaque ? QRegion(child->rect()) : filledByDescendants(child);
        if (!child->mask().isEmpty())
            region &= child->mask();
        filled += region.translated(child->pos());
    }
    return filled & widget->rect();
}

} // namespace

// The key paths accepted for presentation values; kScale stands for both axes.
const QString ViewLayer::kScale = QStringLiteral("transform.scale");
const QString ViewLayer::kScaleX = QStringLiteral("transform.scale.x");
const QString ViewLayer::kScaleY = QStringLiteral("transform.scale.y");
const QString ViewLayer::kOpacity = QStringLiteral("opacity");

ViewLayer::ViewLayer(QWidget *view) : QGraphicsEffect(view)
{
    // Disabled from the start, so the view paints as usual until a value leaves identity.
    setEnabled(false);
}

ViewLayer *ViewLayer::of(QWidget *view)
{
    if (!view)
        return nullptr;
    if (ViewLayer *layer = existing(view))
        return layer;
    auto *layer = new ViewLayer(view);
    // Qt deletes any other effect the view had when this one is set.
    view->setGraphicsEffect(layer);
    return layer;
}

ViewLayer *ViewLayer::existing(const QWidget *view)
{
    // Unlike of(), this never creates a layer.
    return view ? qobject_cast<ViewLayer *>(view->graphicsEffect()) : nullptr;
}

void ViewLayer::setOpacity(qreal opacity)
{
    // Opacity is kept in 0..1; scales are not clamped and may be negative.
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    changed();
}

void ViewLayer::setScaleX(qreal scale)
{
    m_scaleX = scale;
    changed();
}

void ViewLayer::setScaleY(qreal scale)
{
    m_scaleY = scale;
    changed();
}

void ViewLayer::resetTransform()
{
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    changed();
}

void ViewLayer::setAnchorPoint(const QPointF &anchor)
{
    m_anchor = anchor;
    changed();
}

void ViewLayer::setShadow(const QColor &color, const QPointF &offset, qreal radius)
{
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowRadius = std::max<qreal>(0, radius);
    changed();
}

qreal ViewLayer::presentedOpacity() const
{
    // A presentation value, when one is set, wins over the model value.
    return m_presentation.value(kOpacity, m_opacity);
}

qreal ViewLayer::presentedScaleX() const
{
    return m_presentation.value(kScaleX, m_scaleX);
}

qreal ViewLayer::presentedScaleY() const
{
    return m_presentation.value(kScaleY, m_scaleY);
}

void ViewLayer::setPresentationValue(const QString &keyPath, qreal value)
{
    // A scale for both axes is stored under each axis key, so the presented getters read it back.
    if (keyPath == kScale) {
        m_presentation.insert(kScaleX, value);
        m_presentation.insert(kScaleY, value);
    } else {
        m_presentation.insert(keyPath, keyPath == kOpacity ? std::clamp(value, 0.0, 1.0) : value);
    }
    changed();
}

void ViewLayer::clearPresentationValue(const QString &keyPath)
{
    if (keyPath == kScale) {
        m_presentation.remove(kScaleX);
        m_presentation.remove(kScaleY);
    } else {
        m_presentation.remove(keyPath);
    }
    changed();
}

void ViewLayer::addAnimation(QAbstractAnimation *animation, const QString &key)
{
    if (!animation)
        return;
    // The previous animation under key is ended and taken out first, so its finished handler
    // cannot remove the new entry.
    removeAnimationForKey(key);
    animation->setParent(this);
    m_animations.insert(key, animation);
    QPointer<QAbstractAnimation> guard(animation);
    // The entry is removed only while it still holds this animation, since a replacement may own
    // the key by then.
    connect(animation, &QAbstractAnimation::finished, this, [this, key, guard] {
        if (m_animations.value(key) == guard)
            m_animations.remove(key);
        if (guard)
            guard->deleteLater();
    });
    animation->start();
}

QAbstractAnimation *ViewLayer::animationForKey(const QString &key) const
{
    // Null once the animation has been deleted.
    return m_animations.value(key).data();
}

QStringList ViewLayer::animationKeys() const
{
    QStringList keys;
    // Entries whose animation was deleted are skipped; the result is sorted.
    for (auto it = m_animations.cbegin(); it != m_animations.cend(); ++it)
        if (it.value())
            keys.append(it.key());
    keys.sort();
    return keys;
}

void ViewLayer::removeAnimationForKey(const QString &key)
{
    // Taken from the map before interrupting, so the finished handler that the interrupt may
    // trigger finds no entry.
    QPointer<QAbstractAnimation> animation = m_animations.take(key);
    if (animation) {
        ViewAnimation::interrupt(animation.data());
        // Checked again, since the interrupt runs completions that may already have deleted the
        // animation.
        if (animation)
            animation->deleteLater();
    }
}

void ViewLayer::removeAllAnimations()
{
    // The keys are copied first because each removal changes the map.
    const QStringList keys = m_animations.keys();
    for (const QString &key : keys)
        removeAnimationForKey(key);
}

void ViewLayer::stopAllAnimationsWithView(QWidget *view)
{
    if (!view)
        return;
    if (ViewLayer *layer = existing(view))
        layer->removeAllAnimations();
    // Only the view's own layer and its direct children are reached, and no layer is created.
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (ViewLayer *layer = existing(child))
            layer->removeAllAnimations();
}

void ViewLayer::changed()
{
    // The anchor plays no part here: with scale 1, opacity 1 and a transparent shadow, drawing is
    // plain.
    const bool identity = qFuzzyCompare(presentedOpacity(), 1.0) && qFuzzyCompare(presentedScaleX(), 1.0) &&
                          qFuzzyCompare(presentedScaleY(), 1.0) && m_shadowColor.alpha() == 0;
    const bool wasEnabled = isEnabled();
    setEnabled(!identity);
    updateBoundingRect();
    update();
    // Back to plain painting: Qt repaints the view but not the children that
    // fill their own ground, which still show the effect's last frame.
    if (wasEnabled && identity) {
        if (auto *view = qobject_cast<QWidget *>(parent())) {
            for (QWidget *child : view->findChildren<QWidget *>())
                child->update();
        }
    }
}

QRectF ViewLayer::boundingRectFor(const QRectF &rect) const
{
    // Scales below 1 count as 1, so the rect never shrinks below the source. Example: width 100,
    // sx 1.5 and anchor x 0.5 reach 75 to either side of the anchor point.
    const qreal sx = std::max(1.0, std::abs(presentedScaleX()));
    const qreal sy = std::max(1.0, std::abs(presentedScaleY()));
    const QPointF anchor = anchorIn(rect);
    QRectF scaled(anchor.x() - rect.width() * sx * m_anchor.x(), anchor.y() - rect.height() * sy * m_anchor.y(),
                  rect.width() * sx, rect.height() * sy);
    if (m_shadowColor.alpha() > 0) {
        const qreal r = m_shadowRadius;
        // The shadow adds the rect moved by its offset and grown by the radius.
        scaled |= scaled.translated(m_shadowOffset).adjusted(-r, -r, r, r);
    }
    return scaled;
}

void ViewLayer::draw(QPainter *painter)
{
    // A clear view shows nothing of itself: it is not even rendered.
    if (presentedOpacity() <= 0) {
        // At zero opacity only the ground is drawn; the pixmap is not even fetched.
        drawGround(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    // Without a pixmap nothing is drawn at all, not even the ground.
    if (pixmap.isNull())
        return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF anchor = anchorIn(source);
    drawGround(painter);
    painter->save();
    painter->setOpacity(painter->opacity() * presentedOpacity());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Translate, scale and translate back makes the scale grow about the anchor rather than the
    // top-left corner.
    painter->translate(anchor);
    painter->scale(presentedScaleX(), presentedScaleY());
    painter->translate(-anchor);
    if (m_shadowColor.alpha() > 0)
        drawShadow(painter, pixmap, offset);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void ViewLayer::drawGround(QPainter *painter) const
{
    const auto *view = qobject_cast<const QWidget *>(parent());
    if (!view)
        return;
    const QRegion filled = filledByDescendants(view);
    if (filled.isEmpty())
        return;
    // The ground is the nearest ancestor's filled background, or the window's.
    const QWidget *ground = view->parentWidget();
    // The ground comes from the nearest ancestor that fills its background, or from the window.
    while (ground && !ground->autoFillBackground() && !ground->isWindow())
        ground = ground->parentWidget();
    if (!ground)
        return;
    painter->save();
    painter->setClipRegion(filled, Qt::IntersectClip);
    // The brush origin follows the view's place in the ground widget, so a patterned brush lines
    // up with what that ancestor paints.
    painter->setBrushOrigin(-view->mapTo(ground, QPoint()));
    painter->fillRect(filled.boundingRect(), ground->palette().brush(ground->backgroundRole()));
    painter->restore();
}

void ViewLayer::drawShadow(QPainter *painter, const QPixmap &pixmap, const QPoint &offset) const
{
    // The view's shape in the shadow's colour, softened by drawing it small and
    // then large again; margins leave room for the blur.
    const int margin = int(std::ceil(m_shadowRadius));
    const qreal dpr = pixmap.devicePixelRatio();
    // The margin is added in device pixels on each side: with dpr 2 and margin 3, each dimension
    // grows by 12.
    QImage shape(pixmap.size() + QSize(2, 2) * int(margin * dpr), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(dpr);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.drawPixmap(QPointF(margin, margin), pixmap);
        // SourceIn keeps only the pixmap's alpha, filled with the shadow's opaque colour; the
        // colour's alpha is applied later as painter opacity.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), QColor(m_shadowColor.red(), m_shadowColor.green(), m_shadowColor.blue()));
    }
    if (margin > 0) {
        // The blur shrinks the image by the margin and scales it back up: 120 by 120 with margin
        // 10 goes to 12 by 12 and back.
        const QSize small = (shape.size() / std::max(1, margin)).expandedTo(QSize(1, 1));
        shape = shape.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(shape.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shape.setDevicePixelRatio(dpr);
    }
    painter->save();
    painter->setOpacity(painter->opacity() * m_shadowColor.alphaF());
    // Moved back by the margin so the shape lines up with the pixmap, then by the shadow offset.
    painter->drawImage(QPointF(offset) + m_shadowOffset - QPointF(margin, margin), shape);
    painter->restore();
}
