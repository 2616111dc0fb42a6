#pragma once

#include "toolkit/list/listdatasource.h"

#include <QWidget>

class SectionedList;

// The common base of the table screens: a sectioned list filling the screen,
// with the screen as its data source. It answers no sections and no rows, so
// a screen deriving from it shows an empty list until it answers the counts
// itself (and then makes its rows in rowAt()). The list first asks when the
// screen first shows, after the deriving screen is fully built.
class BaseTableViewController : public QWidget, public ListDataSource
{
    Q_OBJECT
public:
    explicit BaseTableViewController(QWidget *parent = nullptr);

    SectionedList *tableView() const { return m_tableView; }

    int numberOfSections() const override { return 0; }
    int numberOfRows(int /*section*/) const override { return 0; }
    // No row of its own: a place without a row stays blank.
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SectionedList *m_tableView;
    bool m_loaded = false;
};
