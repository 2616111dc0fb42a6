#include "editing/textentry/keyboardroom.h"

#include "toolkit/animation/viewanimation.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

KeyboardRoom::KeyboardRoom(QWidget &screen, QVBoxLayout &layout, QSpacerItem &spacer)
    : QObject(&screen), m_screen(screen), m_layout(layout), m_spacer(spacer)
{
}

void KeyboardRoom::startObserving()
{
    if (m_observing)
        return;
    m_observing = true;
    QInputMethod *input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this, [this] {
        const QRectF frame = QGuiApplication::inputMethod()->keyboardRectangle();
        if (frame.isEmpty())
            keyboardWasHidden();
        else
            keyboardWasShown(frame);
    });
    connect(input, &QInputMethod::visibleChanged, this, [this] {
        if (!QGuiApplication::inputMethod()->isVisible())
            keyboardWasHidden();
    });
}

void KeyboardRoom::stopObserving()
{
    if (!m_observing)
        return;
    m_observing = false;
    disconnect(QGuiApplication::inputMethod(), nullptr, this, nullptr);
}

int KeyboardRoom::dockedKeyboardSize(const QRectF &endFrame, qreal screenHeight)
{
    if (endFrame.isEmpty())
        return 0;
    // Above where a docked keyboard of its height would start: floating or split.
    if (endFrame.top() < screenHeight - endFrame.height() - 0.5)
        return 0;
    return int(std::min(endFrame.width(), endFrame.height()));
}

void KeyboardRoom::keyboardWasShown(const QRectF &endFrame)
{
    const QScreen *shown = m_screen.screen();
    const qreal screenHeight = shown ? shown->geometry().height() : m_screen.height();
    const int k = dockedKeyboardSize(endFrame, screenHeight);
    resizeTo(QSize(k, k));
}

void KeyboardRoom::keyboardWasHidden()
{
    resizeTo(QSize());
}

void KeyboardRoom::resizeTo(const QSize &keyboard)
{
    const int k = std::max(0, std::min(keyboard.width(), keyboard.height()));
    if (k == m_space)
        return;
    const int from = m_space;
    m_space = k;
    QPointer<KeyboardRoom> self(this);
    ViewAnimation(&m_screen)
        .step(kMoveSeconds)
        .value(from, k,
               [self](qreal space) {
                   if (!self)
                       return;
                   self->m_spacer.changeSize(0, int(space), QSizePolicy::Minimum, QSizePolicy::Fixed);
                   self->m_layout.invalidate();
               })
        .start(QStringLiteral("keyboard"));
}
