#pragma once

#include "toolkit/navigation/navigationstack.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class SettingsAppDelegate;

// Stands in for the settings screen as the last tab until the settings
// screens exist: it takes the navigation stack, tells whether it is shown,
// and records the page a jump asked for. Of the pages it opens the calendar
// choice list (23) and the calendar for new events (34), and it closes them
// when the application goes to the background.
class SettingsTabStandIn : public QWidget
{
    Q_OBJECT
public:
    // Pages above this number do nothing.
    static constexpr int kLastMenuKey = 46;

    static constexpr int kSelectCalendarMenu = 23;
    static constexpr int kDefaultCalendarMenu = 34;

    explicit SettingsTabStandIn(SettingsAppDelegate &host, QWidget *parent = nullptr);
    ~SettingsTabStandIn() override;

    void setNaviCon(NavigationStack *navigation) { m_navigation = navigation; }
    // No row has an unread note here: the badge stays off.
    void refreshTabBadge() {}
    void setDisplayed(bool displayed) { m_displayed = displayed; }
    bool isDisplayed() const { return m_displayed; }
    // Shows the navigation bar, notes the page asked for and opens the
    // pages it has.
    void openMenuAt(int menuKey);
    int openedMenu() const { return m_openedMenu; }

private:
    // Pops the colour screen, the calendar choice list and the calendar
    // picker, each when it is on top, in that order.
    void enterBackTask();

    SettingsAppDelegate &m_host;
    QPointer<NavigationStack> m_navigation;
    QLabel *m_label;
    bool m_displayed = false;
    int m_openedMenu = -1;
};
