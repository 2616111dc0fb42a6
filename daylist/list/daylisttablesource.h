#pragma once

#include "toolkit/list/listdatasource.h"

#include <optional>

class DayListContent;
class DayListView;
class ListDay;
class ListRowHandler;
class QObject;
class RootViewCell;
class RowActionHandler;
class SectionCountdown;

// What a day list's table shows: the sections of its content with their
// headers (the timed one carries today's countdown), and a row for each
// event, its buttons wired to the list's row handler and filled for the
// list's day (in search mode, for the event's own day).
class DayListTableSource : public ListDataSource
{
public:
    // Header heights (points).
    static constexpr int kSectionHeaderHeight = 20;
    static constexpr int kOtherHeaderHeight = 10;

    // screen: the list's view, which the rows' buttons report to while it
    // lives; view and day: the day the rows are filled for.
    DayListTableSource(QObject &screen, const DayListContent &content, SectionedList &table, const DayListView &view,
                       const ListDay &day, const ListRowHandler &rows, SectionCountdown &countdown);

    int numberOfSections() const override;
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    void refillRow(ListRow &row, const IndexPath &indexPath) override;
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;

    // Fills a row for the event of path (nullopt: the row's own place).
    void updateCell(RootViewCell &row, std::optional<IndexPath> path = std::nullopt);

private:
    RootViewCell *makeRow();
    RowActionHandler *rows() const;

    QObject &m_screen;
    const DayListContent &m_content;
    SectionedList &m_table;
    const DayListView &m_view;
    const ListDay &m_day;
    const ListRowHandler &m_rows;
    SectionCountdown &m_countdown;
};
