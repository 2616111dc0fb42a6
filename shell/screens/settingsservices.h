#pragma once

#include "settings/host/settingsappdelegate.h"

#include <functional>

class AppTabs;
class DayListHost;
class DayListsAtOnce;
class MainTimer;
class MiniCalOverlay;
class NavigationStack;
class OtherScreens;
class SleepInhibitor;

// What the settings screens ask of the application, answered by the part
// that does it: the tabs keep the reload flags, the filter badge and the
// rebuild, every day list is reached at once, the timer starts anew, the
// settings tab carries its badge, the mini calendar recomputes its marks;
// the information screens are made here, where the settings cannot reach.
// Main thread only.
class SettingsServices final : public SettingsAppDelegate
{
public:
    struct Parts
    {
        AppTabs &tabs;
        DayListsAtOnce &lists;
        MainTimer &timer;
        OtherScreens &others;
        MiniCalOverlay &miniCal;
        NavigationStack &navigation;
        DayListHost &dayLists;
        SleepInhibitor &sleep;
        // The application's Quit.
        std::function<void()> quit;
    };

    explicit SettingsServices(Parts parts) : m_parts(std::move(parts)) {}
    // The settings' notices are read anew by the next application of the
    // process.
    ~SettingsServices() override;

    void setFlgAllEventNeedReload(bool needReload) override;
    void setAllReloadFlg() override;
    void searchAllNextSchedule() override;
    void resetSiboriBadge() override;
    void setFlgResetTabBar(bool reset) override;
    void resetTabbar() override;
    void resetTimer() override;
    void setSettingsTabBadge(const QString &badge) override;
    void setMiniCalNeedReload() override;
    void quit() override;
    void allResetStyle() override;
    void allEventReload() override;
    void refreshCurrentList() override;
    void applyNoSleep() override;
    void getSnippets() override;

    QWidget *makeHelpScreen() override;
    QWidget *makeRecommendedSettingsScreen(const QString &title) override;
    QWidget *makeLicenceScreen() override;
    QWidget *makeOnegaiScreen() override;
    void presentMoreApps(QWidget *presenting) override;
    void doReview() override;

private:
    // Says in the log when the screen has come on top of the stack.
    void logWhenShown(QWidget *screen, const char *what);

    Parts m_parts;
};
