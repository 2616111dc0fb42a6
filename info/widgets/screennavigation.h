#pragma once

class NavigationStack;
class QWidget;

// How a screen of this library leaves or adds to the stack it stands on.
namespace ScreenNavigation {

// The navigation stack that holds the screen (pushed or presented), or nullptr.
NavigationStack *stackOf(const QWidget *screen);
// Removes the screen the way it came: popped when pushed, dismissed when
// presented, its window closed when it is a window of its own.
void close(QWidget *screen, bool animated = true);
// Pushes next on the stack that holds from; false when from stands on none
// (next is then deleted).
bool push(QWidget *from, QWidget *next, bool animated = true);

} // namespace ScreenNavigation
