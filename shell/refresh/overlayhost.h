#pragma once

#include <QString>

// The overlays the refresh machinery, the timer and the change handling use:
// the wait view over the tabs and the toast. Main thread only.
class OverlayHost
{
public:
    virtual ~OverlayHost() = default;

    // Shows the wait view over the tab bar controller's view. Showing it
    // also starts the main timer's count of ticks with the wait view up
    // again (MainTimer::resetWaitViewTimerCheckCnt).
    virtual void showWaitView() = 0;
    // Fades the wait view out. The supervision that calls it forgets the
    // last refresh order itself.
    virtual void hideWaitView() = 0;
    virtual bool isShowWaitView() const = 0;

    // A toast at the top of the current screen.
    virtual void toastOnMainThreadMsg(const QString &message) = 0;
};
