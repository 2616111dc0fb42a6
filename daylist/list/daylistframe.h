#pragma once

#include <QPointer>
#include <QWidget>

class DayTopBar;
class QuickBarHandler;
class SectionedList;

// Where a day list's pieces stand: the top bar over the table, at the
// table's right the quick bar's room when the quick bar is on, with the
// ground that shows there, and a notice under the table while one shows: in
// a room the table gives up at its bottom, it covers neither the date nor a
// row nor the quick bar, and the rows in view stay where they stand.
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
    // The notice under the table (a child of the screen); nullptr: none.
    void setNotice(QWidget *notice, QuickBarHandler *quickBar);
    QWidget *notice() const { return m_notice.data(); }

private:
    // The table's height without a notice: the quick bar's buttons keep
    // their places while one comes and goes.
    int tableHeight() const;
    // The notice's room under the table; 0 without one.
    int noticeHeight() const;

    QWidget &m_screen;
    DayTopBar &m_topBar;
    SectionedList &m_table;
    int m_quickSpace = 0;
    QPointer<QWidget> m_notice;
};
