#pragma once

class DayTopBar;
class QuickBarHandler;
class QWidget;
class SectionedList;

// Where a day list's pieces stand: the top bar over the table, and at the
// table's right the quick bar's room when the quick bar is on, with the
// ground that shows there.
class DayListFrame
{
public:
    DayListFrame(QWidget &screen, DayTopBar &topBar, SectionedList &table);

    // The side buttons' room (points) beside a table of that height in a
    // list of that width: width / 32 + 12, 10 more when large, and never so
    // wide that the buttons, twice as high, reach into each other.
    static int quickBarBase(int listWidth, int tableHeight);
    // The side buttons' width (points) when the quick bar is on, else 0.
    int quickBarSpace() const { return m_quickSpace; }

    // Puts the quick bar's buttons beside the table when wanted (and there
    // is a quick bar), else keeps no room.
    void installQuickBar(QuickBarHandler *quickBar, bool wanted);
    // After a resize: the pieces follow the screen's size.
    void layout(QuickBarHandler *quickBar);
    // What shows beside the table is the quick bar's ground: dark under a dark tab bar.
    void applyViewBackground();

private:
    int tableHeight() const;

    QWidget &m_screen;
    DayTopBar &m_topBar;
    SectionedList &m_table;
    int m_quickSpace = 0;
};
