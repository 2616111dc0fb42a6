#pragma once

#include "daylist/add/addfromlist.h"
#include "daylist/list/listgesturehandler.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

class DayListContent;
class DayListScreens;
class EditingScreens;
class ListGestureHost;
class ListReload;
class ListSideMenu;
class ListTopBarActions;
class SectionedList;

// A day list's own gestures: pulling the list down runs the action chosen in
// the settings (reload, add, mini calendar, show-ticked switch); a sideways
// swipe outside the rows moves to the next or the day before; a tap on the
// blank area below the rows acts as the settings say. It holds the list's
// add action, which the add button and the quick bar use too. Main thread
// only.
class ListGestures : public QObject, public ListGestureHandler
{
    Q_OBJECT
public:
    // The pull-down actions (USERDEF_SETTINGS_PULLTO_SETTING).
    enum PullAction { PullReload = 0, PullAdd = 1, PullMiniCalendar = 2, PullShowTicked = 3 };
    // After these the spinner stops, when a load has not stopped it (seconds).
    static constexpr double kAddSpinnerSeconds = 1.0;
    static constexpr double kOtherSpinnerSeconds = 0.2;

    // What the gestures use of their list and of the application.
    struct Parts
    {
        // The list's view: it takes the swipes and taps.
        QWidget &screen;
        const DayListContent &content;
        SectionedList &table;
        ListReload &reload;
        ListTopBarActions &topBar;
        const ListSideMenu &sideMenu;
        DayListScreens &screens;
        EditingScreens &editing;
        AddFromList adds;
    };

    ListGestures(const Parts &parts, ListGestureHost &host);
    ~ListGestures() override;

    // ListGestureHandler
    void addGesture() override;
    QString pullToTitle() const override;
    void doPullToRefresh() override;
    void doBtnAdd(const QuickAddTime &time) override;
    void setNextAddDefCalID(const QString &calendarIdentifier) override;

    // A point of the list's view over the rows: below the top bar and above
    // 44 points per row (of both sections) and 40 more, at least 50 points
    // down; the scroll position is not looked at.
    bool isCellOverAtPoint(const QPointF &point) const;

    void handleDerurLeftGesture(const QPointF &point);
    void handleDerurRightGesture(const QPointF &point);
    void handleTapGesture(const QPointF &point);
    // The day moves of a left and a right swipe, by USERDEF_DERUR_DIRECTION.
    void doLeftAction();
    void doRightAction();

private:
    // Runs a swipe's action unless the point is over the rows or a swipe of
    // that direction is still being handled.
    void handleSwipe(const QPointF &point, bool &running, void (ListGestures::*action)());
    void moveDay(bool next);
    QSizeF appCurrentSize() const;
    bool isPostponeMenuShown() const;

    Parts m_list;
    ListGestureHost &m_host;
};
