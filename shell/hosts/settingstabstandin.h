#pragma once

#include "toolkit/navigation/navigationstack.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// Stands in for the settings screen as the last tab until the settings
// screens exist: it takes the navigation stack, tells whether it is shown,
// and records the page a jump asked for. It has no settings of its own.
class SettingsTabStandIn : public QWidget
{
    Q_OBJECT
public:
    // Pages above this number do nothing.
    static constexpr int kLastMenuKey = 46;

    explicit SettingsTabStandIn(QWidget *parent = nullptr);

    void setNaviCon(NavigationStack *navigation) { m_navigation = navigation; }
    // No row has an unread note here: the badge stays off.
    void refreshTabBadge() {}
    void setDisplayed(bool displayed) { m_displayed = displayed; }
    bool isDisplayed() const { return m_displayed; }
    // Shows the navigation bar and notes the page asked for.
    void openMenuAt(int menuKey);
    int openedMenu() const { return m_openedMenu; }

private:
    QPointer<NavigationStack> m_navigation;
    QLabel *m_label;
    bool m_displayed = false;
    int m_openedMenu = -1;
};
