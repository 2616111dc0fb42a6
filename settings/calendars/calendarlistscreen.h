#pragma once

#include "toolkit/controls/viewcontroller.h"
#include "toolkit/list/listdatasource.h"

#include <functional>

class SectionedList;
class SubScreenToolbar;
class ToolbarItem;

// The screen the three calendar screens share: a list of calendars and the
// sub-screen toolbar, whose trailing Done is the done control. The toolbar
// is built and the list first asks for rows when the screen loads.
// Main thread only.
class CalendarListScreen : public ViewController, public ListDataSource
{
    Q_OBJECT
public:
    ~CalendarListScreen() override;

    SectionedList *myTableView() const { return m_tableView; }
    // The toolbar and its done control; nullptr until the screen has loaded.
    SubScreenToolbar *topbar() const { return m_topbar; }
    ToolbarItem *doneButton() const { return m_done; }

    // The done control's action.
    virtual void doCompleteBtn() = 0;

    // Header and footer bands: their text wrapped within the list's width.
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;
    int footerHeight(int section) const override;
    QWidget *footerAt(SectionedList &list, int section) override;

protected:
    explicit CalendarListScreen(QWidget *parent = nullptr);

    // Texts of the bands; empty: none.
    virtual QString headerText(int /*section*/) const { return {}; }
    virtual QString footerText(int /*section*/) const { return {}; }
    // Items that stand before Done, at the toolbar's leading end.
    virtual void addLeadingItems(SubScreenToolbar & /*toolbar*/) {}

    // Builds the toolbar and lets the list load; a screen that overrides it
    // calls it first.
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

    // Runs block whenever the application returns to the foreground, while
    // the screen lives.
    void observeForeground(std::function<void()> block);

private:
    SectionedList *m_tableView;
    SubScreenToolbar *m_topbar = nullptr;
    ToolbarItem *m_done = nullptr;
    int m_laidOutWidth = -1;
};
