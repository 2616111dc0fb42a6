#pragma once

#include "toolkit/list/indexpath.h"

#include <QStringList>

#include <functional>
#include <optional>

class CalendarPicker;
class EventEditDraft;
class EventEditSubScreens;
class EventEditTable;
class EventEditTextRows;
class QWidget;

// What a click on a row of the event editor opens, and what the editor does
// with what comes back: text entries for the text rows, the date editor for
// the dates, the item chooser for a repeat rule or an alert (by the presets),
// the calendar picker for the calendar. Each result writes the event the
// editor edits; a cancel changes nothing. The all-day and star rows act by
// their own controls. The sub-screens come in over the editor's screen; the
// calendar picker is the application's. Main thread only.
class EventEditRowActions
{
public:
    // makeCalendarPicker: a new picker of the application's, nullptr without one.
    EventEditRowActions(QWidget &screen, EventEditDraft &draft, EventEditTable &table, EventEditSubScreens &subScreens,
                        EventEditTextRows &textRows, std::function<CalendarPicker *()> makeCalendarPicker);

    // The action of the row at a place of the table.
    void cellTapActionWithIndexPath(const IndexPath &tablePath);

    void openDates();
    // The chooser of the repeat rule of a repeat row (row 0 for none).
    void openRepeat(int row);
    // The chooser of the alarm of an alert row (the second for a second alarm).
    void openAlert(int row);
    void openCalendar();

private:
    using ChooserResult = std::function<void(const std::optional<IndexPath> &chosen, QWidget *chooser)>;
    // The item chooser with the texts, the preset's row marked; its one
    // answer (none for a cancel) goes to onResult while the editor lives.
    void openChooser(const QStringList &items, int presetIndex, ChooserResult onResult);

    QWidget &m_screen;
    EventEditDraft &m_draft;
    EventEditTable &m_table;
    EventEditSubScreens &m_subScreens;
    EventEditTextRows &m_textRows;
    std::function<CalendarPicker *()> m_makeCalendarPicker;
};
