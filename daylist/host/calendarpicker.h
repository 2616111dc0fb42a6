#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The single-choice calendar picker, as the day lists use it. The application
// delegate makes a new one for each use (EditingScreens::makeCalendarPicker());
// its rows are the wrapper's calendars in their colours. The caller presents
// its view and, while a completion is set, dismisses it too: the picker never
// dismisses itself then. Main thread only.
class CalendarPicker
{
public:
    virtual ~CalendarPicker() = default;

    // The screen; the picker goes with it.
    virtual QWidget *view() = 0;

    // true: every calendar can be chosen; false: calendars that take no
    // changes are dimmed and ignore taps.
    virtual void setUseNoAvailableCalendar(bool useAll) = 0;
    // The calendar shown with a check mark.
    virtual void setSelectedCalId(const QString &calendarIdentifier) = 0;
    virtual void setCancelBtnText(const QString &text) = 0;
    // Called once per row tap with that row's calendar identifier, and with
    // nullopt when the cancel or done button is tapped.
    virtual void setCompletionBlock(std::function<void(const std::optional<QString> &calendarIdentifier)> completion) = 0;
};
