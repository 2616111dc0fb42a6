#pragma once

// The next event over the tab lists, which today's list counts down to.
// What acts on every day list at once answers it. Main thread only.
class MasterNextEvent
{
public:
    virtual ~MasterNextEvent() = default;

    // The first next event of the tab lists in tab order becomes the today
    // list's next event.
    virtual void resetMaseterScDate() = 0;
};
