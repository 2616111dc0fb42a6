#pragma once

#include "toolkit/list/listdatasource.h"

#include <optional>

class PlovikViewController;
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
    DayListTableSource(PlovikViewController &list, SectionCountdown &countdown);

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

    PlovikViewController &m_list;
    SectionCountdown &m_countdown;
};
