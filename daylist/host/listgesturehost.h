#pragma once

// What a day list's gestures, quick bar and add action ask of the
// application besides its ListHost: the moves to the day after or before
// the list in front, the screenshot that slides up out of the window, and
// the fading of the modal list's strip. The shell implements it; tests use a
// recording one. Main thread only.
class ListGestureHost
{
public:
    virtual ~ListGestureHost() = default;

    virtual void moveNextDayView() = 0;
    virtual void movePrevDayView() = 0;
    // A picture of the window slides up out of it in the given time.
    virtual void upScreenDuration(double seconds) = 0;
    // The strip under an open modal list fades away; the list stays.
    virtual void closeListViewOnlyBlack() = 0;
};
