#include "info/widgets/infotoolbar.h"

#include "info/widgets/infolook.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 4;

} // namespace

InfoToolbar::InfoToolbar(QWidget *parent) : QWidget(parent), m_title(new QLabel(this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(InfoLook::font(17, true));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, InfoLook::barItem());
    m_title->setPalette(palette);
}

QPushButton *InfoToolbar::makeButton(const QString &text, std::function<void()> action)
{
    auto *button = new QPushButton(text, this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(InfoLook::font(16));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 6px; }"
                                         "QPushButton:pressed { color: %2; }")
                              .arg(InfoLook::barItem().name(), InfoLook::secondaryText().name()));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    button->show();
    return button;
}

QPushButton *InfoToolbar::addLeft(const QString &text, std::function<void()> action)
{
    m_left.append(makeButton(text, std::move(action)));
    layoutItems();
    return m_left.last();
}

QPushButton *InfoToolbar::addRight(const QString &text, std::function<void()> action)
{
    m_right.append(makeButton(text, std::move(action)));
    layoutItems();
    return m_right.last();
}

void InfoToolbar::setTitle(const QString &title)
{
    m_title->setText(title);
    layoutItems();
}

void InfoToolbar::setCentreWidget(QWidget *widget)
{
    m_centre = widget;
    if (widget)
        widget->setParent(this);
    layoutItems();
}

void InfoToolbar::resizeEvent(QResizeEvent *)
{
    layoutItems();
}

void InfoToolbar::layoutItems()
{
    int left = kMargin;
    for (QPushButton *button : std::as_const(m_left)) {
        const int w = button->sizeHint().width();
        button->setGeometry(left, 0, w, height());
        left += w + kGap;
    }
    int right = width() - kMargin;
    for (QPushButton *button : std::as_const(m_right)) {
        const int w = button->sizeHint().width();
        right -= w;
        button->setGeometry(right, 0, w, height());
        right -= kGap;
    }
    // The title stays centred on the bar while it fits between the items.
    const int side = std::max(left, width() - right);
    m_title->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
    if (m_centre) {
        const QSize size(30, 30);
        m_centre->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                              size.height());
    }
}

void InfoToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), InfoLook::barBackground());
    painter.fillRect(QRect(0, 0, width(), 1), InfoLook::separator());
    painter.fillRect(QRect(0, height() - 1, width(), 1), InfoLook::separator());
}
