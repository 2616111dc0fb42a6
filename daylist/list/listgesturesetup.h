#pragma once

#include "daylist/gestures/listgestures.h"

#include <memory>

class ListGestureHost;
class PlovikViewController;
class QuickBar;

// Puts a day list's own gestures and quick bar on it, made from the list's
// parts and the application's host; the gestures themselves never see the
// list screen.
namespace ListGestureSetup {

// The parts of a day list the gestures use.
ListGestures::Parts partsOf(PlovikViewController &list, ListGestureHost &host);
// The quick bar and the gestures with their add action; before the list's
// view loads.
void installOn(PlovikViewController &list, ListGestureHost &host);
std::unique_ptr<QuickBar> makeQuickBar(PlovikViewController &list, ListGestureHost &host);

} // namespace ListGestureSetup
