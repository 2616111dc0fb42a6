#include "toolkit/list/listrow.h"

#include "toolkit/animation/viewanimation.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

ListRow::ListRow(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_content(new QWidget(this))
{
    // A list's viewport fills with the Base role, which children would
    // inherit; a row and its children fill with Window, like any widget.
    setBackgroundRole(QPalette::Window);
    m_content->setBackgroundRole(QPalette::Window);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(palette);
}

void ListRow::setSwipeOffset(qreal offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeContent();
    swipeOffsetDidChange(offset);
    update();
    emit swipeOffsetChanged(offset);
}

qreal ListRow::swipePercentage() const
{
    if (width() <= 0)
        return 0;
    return std::clamp(m_offset / width(), -1.0, 1.0);
}

void ListRow::animateSwipeOffset(qreal target, int durationMs, QEasingCurve::Type curve, std::function<void()> done)
{
    stopSwipeAnimation();
    m_animation = ViewAnimation(this)
                      .step(durationMs / 1000.0, curve)
                      .value(m_offset, target, [this](qreal offset) { setSwipeOffset(offset); })
                      .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                      .startDetached(std::move(done));
}

void ListRow::stopSwipeAnimation()
{
    ViewAnimation::interrupt(m_animation);
}

bool ListRow::isSwipeAnimating() const
{
    return ViewAnimation::isRunning(m_animation);
}

void ListRow::setSwipeBandColor(const QColor &color)
{
    m_bandColor = color;
    update();
}

void ListRow::setSwipeIcon(const QImage &icon, const QPointF &centre, qreal opacity)
{
    m_icon = icon;
    m_iconCentre = centre;
    m_iconOpacity = opacity;
    update();
}

QRectF ListRow::swipeIconRect() const
{
    if (m_icon.isNull())
        return {};
    const QSizeF size = m_icon.deviceIndependentSize();
    // Widened outwards to whole pixels.
    const QRectF exact(m_iconCentre.x() - size.width() / 2, m_iconCentre.y() - size.height() / 2, size.width(),
                       size.height());
    return QRectF(QPointF(std::floor(exact.left()), std::floor(exact.top())),
                  QPointF(std::ceil(exact.right()), std::ceil(exact.bottom())));
}

void ListRow::swipeBegan()
{
    stopSwipeAnimation();
    m_swiping = true;
}

void ListRow::swipeMoved(qreal dx, qreal)
{
    setSwipeOffset(m_offset + dx);
}

void ListRow::swipeEnded(qreal)
{
    m_swiping = false;
    animateSwipeOffset(0, kSpringBackMs, QEasingCurve::OutCubic);
}

void ListRow::prepareForReuse()
{
    stopSwipeAnimation();
    m_swiping = false;
    setSwipeOffset(0);
    setSwipeBandColor(Qt::transparent);
    setSwipeIcon({}, {}, 1);
}

void ListRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void ListRow::placeContent()
{
    m_content->setGeometry(static_cast<int>(std::lround(m_offset)), 0, width(), height());
}

void ListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_bandColor.alpha() > 0)
        painter.fillRect(rect(), m_bandColor);
    if (!m_icon.isNull() && m_iconOpacity > 0) {
        painter.setOpacity(std::clamp(m_iconOpacity, 0.0, 1.0));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(swipeIconRect(), m_icon);
    }
}
