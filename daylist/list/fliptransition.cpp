#include "daylist/list/fliptransition.h"

#include "toolkit/animation/viewanimation.h"

#include <QPainter>
#include <QTransform>

namespace {

QImage pictureOf(QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

} // namespace

FlipTransition::FlipTransition(QWidget *target, QImage before)
    : QWidget(target->parentWidget()), m_before(std::move(before)),
      m_back(target->parentWidget() ? target->parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white))
{
    setGeometry(target->geometry());
}

FlipTransition *FlipTransition::run(QWidget *target, int durationMs, const std::function<void()> &change)
{
    QImage before = pictureOf(target);
    change();
    auto *flip = new FlipTransition(target, std::move(before));
    flip->m_after = pictureOf(target);
    flip->raise();
    flip->show();
    ViewAnimation(flip)
        .step(durationMs / 1000.0)
        .value(0.0, 1.0, [flip](qreal progress) { flip->setProgress(progress); })
        .startDetached([flip] { flip->deleteLater(); });
    return flip;
}

void FlipTransition::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

void FlipTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The first half turns the old picture to its edge, the second half
    // brings the new one round from the other side.
    const bool firstHalf = m_progress < 0.5;
    const qreal angle = firstHalf ? -180.0 * m_progress : 180.0 * (1.0 - m_progress);
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;
    QTransform turn;
    turn.translate(cx, cy);
    turn.rotate(angle, Qt::YAxis);
    turn.translate(-cx, -cy);
    painter.setTransform(turn);
    painter.drawImage(QPointF(0, 0), firstHalf ? m_before : m_after);
}
