#pragma once

struct ListHost;

// What the search screen asks of the application: what its result lists
// ask (their ListHost), the reload of every day list and its own closing. The
// screen gives its result lists the rows' actions itself. The shell
// implements it; tests use a recording one. Main thread only.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    virtual const ListHost &listHost() const = 0;
    // Every day list reloads: what was done on the results shows there.
    virtual void allEventReload() = 0;
    // Closes the search screen.
    virtual void doPopViewController() = 0;
};
