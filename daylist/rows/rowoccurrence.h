#pragma once

#include "core/store/calendarevent.h"

#include <functional>

struct AlertRequest;
class DayListContent;
class QWidget;

// Row actions act on the occurrence a row showed (identifier and start), as
// the list holds it when the action runs.
namespace RowOccurrence {

// The list's own copy of the occurrence; null when the list no longer holds it.
CalendarEvent current(const DayListContent &content, const CalendarEvent &shown);

// A handler for later (a button of a question): act runs on the list's copy
// of the occurrence; nothing happens once the list's view (screen), which
// holds the content, or the occurrence is gone.
std::function<void()> later(QWidget &screen, const DayListContent &content, const CalendarEvent &shown,
                            std::function<void(const CalendarEvent &)> act);

// On a tablet an action sheet about a row hangs from the middle of the list's view.
void anchorSheetOnTablet(QWidget &screen, AlertRequest &request);

} // namespace RowOccurrence
