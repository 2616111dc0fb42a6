#pragma once

#include "toolkit/gestures/gesturetargets.h"
#include "toolkit/list/indexpath.h"

#include <QColor>
#include <QEasingCurve>
#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// A row of a sectioned list: a real widget whose children (labels, buttons)
// live in contentView(). A horizontal drag, routed here by the gesture
// router, slides the content sideways and uncovers the row's swipe band: a
// colour and an icon that the row paints under the content. The default
// follows the finger and springs back; subclasses decide what a swipe means
// by overriding swipeEnded() (and swipeOffsetDidChange() to dress the band)
// and use animateSwipeOffset() for their own slides and bounces.
class ListRow : public QWidget, public SwipeTarget
{
    Q_OBJECT
public:
    static constexpr int kSpringBackMs = 200;

    explicit ListRow(const QString &reuseIdentifier, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Where the row stands in its list; invalid while it is in the pool or
    // sliding out after a deletion.
    IndexPath indexPath() const { return m_indexPath; }

    // The row's content: white by default, moves with the swipe.
    QWidget *contentView() const { return m_content; }

    // Swipes.
    void setSwipeEnabled(bool enabled) { m_swipeEnabled = enabled; }
    bool isSwipeEnabled() const { return m_swipeEnabled; }
    // The content's horizontal offset (positive: moved right).
    qreal swipeOffset() const { return m_offset; }
    void setSwipeOffset(qreal offset);
    // The offset as a share of the row's width, clamped to [-1, 1].
    qreal swipePercentage() const;
    // True from the finger's first sideways movement to its release.
    bool isSwiping() const { return m_swiping; }
    // Moves the offset to target in durationMs; done runs when it arrives,
    // not when another animation or a new swipe replaced it.
    void animateSwipeOffset(qreal target, int durationMs, QEasingCurve::Type curve,
                            std::function<void()> done = {});
    void stopSwipeAnimation();
    bool isSwipeAnimating() const;

    // The band uncovered by the swipe: a colour (transparent: none) and an
    // icon centred at a point of the row, drawn with an opacity.
    void setSwipeBandColor(const QColor &color);
    QColor swipeBandColor() const { return m_bandColor; }
    void setSwipeIcon(const QImage &icon, const QPointF &centre, qreal opacity);
    QImage swipeIcon() const { return m_icon; }
    QRectF swipeIconRect() const;
    qreal swipeIconOpacity() const { return m_iconOpacity; }

    // SwipeTarget.
    bool canBeginSwipe() const override { return m_swipeEnabled; }
    void swipeBegan() override;
    void swipeMoved(qreal dx, qreal velocityX) override;
    void swipeEnded(qreal velocityX) override;

    // Called when the list hands the row out again from its pool: the row
    // is put back at rest. Subclasses clear their own state and call this.
    virtual void prepareForReuse();

signals:
    void swipeOffsetChanged(qreal offset);

protected:
    // After every change of the offset, for the band and icon to follow.
    virtual void swipeOffsetDidChange(qreal /*offset*/) {}

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ListRowPool;
    void placeContent();

    QString m_reuseIdentifier;
    IndexPath m_indexPath;
    QWidget *m_content = nullptr;
    bool m_swipeEnabled = true;
    bool m_swiping = false;
    qreal m_offset = 0;
    QPointer<QVariantAnimation> m_animation;
    QColor m_bandColor = Qt::transparent;
    QImage m_icon;
    QPointF m_iconCentre;
    qreal m_iconOpacity = 1;
};
