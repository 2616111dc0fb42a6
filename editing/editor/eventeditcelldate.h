#pragma once

#include "toolkit/list/listrow.h"

class QLabel;

// The dates row of the event editor: "Starts" and the start on the first
// line, "Ends" and the end on the second. Main thread only.
class EventEditCellDate : public ListRow
{
    Q_OBJECT
public:
    explicit EventEditCellDate(QWidget *parent = nullptr);

    QLabel *lblStartTitle() const { return m_startTitle; }
    QLabel *lblStartDate() const { return m_startDate; }
    QLabel *lblEndTitle() const { return m_endTitle; }
    QLabel *lblEndDate() const { return m_endDate; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_startTitle;
    QLabel *m_startDate;
    QLabel *m_endTitle;
    QLabel *m_endDate;
    QWidget *m_separator;
};
