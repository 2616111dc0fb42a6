#pragma once

#include "core/store/calendarevent.h"

#include <functional>

struct AlertRequest;
class PlovikViewController;

// Row actions act on the occurrence a row showed (identifier and start), as
// the list holds it when the action runs.
namespace RowOccurrence {

// The list's own copy of the occurrence; null when the list no longer holds it.
CalendarEvent current(const PlovikViewController &list, const CalendarEvent &shown);

// A handler for later (a button of a question): act runs on the list's copy
// of the occurrence; nothing happens once the list or the occurrence is gone.
std::function<void()> later(PlovikViewController &list, const CalendarEvent &shown,
                            std::function<void(const CalendarEvent &)> act);

// On a tablet an action sheet about a row hangs from the middle of the list.
void anchorSheetOnTablet(PlovikViewController &list, AlertRequest &request);

} // namespace RowOccurrence
