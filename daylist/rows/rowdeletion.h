#pragma once

#include "core/store/calendarevent.h"
#include "daylist/rows/rowlist.h"

class ListOverlays;

// Deleting an occurrence from a day list: one occurrence only, also of a
// repeating event (the choice of future occurrences belongs to the editor);
// an event with attendees is asked about first. The row slides out at once;
// the store removal follows a moment later, and a reload of the day after it.
class RowDeletion
{
public:
    static constexpr double kStoreRemovalSeconds = 0.3;
    static constexpr qreal kSearchDimmedAlpha = 0.5;

    RowDeletion(const RowList &list, ListOverlays &overlays) : m_list(list), m_overlays(overlays) {}

    // commitEditingStyle (delete): event is the list's own copy of the occurrence.
    void commitDelete(const CalendarEvent &event);
    // doEventRemove_base: the removal proper.
    void doEventRemove_base(const CalendarEvent &event);

private:
    // tagetCellRemoveAnimation: the occurrence out of the lists, its row out of the table.
    void tagetCellRemoveAnimation(const CalendarEvent &event);
    // doEventRemove: the store removal and the reload of the day.
    void doEventRemove(const CalendarEvent &event);

    RowList m_list;
    ListOverlays &m_overlays;
};
