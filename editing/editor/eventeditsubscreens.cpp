#include "editing/editor/eventeditsubscreens.h"

#include "editing/presenting/tlsideslide.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/subscreen.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcEditorScreens, "plovik.editing.screens", QtInfoMsg)

void EventEditSubScreens::present(QWidget *opener, QWidget *screen, bool animated)
{
    if (NavigationStack *stack = SubScreen::stackAround(opener)) {
        // Said once it has come in, so that a click finds it in place.
        QObject::connect(stack, &NavigationStack::didShow, screen, [screen](QWidget *shown) {
            if (shown == screen)
                qCInfo(lcEditorScreens) << "sub-screen on screen:" << screen->metaObject()->className();
        });
    }
    TLSideSlide::present(m_slide, opener, screen, animated);
}

void EventEditSubScreens::hold(Slot slot, QWidget *screen, std::function<void()> cancel)
{
    m_held[size_t(slot)] = {screen, std::move(cancel)};
}

void EventEditSubScreens::release(Slot slot)
{
    m_held[size_t(slot)] = {};
}

QWidget *EventEditSubScreens::held(Slot slot) const
{
    return m_held[size_t(slot)].screen;
}

void EventEditSubScreens::cancelAll()
{
    for (Held &held : m_held) {
        held.screen.clear();
        if (const std::function<void()> cancel = std::exchange(held.cancel, {}))
            cancel();
    }
}

void EventEditSubScreens::dismiss(QWidget *screen, bool animated, std::function<void()> after)
{
    NavigationStack *stack = NavigationStack::of(screen);
    if (!stack || stack->presentedScreen() != screen) {
        if (after)
            after();
        return;
    }
    if (after) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        const QPointer<QWidget> leaving(screen);
        *connection = QObject::connect(stack, &NavigationStack::didShow, stack,
                                       [connection, leaving, after = std::move(after)](QWidget *shown) {
                                           if (shown && shown == leaving.data())
                                               return;
                                           const std::function<void()> run = after;
                                           QObject::disconnect(*connection);
                                           run();
                                       });
    }
    stack->dismiss(animated);
}
