#pragma once

#include <QString>

class NavigationStack;
class QWidget;
class ScreenTransition;

// How a sub-screen (a picker opened by another screen) comes on screen over
// its opener and how it goes when it closes itself. Main thread only.
class SubScreen
{
public:
    // The navigation stack that shows the widget or one of its ancestors.
    static NavigationStack *stackAround(const QWidget *widget);

    // Presented full screen on the opener's navigation stack, which then owns
    // it, animated by the transition when one is given; without a stack it is
    // laid over the opener's window, which owns it.
    static void present(QWidget *opener, QWidget *screen, bool animated = true, ScreenTransition *transition = nullptr);
    // Taken away the way it came (popped or dismissed); anything else is
    // deleted once control returns to the event loop.
    static void close(QWidget *screen, bool animated = true);
};
