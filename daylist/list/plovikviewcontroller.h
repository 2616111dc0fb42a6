#pragma once

#include "daylist/header/dayheadertexts.h"
#include "daylist/header/sectioncountdown.h"
#include "daylist/host/daylistview.h"
#include "daylist/host/listhost.h"
#include "daylist/list/daylistannouncer.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/daylistframe.h"
#include "daylist/list/daylisttablesource.h"
#include "daylist/list/fliptransition.h"
#include "daylist/list/listadd.h"
#include "daylist/list/listday.h"
#include "daylist/list/listrecount.h"
#include "daylist/list/listrefreshonreturn.h"
#include "daylist/list/listreload.h"
#include "daylist/list/listrowhandler.h"
#include "daylist/list/listsidemenu.h"
#include "daylist/list/listtopbaractions.h"
#include "daylist/rows/rowlist.h"
#include "toolkit/controls/textlabel.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>

class DayTopBar;
class ListGestureHandler;
class ListNavigationHandler;
class NoticeStrip;
class PullControl;
class QuickBarHandler;
class RowActionHandler;
class SectionedList;

// The screen that shows one day as a checklist: a top bar with the day's
// date texts, the show-ticked switch and the add button, and a list with a
// section of all-day events and one of timed events. One exists per day tab,
// one more for the modal day list, and the search screen makes one for its
// results (search mode).
//
// The application drives it through DayListView (loads, reload marks, the
// countdown, skins) and it reaches the application through the parts its
// ListHost hands out; it subscribes to the loads of its day while it lives.
// What its rows, top bar and gestures do lives in handler objects it owns:
// RowActionHandler (ticks, stars, postpone, delete, tap and long press on
// rows), ListNavigationHandler (mini calendar, search), QuickBarHandler (the
// side buttons) and ListGestureHandler (pull-down menu, day swipes, taps below
// the rows, add). Without them the list shows its day and nothing more.
// Its own parts: DayListTableSource fills the table, SectionCountdown keeps
// the countdown on the timed section's header, DayListFrame lays out the
// screen and the quick bar's room, DayListAnnouncer sets the badges and
// speaks the day.
// Its parts get what they use of it through the small interfaces it
// answers (ListReload, ListDay, ListRecount, ListRefreshOnReturn,
// ListTopBarActions, ListSideMenu, ListAdd, ListRowHandler), never the
// whole screen.
// Main thread only.
class PlovikViewController : public QWidget,
                             public DayListView,
                             public ListReload,
                             public ListDay,
                             public ListRecount,
                             public ListRefreshOnReturn,
                             public ListTopBarActions,
                             public ListSideMenu,
                             public ListAdd,
                             public ListRowHandler
{
    Q_OBJECT
public:
    // Delays and animations (milliseconds).
    static constexpr int kLoadDelayMs = 100;     // header texts first, then the load
    static constexpr int kAppearDelayMs = 200;   // on screen, then initDisp2
    static constexpr int kFlipMs = 500;          // the show-ticked switch
    static constexpr int kFadeInMs = 500;        // the list on its first showing
    static constexpr int kRowAlphaMs = 500;      // an opened row comes back
    static constexpr qreal kFadeInFrom = 0.1;
    // The long presses of the date (mini calendar button) and of the rows.
    static constexpr int kMinicalLongPressMs = 500;
    static constexpr int kRowLongPressMs = 350;
    static constexpr qreal kRowLongPressMovement = 15;
    // The value of USERDEF_SETTINGS_PULLTO_SETTING that means no pull-down control.
    static constexpr int kNoPullControl = 4;

    // The creator sets the handlers (and, for a result list, the search
    // text), then calls loadViewIfNeeded() or shows the screen. The list
    // subscribes to the loads at its place until it goes.
    PlovikViewController(const ListHost &host, int dayOffset, QWidget *parent = nullptr,
                         DayListPlace place = DayListPlace::Tab);
    ~PlovikViewController() override;

    // --- Handlers (owned) --------------------------------------------------
    void setRowActionHandler(std::unique_ptr<RowActionHandler> handler);
    RowActionHandler *rowActionHandler() const override { return m_rowActions.get(); }
    void setNavigationHandler(std::unique_ptr<ListNavigationHandler> handler);
    ListNavigationHandler *navigationHandler() const { return m_navigation.get(); }
    void setQuickBarHandler(std::unique_ptr<QuickBarHandler> handler);
    QuickBarHandler *quickBarHandler() const { return m_quickBar.get(); }
    void setGestureHandler(std::unique_ptr<ListGestureHandler> handler);
    ListGestureHandler *gestureHandler() const { return m_gestures.get(); }

    // What the list asks of the application.
    const ListHost &appdel() const { return m_host; }
    // What the parts of its rows use of the list.
    RowList rowList() { return RowList{*this, m_content, *m_table, *this, *this, *this, *this}; }
    // Leaves the loads now: a list closed that goes later gets no more loads.
    void leaveLoads();

    // --- Search mode ----------------------------------------------------------
    // A result list shows the events whose titles hold the text, all in the
    // all-day section; set before the view loads. It takes and frees no load
    // lock, runs no start-up check and sets no badge.
    void setSearchText(const QString &text) { m_searchText = text; }
    QString searchText() const { return m_searchText; }
    bool isSearchMode() const override { return !m_searchText.isNull(); }

    // --- View lifecycle -------------------------------------------------------
    // Builds the screen once: recognisers, the switch from the settings, the
    // pull-down control, the quick bar; releases the day's first load lock.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }
    // Coming on screen: initDisp2 kAppearDelayMs later; then initDisp3.
    void viewWillAppear();
    void viewDidAppear();
    void initDisp2();
    void initDisp3();

    // --- DayListView -----------------------------------------------------------
    int flgDayOffset() const override { return m_dayOffset; }
    // Before the view loads.
    void setFlgDayOffset(int dayOffset) { m_dayOffset = dayOffset; }
    bool flgNeedReload() const override { return m_needReload; }
    void setFlgNeedReload(bool needReload) override { m_needReload = needReload; }
    void refresh1() override;
    void setLoadedDay(const LoadedDay &day) override;
    void refresh2() override;
    QString strToday() const override { return m_strToday; }
    QDateTime nextScheduleDate() const override { return m_nextScheduleDate; }
    // The today list redraws its countdown for the new date at once.
    void setNextScheduleDate(const QDateTime &date) override;
    void searchNextSchedule() override;
    int preMatiHour() const override { return m_countdown.hours(); }
    int preMatiMinut() const override { return m_countdown.minutes(); }
    void setPreMatiHour(int hour) override { m_countdown.setHours(hour); }
    void setPreMatiMinut(int minute) override { m_countdown.setMinutes(minute); }
    void reloadHeader1() override;
    void resetStyle() override;

    // --- The day --------------------------------------------------------------------
    // The moment the last load started, on the calendar day of the offset.
    QDateTime todayDate() const override { return m_todayDate; }
    void setTodayDate(const QDateTime &date);
    // The day key under which an event of this list is ticked: the list's
    // day, or in search mode the day of the event's own start.
    QString getStrTodayWithEvent(const CalendarEvent &event) const override;
    // The recount of the mini-calendar mark of the day an event of this list
    // is ticked on, after a tick there.
    void refreshMiniCalDotWithEvent(const CalendarEvent &event) override;
    DayHeaderTexts headerTexts() const { return m_headerTexts; }

    // --- Lists -----------------------------------------------------------------------
    DayListContent &content() { return m_content; }
    const DayListContent &content() const { return m_content; }
    bool flgComTaskDisp() const { return m_content.flgComTaskDisp(); }
    void setFlgComTaskDisp(bool show) { m_content.setFlgComTaskDisp(show); }
    int ROW_ALLDAY() const { return m_content.sections().ROW_ALLDAY; }
    int ROW_NO_ALLDAY() const { return m_content.sections().ROW_NO_ALLDAY; }
    void refleshRowAlldayIndex();
    CalendarEvent getEventSection(int section, int row) const { return m_content.getEventSection(section, row); }

    // --- Display ---------------------------------------------------------------------
    // The wait view over this screen and a reload of its day after the loads
    // queued; a result list searches again instead.
    void refreshOrder() override;
    void refresh_search();
    // The next autoReload reloads the whole table.
    void forceFullReload() { m_pastOffset = kForceFullReload; }
    // The whole table when its day or shape changed, else only the visible rows.
    void autoReload();
    void refreshBadge() override;
    void refleshBtnKirikae();
    void doSpeach();
    // The show-ticked switch: flips the list to show or hide ticked events.
    void tapKirikae() override;
    bool isFlipping() const { return !m_flip.isNull(); }
    const FlipTransition *flipTransition() const { return m_flip.data(); }
    bool flgRefreshOnNextViewWillAppear() const { return m_refreshOnNextAppear; }
    void setFlgRefreshOnNextViewWillAppear(bool refresh) override { m_refreshOnNextAppear = refresh; }
    // Opens the mini calendar (through the navigation handler).
    void tapOpenList(bool fromTopBar) override;
    bool isSideMenuOpen() const override;
    // The add action of the gesture handler; nothing without one.
    void doBtnAdd(const QuickAddTime &time) override;
    void setNextAddDefCalID(const QString &calendarIdentifier) override;
    // The side buttons' width (points) when the quick bar is on, else 0.
    int quickBarSpace() const { return m_frame.quickBarSpace(); }
    int preferredStatusBarStyle() const;

    // --- Views -------------------------------------------------------------------------
    DayTopBar *topBar() const { return m_topBar; }
    SectionedList *myTableView() const { return m_table; }
    PullControl *refreshControl() const;
    // The label of the timed section's header, while one is shown.
    TextLabel *lblSecHdrText() const { return m_countdown.label(); }

    // A notice under the rows, in a room the table gives up at its bottom (a
    // tip never lies over the date or a row, and the rows in view stay where
    // they stand); it replaces one still shown and goes by its close button
    // or ms later (0: it stays).
    NoticeStrip *showNotice(const QString &title, const QString &text, int ms);
    NoticeStrip *notice() const;

signals:
    // The countdown label was drawn or cleared.
    void countdownChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int kForceFullReload = 999;

    void initDisp1();
    // The day an event of this list is ticked on, as an offset from today.
    int dayOffsetWithEvent(const CalendarEvent &event) const;
    void makePullControl();
    void showHeaderTexts();
    RowActionHandler *rows() const { return m_rowActions.get(); }

    ListHost m_host;
    bool m_subscribed = true;
    int m_dayOffset;
    QString m_searchText;
    bool m_viewLoaded = false;

    QDateTime m_todayDate;
    QString m_strToday;
    DayHeaderTexts m_headerTexts;
    DayListContent m_content;

    bool m_needReload = false;
    bool m_refreshOnNextAppear = false;
    int m_pastRows0 = 0;
    int m_pastRows1 = 0;
    int m_pastOffset = kForceFullReload;
    QDateTime m_nextScheduleDate;

    DayTopBar *m_topBar;
    SectionedList *m_table;
    SectionCountdown m_countdown;
    DayListTableSource m_source;
    DayListFrame m_frame;
    DayListAnnouncer m_announcer;
    QPointer<FlipTransition> m_flip;

    std::unique_ptr<RowActionHandler> m_rowActions;
    std::unique_ptr<ListNavigationHandler> m_navigation;
    std::unique_ptr<QuickBarHandler> m_quickBar;
    std::unique_ptr<ListGestureHandler> m_gestures;
};
