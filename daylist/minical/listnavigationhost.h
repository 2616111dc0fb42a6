#pragma once

// Where a day list's date leads, as the application offers it: the mini
// calendar at the top or in the middle of the screen, and the search screen.
// The shell implements it; tests use a recording one. Main thread only.
class ListNavigationHost
{
public:
    virtual ~ListNavigationHost() = default;

    virtual void openMinical() = 0;
    virtual void openMinicalBot() = 0;
    // Opens the search screen unless one is open already.
    virtual void showSearchView() = 0;
};
