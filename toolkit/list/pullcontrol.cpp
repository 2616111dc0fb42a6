#include "toolkit/list/pullcontrol.h"

#include <QPainter>

#include <algorithm>

PullControl::PullControl(QWidget *parent) : QWidget(parent)
{
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PullControl::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void PullControl::beginRefreshing()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_spin.start();
    update();
    emit refreshingChanged(true);
}

void PullControl::endRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    m_spin.stop();
    update();
    emit refreshingChanged(false);
}

void PullControl::setPullDistance(qreal distance)
{
    m_distance = std::max<qreal>(0, distance);
    update();
}

QSize PullControl::sizeHint() const
{
    return {320, kRefreshingHeight};
}

// A ring that closes as the pull nears the trigger distance, turning while
// refreshing, with the title below it.
void PullControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const qreal progress = m_refreshing ? 0.8 : std::clamp(m_distance / kTriggerDistance, 0.0, 1.0);
    const qreal angle = m_refreshing ? m_spin.currentValue().toReal() : 0.0;
    const QRectF ring(width() / 2.0 - 9, 6, 18, 18);
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, static_cast<int>((90 - angle) * 16), static_cast<int>(-progress * 360 * 16));
    if (!m_title.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(QRectF(0, 27, width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
    }
}
