#pragma once

class CalendarEvent;

// What a tick asks of its day list afterwards: the badges, the mini
// calendar's mark of the day it went to, and the countdown header counted
// again. The list answers it. Main thread only.
class ListRecount
{
public:
    virtual void refreshBadge() = 0;
    virtual void refreshMiniCalDotWithEvent(const CalendarEvent &event) = 0;
    virtual void reloadHeader1() = 0;

protected:
    ~ListRecount() = default;
};
