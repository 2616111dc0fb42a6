#pragma once

#include <optional>

// What the mini calendar asks of the application: the lists around it and
// its own closing. The shell implements it; tests use a recording one. Main
// thread only.
class MiniCalHost
{
public:
    virtual ~MiniCalHost() = default;

    // Shows the list of the day: its tab when one shows it, else a modal list.
    virtual void openListViewTargetdateOffset(int dayOffset) = 0;
    // Takes the mini calendar off the screen.
    virtual void closeMinical() = 0;
    // Counts the marks of every day the grid shows again.
    virtual void refreshMiniCalDot() = 0;

    // The day of the modal day list while one is open.
    virtual std::optional<int> modalListDayOffset() const = 0;
    // The day of the selected tab's list; none when that tab is no day list.
    virtual std::optional<int> currentListDayOffset() const = 0;
};
