#include "info/widgets/screennavigation.h"

#include "toolkit/navigation/navigationstack.h"

#include <QWidget>

namespace ScreenNavigation {

NavigationStack *stackOf(const QWidget *screen)
{
    return screen ? qobject_cast<NavigationStack *>(screen->parentWidget()) : nullptr;
}

void close(QWidget *screen, bool animated)
{
    if (!screen)
        return;
    if (NavigationStack *stack = stackOf(screen)) {
        if (stack->presentedScreen() == screen)
            stack->dismiss(animated);
        else if (stack->topScreen() == screen)
            stack->pop(animated);
        return;
    }
    if (screen->isWindow())
        screen->close();
}

bool push(QWidget *from, QWidget *next, bool animated)
{
    NavigationStack *stack = stackOf(from);
    if (!stack) {
        delete next;
        return false;
    }
    stack->push(next, animated);
    return true;
}

} // namespace ScreenNavigation
