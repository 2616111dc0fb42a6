#pragma once

class SettingsAppDelegate;
class Util;

// The one-time notices of the settings tab's first section: the tab's badge
// while any row has one, and a row's notices shown and marked read when it
// is tapped. The help row where there is no help page shows none. Main
// thread only.
class SettingsTabNotices
{
public:
    SettingsTabNotices(SettingsAppDelegate &host, const Util &util) : m_host(host), m_util(util) {}

    // The tab's badge: "new" while a row of the first section has a notice.
    void refreshTabBadge();
    // Whether the row of the first section shows the marker.
    bool showsNotice(int row) const;
    // Shows each notice of the row in turn, each marked read; false when the
    // row shows none (the list needs no reload).
    bool readNotices(int row);

private:
    SettingsAppDelegate &m_host;
    const Util &m_util;
};
