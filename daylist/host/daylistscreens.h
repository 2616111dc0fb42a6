#pragma once

#include <QSize>
#include <QString>

class PlovikViewController;
struct UserActivity;
class QWidget;

// The screens around a day list: the list laid over the tabs, the screen in
// front, today's list, the size of the application's content, the tabs'
// badges and the activity a list offers. The day screens answer it. Main
// thread only.
class DayListScreens
{
public:
    virtual ~DayListScreens() = default;

    // The day list laid over the tabs while one is open, else nullptr.
    virtual PlovikViewController *modalCalView() const = 0;
    // Places the modal day list again.
    virtual void resetListViewFrame() = 0;
    // The screen in front (a tab's list or the modal list), today's list, and
    // the size of the application's content; the postpone menu is placed by them.
    virtual QWidget *frontCurrentView() const = 0;
    virtual PlovikViewController *viewControllerToday() const = 0;
    virtual QSize currentSize() const = 0;
    // The badge of the list's tab; empty removes it. A list without a tab
    // (the modal list, a search result list) has none to set.
    virtual void setTabBadge(PlovikViewController *list, const QString &badge) = 0;
    // The activity the list offers while it is on screen.
    virtual void setUserActivity(const UserActivity &activity) = 0;
};
