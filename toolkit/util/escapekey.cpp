#include "toolkit/util/escapekey.h"

#include <QKeyEvent>
#include <QWidget>

void EscapeKey::closes(QWidget *widget, std::function<void()> close)
{
    if (widget)
        new EscapeKey(widget, std::move(close));
}

EscapeKey::EscapeKey(QWidget *widget, std::function<void()> close) : QObject(widget), m_close(std::move(close))
{
    widget->installEventFilter(this);
}

bool EscapeKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent() || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    // The close may take the widget, and this with it, away.
    const std::function<void()> close = m_close;
    close();
    return true;
}
