#pragma once

#include "daylist/quickbar/quickbarcalendarfirst.h"
#include "daylist/quickbar/quickmenuwidgets.h"
#include "daylist/quickbar/quickopenmenus.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class EditingScreens;
class ListAdd;
class ListGestureHost;
class NavigationStack;
class SectionedList;
class QuickAddTime;
class QuickHourDrag;

// The quick bar's menus over a day list: a tap on side button n opens a grey
// bar of start times beside it over a dimmed screen (the band menu); a tap on
// one of its buttons adds an event at that start to the list's day through
// the list's add action; a tap beside the bar or Esc closes it. On the hour
// bands a long press or a vertical drag on an hour opens the minute bar above
// it, whose buttons add at that hour and minute. Its parts: the menus now
// open and their going (QuickOpenMenus), the drag on an hour (QuickHourDrag)
// and the calendar picker before an add (QuickBarCalendarFirst). Main thread
// only.
class QuickBarMenus : public QObject
{
    Q_OBJECT
public:
    // Tags: a band-menu button of slot n at position i (from 1) has n * 100 + i;
    // a minute button its minute.
    static constexpr int kBandBarTag = 8000;
    static constexpr int kMinuteBarTag = 7000;
    static constexpr int kSideButtonTagBase = 9000;
    // Sizes and times (points, seconds).
    static constexpr int kBarHeight = 60;
    static constexpr int kButtonHeight = 50;
    static constexpr int kMinuteButtonWidth = 50;
    static constexpr int kGap = 5;
    static constexpr int kMenuLongPressMs = 250;
    static constexpr int kPanDistance = 30;
    static constexpr double kChoiceDelay = 0.2;
    static constexpr double kMinuteCloseDelay = 0.3;
    static constexpr double kHighlightSeconds = 0.3;

    // screen: the list's view, which the menus lie over; table: its rows;
    // adds: its add action.
    QuickBarMenus(QWidget &screen, SectionedList &table, ListAdd &adds, EditingScreens &editing,
                  NavigationStack &navigation, ListGestureHost &host, QObject *parent = nullptr);
    ~QuickBarMenus() override;

    // Opens the band menu of slot n; a title is a number (an hour, shown as
    // "7:") or a text shown as it stands.
    void qb_tap(int slot, const QVariantList &titles);

    // The buttons' taps.
    void tapQbHourBtn(QuickMenuButton *button);
    void tapQbMinBtn(QuickMenuButton *button);
    // A band-menu choice: the start it stands for, added; then the menus close.
    void actionSideOpenMenu(int slot, int index);
    // The start a band-menu choice stands for, as the settings say now; none
    // for a position the slot does not have.
    static std::optional<QuickAddTime> quickAddTimeFor(int slot, int index);

    // Opens the minute bar of a band menu's hour button (its long press or drag).
    void qb_open_min_menu(QuickMenuButton *hourButton);

    // A press held on a menu button while the settings ask for the calendar
    // first: the calendar picker (calendars that take no new events dimmed);
    // a chosen calendar becomes the next add's and the button acts as if
    // tapped (isHour: a band-menu button, else a minute button); cancelling
    // closes the menus. While the picker is up, further reports of the press
    // open no second one.
    void qb_btn_hour_long(QuickMenuButton *button, bool isHour);

    void hideSideOpenMenu();
    // Closes the minute bar only, in the given time (0: 0.3 s).
    void hideSideOpenMenu2Speed(double seconds);

    bool isOpen() const { return m_open.bandMenu() != nullptr; }
    QWidget *sideOpenMenu() const { return m_open.bandMenu(); }
    QWidget *sideOpenMenu2() const { return m_open.minuteBar(); }
    QuickMenuPanel *bandBar() const { return m_open.bandBar(); }
    QList<QuickMenuButton *> sideMeni1Tbns() const;
    QList<QuickMenuButton *> sideMeni2Tbns() const;
    qint64 parentHour() const { return m_parentHour; }

    // The object name of side button n in the list's view, by which a band
    // menu finds the line it opens on.
    static QString sideButtonName(int slot);

    // The minutes the minute bar offers, as the settings say now.
    static QList<int> minuteChoices();

private:
    void addToList(const QuickAddTime &time);
    static void highlight(const QList<QPointer<QuickMenuButton>> &buttons, QuickMenuButton *button);
    static void popIn(QWidget *button);

    QWidget &m_screen;
    SectionedList &m_table;
    ListAdd &m_adds;
    QList<QPointer<QuickMenuButton>> m_sideMeni1Tbns;
    QList<QPointer<QuickMenuButton>> m_sideMeni2Tbns;
    qint64 m_parentHour = 0;
    // A menu takes one choice: further clicks while it closes add nothing.
    bool m_choiceMade = false;
    QuickHourDrag *m_hourDrag;
    QuickBarCalendarFirst m_calendarFirst;
    // Last, so that the open menus go first.
    QuickOpenMenus m_open;
};
