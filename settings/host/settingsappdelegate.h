#pragma once

class QString;
class QWidget;

// What the settings screens ask of the application delegate instead of
// reloading the day lists themselves, and the screens of other parts they
// open (the settings cannot reach those parts). The shell implements it;
// screen tests use a recording one. Main thread only.
class SettingsAppDelegate
{
public:
    virtual ~SettingsAppDelegate() = default;

    // true: every day list reloads when the user next selects a tab.
    virtual void setFlgAllEventNeedReload(bool needReload) = 0;
    // Every day list of the tabs and the open modal list is marked for reload.
    virtual void setAllReloadFlg() = 0;
    // Every day list of the tabs recomputes its next upcoming event.
    virtual void searchAllNextSchedule() = 0;
    // The filter tab's badge: cleared, or the filter calendar's title while
    // a single-calendar filter is on.
    virtual void resetSiboriBadge() = 0;

    // true: the next selection of a tab other than the settings tab builds
    // the tab set anew from the settings and reloads every list.
    virtual void setFlgResetTabBar(bool reset) = 0;
    // Builds the tab set anew at once; the settings screen that asks is
    // replaced (deleted) by it.
    virtual void resetTabbar() = 0;
    // A new repeating main timer in place of the old one.
    virtual void resetTimer() = 0;
    // The settings tab's badge; empty: none.
    virtual void setSettingsTabBadge(const QString &badge) = 0;
    // The mini calendar recomputes its day marks when next shown.
    virtual void setMiniCalNeedReload() = 0;
    // Ends the application the way its Quit does (saving first).
    virtual void quit() = 0;

    // Every day list takes the skin now stored.
    virtual void allResetStyle() = 0;
    // Every day list reloads at once.
    virtual void allEventReload() = 0;
    // The list of the selected tab reloads at once (refresh1).
    virtual void refreshCurrentList() = 0;
    // Applies the rule of USERDEF_NO_SLEEP now stored: keeps the desktop
    // awake always, while on mains power, or not.
    virtual void applyNoSleep() = 0;
    // Asks the snippet client to read the snippets again.
    virtual void getSnippets() = 0;

    // The information screens. The makers answer nullptr when a screen needs
    // an outside service that has no address (the offline toast was shown).
    // To push: the help page, the blog entry of recommended settings under
    // the row's title, the acknowledgements.
    virtual QWidget *makeHelpScreen() = 0;
    virtual QWidget *makeRecommendedSettingsScreen(const QString &title) = 0;
    virtual QWidget *makeLicenceScreen() = 0;
    // To present: the author's request.
    virtual QWidget *makeOnegaiScreen() = 0;
    // The more-apps list over the presenting screen.
    virtual void presentMoreApps(QWidget *presenting) = 0;
    // The store's review page.
    virtual void doReview() = 0;
};
