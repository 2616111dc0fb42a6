#pragma once

// What a day list coming on screen asks for, each answered by the part that
// does it. Main thread only.

// The start-up check (the start's own part of it).
class StartupCheckRunner
{
public:
    virtual ~StartupCheckRunner() = default;

    virtual void startupCheckProc() = 0;
};

// The one-time messages.
class OneTimeMessageOpener
{
public:
    virtual ~OneTimeMessageOpener() = default;

    virtual void openMessage() = 0;
};

// The bar of the root navigation stack.
class RootNavigationBar
{
public:
    virtual ~RootNavigationBar() = default;

    virtual void setRootNavigationBarHidden(bool hidden, bool animated) = 0;
};
