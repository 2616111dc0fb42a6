#include "toolkit/navigation/tabbar.h"

#include "toolkit/images/imagetint.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kImageSide = 30;
constexpr int kBadgeHeight = 18;

} // namespace

TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TabBar::setItems(const QVector<TabItem> &items)
{
    m_items = items;
    if (m_current >= count())
        m_current = -1;
    update();
}

void TabBar::setBadge(int index, const QString &badge)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].badge = badge;
    update();
}

void TabBar::setCurrentIndex(int index)
{
    m_current = index >= 0 && index < count() ? index : -1;
    update();
}

void TabBar::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void TabBar::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

QRect TabBar::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int left = width() * index / count();
    const int right = width() * (index + 1) / count();
    return QRect(left, 0, right - left, height());
}

QRect TabBar::badgeRect(int index) const
{
    const QString text = badge(index);
    if (text.isEmpty())
        return {};
    QFont font = this->font();
    font.setPixelSize(12);
    font.setBold(true);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int w = std::max(kBadgeHeight, textWidth + 10);
    const QRect item = itemRect(index);
    const int imageRight = item.center().x() + kImageSide / 2;
    // Centred on the image's right edge, kept inside the item.
    const int left = std::min(imageRight - kBadgeHeight / 2, item.right() - w);
    return QRect(std::max(item.left(), left), 1, w, kBadgeHeight);
}

int TabBar::indexAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return -1;
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), m_dark ? QColor(0x12, 0x12, 0x12) : QColor(0xf7, 0xf7, 0xf7));
    painter.fillRect(QRect(0, 0, width(), 1), m_dark ? QColor(0x33, 0x33, 0x33) : QColor(0xb2, 0xb2, 0xb2));

    QFont titleFont = font();
    titleFont.setPixelSize(10);
    const QColor idle = m_dark ? QColor(0x99, 0x99, 0x99) : QColor(0x8e, 0x8e, 0x93);
    for (int i = 0; i < count(); ++i) {
        const TabItem &item = m_items[i];
        const QRect r = itemRect(i);
        const bool selected = i == m_current;
        const QRect imageRect(r.center().x() - kImageSide / 2 + 1, 3, kImageSide, kImageSide);
        if (!item.image.isNull()) {
            const QSizeF size = item.image.deviceIndependentSize().scaled(imageRect.size(), Qt::KeepAspectRatio);
            const QRectF target(imageRect.center().x() - size.width() / 2 + 0.5,
                                imageRect.center().y() - size.height() / 2 + 0.5, size.width(), size.height());
            painter.drawImage(target, tintedImage(item.image, selected ? m_tint : idle));
        }
        // A long title gets smaller, down to 8 pixels, before it is cut.
        QFont fitted = titleFont;
        while (fitted.pixelSize() > 8 && QFontMetrics(fitted).horizontalAdvance(item.title) > r.width() - 2)
            fitted.setPixelSize(fitted.pixelSize() - 1);
        painter.setFont(fitted);
        painter.setPen(selected ? m_tint : idle);
        const QString title = QFontMetrics(fitted).elidedText(item.title, Qt::ElideRight, r.width() - 2);
        painter.drawText(QRect(r.left() + 1, 34, r.width() - 2, 13), Qt::AlignHCenter | Qt::AlignVCenter, title);

        const QRect badge = badgeRect(i);
        if (!badge.isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 59, 48));
            painter.drawRoundedRect(badge, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
            QFont badgeFont = font();
            badgeFont.setPixelSize(12);
            badgeFont.setBold(true);
            painter.setFont(badgeFont);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, item.badge);
        }
    }
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && indexAt(event->position().toPoint()) == pressed)
        emit tapped(pressed);
    event->accept();
}
