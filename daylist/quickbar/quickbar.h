#pragma once

#include "daylist/list/quickbarhandler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class DayListContent;
class EditingScreens;
class ListAdd;
class ListGestureHost;
class ListOverlays;
class NavigationStack;
class QuickBarMenus;
class QWidget;
class SectionedList;
class SkinButton;

// The quick bar of one day list: five narrow side buttons along its right
// edge. A tap opens the button's menu of start times (all-day; now and the
// next 30, 60 and 90 minutes; the five hours of a band); a press held on a
// button scrolls the list to the part of the day it stands for. Every tap
// and press reads the band settings afresh. Main thread only.
class QuickBar : public QObject, public QuickBarHandler
{
    Q_OBJECT
public:
    static constexpr int kSlots = 5;

    // What the quick bar uses of its list and of the application.
    struct Parts
    {
        // The list's view: the buttons and menus stand on it.
        QWidget &screen;
        const DayListContent &content;
        SectionedList &table;
        ListAdd &adds;
        ListOverlays &overlays;
        EditingScreens &editing;
        NavigationStack &navigation;
    };

    QuickBar(const Parts &parts, ListGestureHost &host);
    ~QuickBar() override;

    // QuickBarHandler
    void install(QWidget *view, int base) override;
    void tableFrameChanged(const QRect &tableFrame, int base) override;
    void resetStyle() override;
    bool isSideMenuOpen() const override;
    void hideSideOpenMenu() override;

    // The centre line of slot n (1 to 5) below the table's top: 0.7, 1.7, ...
    // 4.7 slot heights of a fifth of the table's height over 5.7 slots.
    static float getSideBtnCenterYatNo(const QRect &tableFrame, int slot);
    // The image of slot n: dark ground images, or light ("_g") ones.
    static QString sideButtonImageName(int slot, bool darkGround);

    void rbar_tap(int slot);
    void rbar_long(int slot);
    // The toast for a band whose first hour reads 0.
    void dispResetOsusume();

    SkinButton *sideButton(int slot) const;
    QuickBarMenus &menus() const { return *m_menus; }

private:
    void placeButtons();

    QWidget &m_screen;
    const DayListContent &m_content;
    SectionedList &m_table;
    ListOverlays &m_overlays;
    QuickBarMenus *m_menus;
    QList<QPointer<SkinButton>> m_buttons;
    QRect m_tableFrame;
    int m_base = 0;
};
