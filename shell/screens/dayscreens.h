#pragma once

#include "daylist/host/daylistscreens.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/host/listhost.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/minical/listnavigationhost.h"
#include "daylist/minical/minicalhost.h"
#include "daylist/search/searchhost.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/daylisthost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class MiniCalOverlay;
class NavigationStack;
class TabBarController;
class QLabel;
class QPixmap;

// The day lists on the screen: it makes them, knows which list each tab
// holds and which one is current, lays a list of a day without a tab over
// the tabs (the modal list, above a dark strip), moves to the day after or
// before with a picture of the window sliding away, and pushes and pops the
// search screen. The refresh parts work on its lists (DayListHost); the
// lists ask it for the lists around them (DayListScreens); the lists'
// gestures, date and mini calendar and the search screen ask it where to
// go. The lists it makes subscribe to the loads at their place. Main thread
// only.
class DayScreens : public QObject,
                   public DayListHost,
                   public DayListScreens,
                   public ListGestureHost,
                   public ListNavigationHost,
                   public MiniCalHost,
                   public SearchHost
{
public:
    static constexpr int kModalStripFadeInMs = 500;
    static constexpr int kModalFrameMs = 200;
    static constexpr double kDaySlideSeconds = 0.3;
    static constexpr int kMinimumStripHeight = 49;
    // Makes the search screen; it calls doPopViewController() to leave. By
    // default the day list's search screen.
    using SearchScreenFactory = std::function<QWidget *()>;

    // What answers the screens and is made after them, since it works on
    // their lists: what the lists made here ask, the mini calendar over the
    // tabs, and whether the window has the focus.
    struct Answerers
    {
        ListHost listHost;
        MiniCalOverlay &miniCalendar;
        std::function<bool()> isActive;
    };

    // window: the whole window, whose picture the transitions move.
    DayScreens(QWidget &window, NavigationStack &navigation, TabBarController &bar);
    ~DayScreens() override;
    void answerWith(const Answerers &answerers);
    // The end: the day lists go (the tabs' pages, the modal list, the search
    // screen) while what they ask as they go still answers.
    void dropDayLists();

    // What acts on every list at once.
    DayListsAtOnce &dayListsAtOnce() { return m_lists; }

    // A new day list at its place, its view not yet loaded.
    PlovikViewController *makeDayList(int dayOffset, DayListPlace place = DayListPlace::Tab);

    // --- The tabs' lists -------------------------------------------------------
    // The tab set forgets its lists, then names them tab by tab (nullptr for
    // the other tabs).
    void forgetTabLists() { m_tabLists.clear(); }
    void addTabList(PlovikViewController *list) { m_tabLists.append(list); }
    PlovikViewController *listAt(int index) const;
    int indexOf(const DayListView *list) const;
    int selectedTabIndex() const;
    // Closes the modal list, selects today's tab and reloads every list.
    void forceGoToday();
    void setTabBadge(PlovikViewController *list, const QString &badge) override;
    // The desktop offers no activity.
    void setUserActivity(const UserActivity &) override {}

    // DayListHost
    QList<DayListView *> tabViewControllers() const override;
    void selectTab(int index) override;
    DayListView *viewControllerCurrent() const override { return m_current; }
    void setViewControllerCurrent(DayListView *list) override { m_current = list; }
    PlovikViewController *viewControllerToday() const override;
    PlovikViewController *modalCalView() const override { return m_modal.data(); }
    void closeListView() override;
    void ensureMiniCalendar() override;
    void setMiniCalendarNeedsReload() override;
    void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt) override;
    bool isApplicationActive() const override;

    // --- The modal list, day moves, transitions --------------------------------
    // Selects the tab of the day, or lays a list of the day over the tabs.
    void openListViewTargetdateOffset(int dayOffset) override;
    void closeListViewOnlyBlack() override;
    // Closes the modal list and shows again the tab it was laid over (when
    // gone, today's), as a move to that tab's day does; nothing while the
    // mini calendar shows over it.
    void backToTabBelowListView();
    // Places the modal list again.
    void resetListViewFrame() override;
    QWidget *modalBtmBlackView() const { return m_modalStrip; }
    // The modal list when open, else the selected tab's list.
    PlovikViewController *frontCurrentView() const override;
    // A tip on the list in front, under its rows, for as long as a toast
    // stays; false without a list in front.
    bool showTip(const QString &text);
    void moveNextDayView() override;
    void movePrevDayView() override;
    // A picture of the window slides up out of the screen, or fades.
    void upScreenDuration(double seconds) override;
    void fadeScreenDuration(double seconds);
    // A still picture over the whole window that lets clicks through: the
    // launch image, or the window's own picture for a transition to move away.
    QLabel *pictureOnTop(const QPixmap &pixmap);
    // The strip under the modal list and the list's frame.
    int modalStripHeight() const;
    QRect modalListFrame() const;
    // The size of the tabs' area.
    QSize currentSize() const override;

    // --- Mini calendar -----------------------------------------------------------
    void openMinical() override;
    void openMinicalBot() override;
    void closeMinical() override;
    void refreshMiniCalDot() override;
    std::optional<int> modalListDayOffset() const override;
    std::optional<int> currentListDayOffset() const override;

    // --- Search ------------------------------------------------------------------
    void setSearchScreenFactory(SearchScreenFactory factory) { m_searchFactory = std::move(factory); }
    void showSearchView() override;
    void doPopViewController() override;
    const ListHost &listHost() const override { return *m_listHost; }
    void allEventReload() override { m_lists.allEventReload(); }
    QWidget *searchViewCon() const { return m_searchView; }
    DayListView *searchResultList() const override;

private:
    void slideDay(bool next);
    QWidget *makeModalStrip();

    QWidget &m_window;
    NavigationStack &m_navigation;
    TabBarController &m_bar;
    DayListsAtOnce m_lists;
    std::optional<ListHost> m_listHost;
    MiniCalOverlay *m_miniCal = nullptr;
    std::function<bool()> m_isActive;

    QList<QPointer<PlovikViewController>> m_tabLists;
    DayListView *m_current = nullptr;
    QPointer<PlovikViewController> m_modal;
    QPointer<QWidget> m_modalStrip;
    SearchScreenFactory m_searchFactory;
    QPointer<QWidget> m_searchView;
};
