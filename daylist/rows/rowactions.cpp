/*
 * Routes a day list's or result list's row events to helpers: tick, star and the cancel mark to
 * TickAndStar, delete to RowDeletion, the action button to PostponeOpener, and taps and long
 * presses to RowPresses. Taps and swipes first swap the row's shown event for the list's current
 * copy. Swipes reach swipeTriggered through m_swipes, and prepareRow points every row at that
 * handler.
 */
#include "daylist/rows/rowactions.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/eventmovemenu.h"
#include "daylist/host/listhost.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/rows/rowoccurrence.h"
#include "daylist/rows/swipestates.h"
#include "toolkit/gestures/inputblocker.h"

// m_presses keeps a reference to m_marks. m_marks is declared earlier, so it is built before
// m_presses and destroyed after it.
RowActions::RowActions(const RowList &list, const ListHost &host)
    : m_list(list), m_editing(host.editing), m_marks(list, list.recount, host.overlays),
      m_deletion(list, host.overlays), m_postpone(list.screen, list.table, host.editing, host.screens),
      m_presses(list, list.refreshOnReturn, host.editing, host.navigation, m_marks),
      m_swipes([this](DerurActionCell &cell, DerurActionCellState state, DerurActionCellMode,
                      const CalendarEvent &event) { swipeTriggered(cell, state, event); })
{
}

CalendarEvent RowActions::currentOccurrence(const CalendarEvent &shown) const
{
    return RowOccurrence::current(m_list.content, shown);
}

RootViewCell *RowActions::makeRow()
{
    return new DerurActionCell;
}

void RowActions::prepareRow(RootViewCell &row, const IndexPath &)
{
    // A row of any other class gets no swipe handler and no slots.
    auto *cell = qobject_cast<DerurActionCell *>(&row);
    if (!cell)
        return;
    cell->setDelegate(&m_swipes);
    // From the settings on every use: a reused row keeps no swipe the user has turned off.
    cell->setSwipeSlots(SwipeStates::current());
}

void RowActions::tapCheck(RootViewCell &row, SkinButton &sender)
{
    m_marks.tapCheck(currentOccurrence(row.shownEvent()), &sender);
}

void RowActions::tapStar(RootViewCell &row, SkinButton &sender)
{
    m_marks.tapStar(currentOccurrence(row.shownEvent()), &sender);
}

void RowActions::tapAction(RootViewCell &row, SkinButton &sender)
{
    m_postpone.tapAction(currentOccurrence(row.shownEvent()), &sender);
}

void RowActions::rowSelected(const IndexPath &path)
{
    m_presses.rowSelected(path);
}

void RowActions::rowLongPressed(const IndexPath &path, GesturePhase phase)
{
    m_presses.cel_long(path, phase);
}

bool RowActions::takesLongPress() const
{
    // The setting is read on every call, so a change applies to the next long press without a
    // rebuild.
    return RowPresses::longPressActs();
}

void RowActions::swipeTriggered(DerurActionCell &cell, DerurActionCellState state, const CalendarEvent &event)
{
    // No second swipe or tap while this one's action starts.
    InputBlocker::instance().begin(kInputDeadlineMs);
    // The end runs after 300 / 1000.0 = 0.3 s. It is tied to the list's view. If it never runs,
    // the 1000 ms deadline still releases input.
    performBlock(&m_list.screen, [] { InputBlocker::instance().end(); }, kTriggerPauseMs / 1000.0);

    // The occurrence the swipe was made on, as the list holds it now;
    // nothing happens when it has gone.
    const CalendarEvent current = currentOccurrence(event);
    // A null result means the occurrence is no longer in the list's events, for example after a
    // reload removed it.
    if (current.isNull())
        return;
    // The row's buttons only while it still shows the occurrence.
    const bool rowShowsIt = DayListContent::isSameOccurrence(cell.shownEvent(), event);
    // State1 ticks, State2 deletes, State3 postpones and State4 hands the event over. StateNone
    // and the early returns above do nothing.
    switch (state) {
    case DerurActionCellState1:
        // With a null sender, TickAndStar changes the store but no button image, so a recycled row
        // never shows another occurrence's tick.
        m_marks.tapCheck(current, rowShowsIt ? cell.btn2() : nullptr);
        return;
    case DerurActionCellState2:
        m_deletion.commitDelete(current);
        return;
    case DerurActionCellState3:
        m_postpone.tapAction(current, rowShowsIt ? cell.btn2() : nullptr);
        return;
    case DerurActionCellState4:
        // The selection is set even when no move menu exists. The menu acts on the event that was
        // just selected.
        EventManager::sharedManager()->setSelectedEvent(current);
        if (EventMoveMenu *menu = m_editing.eventMoveMenuViewController())
            menu->tapVintrel();
        return;
    case DerurActionCellStateNone:
        return;
    }
}
