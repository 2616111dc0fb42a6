#pragma once

#include "daylist/list/rowactionhandler.h"
#include "daylist/rows/deruractioncell.h"
#include "daylist/rows/postponeopener.h"
#include "daylist/rows/rowdeletion.h"
#include "daylist/rows/rowlist.h"
#include "daylist/rows/rowpresses.h"
#include "daylist/rows/tickandstar.h"

class EditingScreens;
struct ListHost;

// What the rows of a day list do: every row is a swipe cell whose four
// swipes tick, delete, open the postpone menu or hand the event over; the
// star toggles; a tap opens the editor; a long press asks for the cancel
// mark or another calendar. Made for one list (a day list or a result list)
// and owned by it.
//
// Every action acts on the occurrence its row showed (identifier and start),
// looked up again in the list's events when it runs: after a reload or a
// delete has moved rows, no action reaches a neighbour, and an occurrence
// that has gone from the list is left alone.
class RowActions : public RowActionHandler
{
public:
    // Touches pause this long after a swipe; the block ends by the deadline
    // whatever happens to the list.
    static constexpr int kTriggerPauseMs = 300;
    static constexpr int kInputDeadlineMs = 1000;

    // The list's parts (PlovikViewController::rowList()) and the
    // application's parts.
    RowActions(const RowList &list, const ListHost &host);
    ~RowActions() override = default;

    // RowActionHandler.
    RootViewCell *makeRow() override;
    void prepareRow(RootViewCell &row, const IndexPath &path) override;
    void tapCheck(RootViewCell &row, SkinButton &sender) override;
    void tapStar(RootViewCell &row, SkinButton &sender) override;
    void tapAction(RootViewCell &row, SkinButton &sender) override;
    void rowSelected(const IndexPath &path) override;
    void rowLongPressed(const IndexPath &path, GesturePhase phase) override;
    bool takesLongPress() const override;

    // What the swipe cells report their swipes to.
    DerurActionCellDelegate &swipes() { return m_swipes; }

    TickAndStar &marks() { return m_marks; }
    RowDeletion &deletion() { return m_deletion; }
    PostponeOpener &postpone() { return m_postpone; }

    // The list's own copy of the occurrence, null when it is no longer there.
    CalendarEvent currentOccurrence(const CalendarEvent &shown) const;

private:
    // A swipe that ended in a state: its action on the occurrence the row showed.
    void swipeTriggered(DerurActionCell &cell, DerurActionCellState state, const CalendarEvent &event);

    RowList m_list;
    EditingScreens &m_editing;
    TickAndStar m_marks;
    RowDeletion m_deletion;
    PostponeOpener m_postpone;
    RowPresses m_presses;
    DerurActionCellHandler m_swipes;
};
