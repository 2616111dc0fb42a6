#pragma once

#include <QStringList>

class QWidget;
class SettingsAppDelegate;
class Util;

// The one-time notices of the settings tab's first section: the tab's badge
// while any row has one, and a row's notices marked read when it is tapped
// and shown at the top of the page it opens. The help row where there is no
// help page shows none. Main thread only.
class SettingsTabNotices
{
public:
    SettingsTabNotices(SettingsAppDelegate &host, const Util &util) : m_host(host), m_util(util) {}

    // The tab's badge: "new" while a row of the first section has a notice.
    void refreshTabBadge();
    // Whether the row of the first section shows the marker.
    bool showsNotice(int row) const;
    // The texts of the row's notices, each marked read; empty when the row
    // shows none (the list needs no reload).
    QStringList takeNotices(int row);
    // Shows them on the page the row opened, where they cover none of its
    // controls and go with it; as the banner when the row opened none.
    void showNotices(const QStringList &texts, QWidget *page) const;

private:
    SettingsAppDelegate &m_host;
    const Util &m_util;
};
