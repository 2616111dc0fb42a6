#pragma once

class CalendarEvent;

// The nine logical sections of the event editor's table and their rows. A
// detached occurrence has no repeat section: its table has eight sections
// and every table section from 4 on stands for the logical one after it.
namespace EventEditSections {

enum Section {
    TitleLocation = 0,
    Dates = 1,
    AllDay = 2,
    Star = 3,
    Repeat = 4,
    Alerts = 5,
    CalendarRow = 6,
    Url = 7,
    Notes = 8,
};

constexpr int kHeaderHeight = 5;
constexpr int kFooterHeight = 5;
// Below the last section, with the delete button of an existing event.
constexpr int kLastFooterHeight = 204;

int numberOfSections(bool detached);
// The logical section of a table section.
int sectionIndDetachHosei(int tableSection, bool detached);
// The table section of a logical one; -1 for the repeat section of a
// detached occurrence.
int tableSection(int logicalSection, bool detached);

int numberOfRows(int logicalSection, const CalendarEvent &event);
int rowHeight(int logicalSection, int row);

} // namespace EventEditSections
