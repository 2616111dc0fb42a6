#include "toolkit/gestures/inputblocker.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

InputBlocker &InputBlocker::instance()
{
    static InputBlocker *blocker = nullptr;
    if (!blocker) {
        Q_ASSERT(QCoreApplication::instance());
        blocker = new InputBlocker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(blocker);
    }
    return *blocker;
}

InputBlocker::InputBlocker(QObject *parent) : QObject(parent)
{
    connect(&m_deadline, &AnimationClockTimer::timeout, this, [this] { finish(true); });
}

void InputBlocker::begin(int deadlineMs)
{
    ++m_depth;
    const int remaining = m_deadline.isActive() ? m_deadline.remainingTime() : 0;
    m_deadline.start(std::max({deadlineMs, remaining, 0}));
}

void InputBlocker::end()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        finish(false);
}

void InputBlocker::finish(bool byDeadline)
{
    m_depth = 0;
    m_deadline.stop();
    emit ended(byDeadline);
}

bool InputBlocker::eventFilter(QObject *, QEvent *event)
{
    if (m_depth == 0 || !event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
