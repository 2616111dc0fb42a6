#pragma once

class ListAppDelegate;
class PlovikViewController;

// What the search screen asks of the application: the delegate of its
// result lists, the handlers that make their rows act as a day list's do,
// the reload of every day list and its own closing. The shell implements
// it; tests use a recording one. Main thread only.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    virtual ListAppDelegate &listAppDelegate() = 0;
    // Gives a new result list the handlers of the day lists' rows (tick,
    // star, postpone, delete), before its view loads.
    virtual void prepareResultList(PlovikViewController &list) = 0;
    // Every day list reloads: what was done on the results shows there.
    virtual void allEventReload() = 0;
    // Closes the search screen.
    virtual void doPopViewController() = 0;
};
