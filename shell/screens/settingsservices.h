#pragma once

#include "settings/host/settingsappdelegate.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/screens/apptabs.h"

// What the settings screens ask of the application, answered by the part
// that does it: the tabs keep the reload flag and the filter badge, every
// day list is reached at once. Main thread only.
class SettingsServices final : public SettingsAppDelegate
{
public:
    SettingsServices(AppTabs &tabs, DayListsAtOnce &lists) : m_tabs(tabs), m_lists(lists) {}

    void setFlgAllEventNeedReload(bool needReload) override { m_tabs.flgAllEventNeedReload = needReload; }
    void setAllReloadFlg() override { m_lists.setAllReloadFlg(); }
    void searchAllNextSchedule() override { m_lists.searchAllNextSchedule(); }
    void resetSiboriBadge() override { m_tabs.resetSiboriBadge(); }

private:
    AppTabs &m_tabs;
    DayListsAtOnce &m_lists;
};
