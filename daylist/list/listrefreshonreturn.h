#pragma once

// A day list left for a screen over it (the editor opened from a row) asks
// to be reloaded when it comes on screen again, if a reload is due then. The
// list answers it. Main thread only.
class ListRefreshOnReturn
{
public:
    virtual void setFlgRefreshOnNextViewWillAppear(bool refresh) = 0;

protected:
    ~ListRefreshOnReturn() = default;
};
