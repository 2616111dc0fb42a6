#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAbstractAnimation;

// The layer of a view: the scale and opacity the widget is drawn with, and the
// animations attached to it under keys.
//
// Two kinds of value are kept. The model values (opacity(), scaleX(), scaleY())
// are the view's own; view animations move them. A keyframe animation sets
// presentation values only: while it runs they replace the model values on
// screen, and when it ends or is removed the model shows again.
//
// Scaling is about the anchor point (the widget's centre unless set) and
// may draw beyond its rectangle. The
// layer is the widget's graphics effect; it stays disabled (the widget paints
// as usual) while nothing is scaled or transparent. Main thread only.
class ViewLayer : public QGraphicsEffect
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(qreal scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(qreal scaleY READ scaleY WRITE setScaleY)

public:
    // The key paths a keyframe animation may change.
    static const QString kScale;  // "transform.scale": width and height alike
    static const QString kScaleX; // "transform.scale.x"
    static const QString kScaleY; // "transform.scale.y"
    static const QString kOpacity; // "opacity"

    // The layer of view, made on first use.
    static ViewLayer *of(QWidget *view);
    // The layer of view when it has one, else nullptr.
    static ViewLayer *existing(const QWidget *view);

    // Model values.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    qreal scaleX() const { return m_scaleX; }
    void setScaleX(qreal scale);
    qreal scaleY() const { return m_scaleY; }
    void setScaleY(qreal scale);
    void resetTransform();
    // The point that stays in place while the view scales, in units of its
    // size: (0.5, 0.5) its centre (the default), (1, 0.5) the middle of its
    // right edge.
    QPointF anchorPoint() const { return m_anchor; }
    void setAnchorPoint(const QPointF &anchor);

    // A shadow of the view's shape: colour (its alpha is the shadow's
    // opacity), offset and blur radius. None while the colour is transparent.
    void setShadow(const QColor &color, const QPointF &offset, qreal radius);

    // What is on screen: a running keyframe animation's value, else the model.
    qreal presentedOpacity() const;
    qreal presentedScaleX() const;
    qreal presentedScaleY() const;

    // Used by keyframe animations; kScale sets both scales.
    void setPresentationValue(const QString &keyPath, qreal value);
    void clearPresentationValue(const QString &keyPath);

    // Attaches animation under key and starts it; the layer owns it. An
    // animation already under key is removed first, so a restart replaces the
    // earlier run instead of blending with it. A finished animation leaves the
    // layer by itself.
    void addAnimation(QAbstractAnimation *animation, const QString &key);
    QAbstractAnimation *animationForKey(const QString &key) const;
    QStringList animationKeys() const;
    // Removing ends an animation at once (ViewAnimation::interrupt): a view
    // animation by its rule, by default leaving its end values in the model
    // and reporting that it finished; a keyframe animation lets the model
    // show again.
    void removeAnimationForKey(const QString &key);
    void removeAllAnimations();
    // Removes the running animations of view's layer and of its direct
    // children's; none for no view.
    static void stopAllAnimationsWithView(QWidget *view);

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    // The anchor point within rect, the fixed point of scaling.
    QPointF anchorIn(const QRectF &rect) const
    {
        return {rect.left() + rect.width() * m_anchor.x(), rect.top() + rect.height() * m_anchor.y()};
    }
    explicit ViewLayer(QWidget *view);
    void changed();
    void drawShadow(QPainter *painter, const QPixmap &pixmap, const QPoint &offset) const;
    // Qt leaves the ground under a view's filled children unpainted, even
    // when an effect draws the view faded or shrunk; the layer paints it.
    void drawGround(QPainter *painter) const;

    qreal m_opacity = 1.0;
    qreal m_scaleX = 1.0;
    qreal m_scaleY = 1.0;
    QPointF m_anchor{0.5, 0.5};
    QColor m_shadowColor = Qt::transparent;
    QPointF m_shadowOffset;
    qreal m_shadowRadius = 0;
    QHash<QString, qreal> m_presentation;
    QHash<QString, QPointer<QAbstractAnimation>> m_animations;
};
