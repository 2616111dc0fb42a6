#pragma once

#include "settings/calendars/singlecalendarlist.h"

// The single-calendar picker that stores the choice itself: every calendar
// of the store in the store's order, the one stored under its settings key
// checked. A tap on a calendar that takes events stores its identifier
// under the key and closes the picker; a dimmed one does nothing. The list
// is read again at each showing and on each return to the foreground.
// Main thread only.
class choicecalendarView2 : public SingleCalendarList
{
    Q_OBJECT
public:
    explicit choicecalendarView2(QWidget *parent = nullptr);

    // The settings key that receives the chosen calendar identifier.
    void setUserdefKey(const QString &key) { m_userdefKey = key; }
    QString userdefKey() const { return m_userdefKey; }

    // Reads the calendars and the stored choice again.
    void _init_();
    void doCompleteBtn() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void rowChosen(const EventCalendar &calendar) override;

private:
    QString m_userdefKey;
};
