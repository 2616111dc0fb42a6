#pragma once

#include "toolkit/controls/viewcontroller.h"
#include "toolkit/list/listdatasource.h"

#include <QDateTime>

#include <functional>

class DatePicker;
class SectionedList;
class SubScreenToolbar;
class ToolbarItem;

// The editor's sub-screen for an event's start, end and all-day flag: three
// rows (start, end, all-day with a switch) over a date picker, under (or
// over) a toolbar with cancel and Done. The picker turns the date of the
// chosen row; turning the start keeps the event's length, and the end cannot
// be turned below the start (as it was when the end row was chosen). An
// event that was all-day when the screen opened gets the default time and
// length at its first switch to timed. It never writes the event: Done hands
// start, end and the flag to the completion, cancel hands invalid dates; the
// opener dismisses it. Without a completion it shows the restart notice and
// closes itself. Its buttons answer once. Main thread only.
class DateEditViewController final : public ViewController, private ListDataSource
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const QDateTime &start, const QDateTime &end, bool allDay)>;

    static constexpr int kRowHeight = 44;
    enum Row { StartRow = 0, EndRow = 1, AllDayRow = 2 };

    explicit DateEditViewController(QWidget *parent = nullptr);
    ~DateEditViewController() override;

    // Set by the opener before it presents the screen.
    void setStartDate(const QDateTime &date) { m_startDate = date; }
    void setEndDate(const QDateTime &date) { m_endDate = date; }
    void setAllDay(bool allDay) { m_allDay = allDay; }
    void setCompletionBlock(CompletionBlock completion) { m_completionBlock = std::move(completion); }

    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    bool allDay() const { return m_allDay; }
    bool isAllOnFirst() const { return m_isAllOnFirst; }
    // The row the picker turns; -1 before the screen has loaded.
    int selectedRow() const { return m_selectedRow; }

    void tapOk();
    void tapCancel();
    void pickerChanged(const QDateTime &date);
    void didSelectRow(int row);
    void refleshCellValueALL();

    SectionedList *myTableview() const { return m_list; }
    DatePicker *picker() const { return m_picker; }
    ToolbarItem *cancelItem() const { return m_cancelItem; }
    ToolbarItem *doneItem() const { return m_doneItem; }

protected:
    void viewDidLoad() override;

private:
    // ListDataSource
    int numberOfSections() const override { return 1; }
    int numberOfRows(int) const override { return 3; }
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &) const override { return kRowHeight; }

    void changeAllDay(bool allDay);
    void refleshCellValue(int row);
    void setPickerMode();
    void finish(const QDateTime &start, const QDateTime &end, bool allDay);

    bool m_isAllOnFirst = false;
    bool m_allDay = false;
    QDateTime m_startDate;
    QDateTime m_endDate;
    CompletionBlock m_completionBlock;
    int m_selectedRow = -1;
    bool m_finished = false;

    SubScreenToolbar *m_toolbar;
    SectionedList *m_list;
    DatePicker *m_picker;
    ToolbarItem *m_cancelItem = nullptr;
    ToolbarItem *m_doneItem = nullptr;
};
