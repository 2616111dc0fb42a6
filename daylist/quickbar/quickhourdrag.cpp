#include "daylist/quickbar/quickhourdrag.h"

#include "daylist/quickbar/quickmenuwidgets.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

QuickHourDrag::QuickHourDrag(int panDistance, std::function<void(QuickMenuButton *)> openMinuteBar, QObject *parent)
    : QObject(parent), m_panDistance(panDistance), m_openMinuteBar(std::move(openMinuteBar))
{
}

void QuickHourDrag::watch(QuickMenuButton *hourButton)
{
    hourButton->installEventFilter(this);
}

bool QuickHourDrag::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = dynamic_cast<QuickMenuButton *>(watched);
    if (!button)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_panButton = button;
        m_panStart = mouse->globalPosition();
        m_panClaimed = false;
    } else if (event->type() == QEvent::MouseMove && m_panButton == button) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            dragged(button, mouse->globalPosition() - m_panStart);
    } else if (event->type() == QEvent::MouseButtonRelease && m_panButton == button && !m_panClaimed) {
        m_panButton = nullptr;
    }
    return false;
}

void QuickHourDrag::dragged(QuickMenuButton *button, const QPointF &translation)
{
    if (std::abs(translation.y()) <= m_panDistance)
        return;
    if (!m_panClaimed) {
        // The drag takes the press: the button hears of a release far
        // outside it, so letting go on it later adds nothing.
        m_panClaimed = true;
        const QPointF far(-1.0e6, -1.0e6);
        QMouseEvent release(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    }
    m_openMinuteBar(button);
}
