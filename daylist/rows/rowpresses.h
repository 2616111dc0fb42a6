#pragma once

#include "daylist/rows/rowlist.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/list/indexpath.h"

#include <QRect>

class CalendarEvent;
class EditingScreens;
class ListRefreshOnReturn;
class NavigationStack;
class TickAndStar;

// A tap on a row opens the event in the editor; a long press asks for the
// cancel mark or moves the event to another calendar, as the settings say.
class RowPresses
{
public:
    static constexpr qreal kOpenedRowAlpha = 0.5;
    static constexpr int kPickerFadeMs = 300;
    // The cancel mark's sheet hangs from this place of the list on a tablet.
    static constexpr QRect kCancelSheetAnchor{100, 100, 20, 20};

    RowPresses(const RowList &list, ListRefreshOnReturn &refreshOnReturn, EditingScreens &editing,
               NavigationStack &navigation, TickAndStar &marks)
        : m_list(list), m_refreshOnReturn(refreshOnReturn), m_editing(editing), m_navigation(navigation),
          m_marks(marks)
    {
    }

    // didSelectRow.
    void rowSelected(const IndexPath &path);
    // cel_long: only the press's beginning counts.
    void cel_long(const IndexPath &path, GesturePhase phase);
    // Whether the setting gives a long press on a row anything to do.
    static bool longPressActs();

private:
    void askCancelMark(const CalendarEvent &event);
    // path: the pressed row, dimmed while the picker is up.
    void chooseCalendar(const IndexPath &path, const CalendarEvent &event);

    RowList m_list;
    ListRefreshOnReturn &m_refreshOnReturn;
    EditingScreens &m_editing;
    NavigationStack &m_navigation;
    TickAndStar &m_marks;
};
