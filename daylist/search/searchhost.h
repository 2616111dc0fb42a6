#pragma once

class ListAppDelegate;

// What the search screen asks of the application: the delegate of its
// result lists, the reload of every day list and its own closing. The
// screen gives its result lists the rows' actions itself. The shell
// implements it; tests use a recording one. Main thread only.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    virtual ListAppDelegate &listAppDelegate() = 0;
    // Every day list reloads: what was done on the results shows there.
    virtual void allEventReload() = 0;
    // Closes the search screen.
    virtual void doPopViewController() = 0;
};
