#pragma once

#include "toolkit/controls/viewcontroller.h"
#include "toolkit/list/listdatasource.h"

class SectionedList;

// The common base of the table screens: a screen with the phone's life
// (ViewController) holding a sectioned list that fills it, with the screen
// as the list's data source. It answers no sections and no rows, so a
// screen deriving from it shows an empty list until it answers the counts
// itself (and then makes its rows in rowAt()). The list first asks when the
// screen loads, at its first showing, after the deriving screen is fully
// built; a deriving screen that loads more calls viewDidLoad() here first.
class BaseTableViewController : public ViewController, public ListDataSource
{
    Q_OBJECT
public:
    explicit BaseTableViewController(QWidget *parent = nullptr);
    ~BaseTableViewController() override;

    SectionedList *tableView() const { return m_tableView; }

    int numberOfSections() const override { return 0; }
    int numberOfRows(int /*section*/) const override { return 0; }
    // No row of its own: a place without a row stays blank.
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    SectionedList *m_tableView;
};
