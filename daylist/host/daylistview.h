#pragma once

#include "core/dayquery/loadedday.h"

#include <QDateTime>
#include <QString>

// A day list as the application drives it: loads of its day, the mark that
// it needs a reload, and the next-event countdown. The application keeps the
// load locks and the refresh orders; every call here is on the main thread.
//
// A refresh order reaches the list as a call of refresh1() from the
// application; the list does not listen for orders itself.
class DayListView
{
public:
    virtual ~DayListView() = default;

    // Days from today of the day the list shows.
    virtual int flgDayOffset() const = 0;

    virtual bool flgNeedReload() const = 0;
    virtual void setFlgNeedReload(bool needReload) = 0;

    // Starts a load of the list's day: takes the day's first load lock and
    // asks for the load, or marks itself for reload while one is under way.
    virtual void refresh1() = 0;
    // Keeps the lists of a finished load; refresh2() applies them.
    virtual void setLoadedDay(const LoadedDay &day) = 0;
    // Applies the kept lists, frees the day's load locks and completes the
    // refresh order of its day.
    virtual void refresh2() = 0;

    // The day text ("yyyyMMdd") of the day shown, renewed by refresh1().
    virtual QString strToday() const = 0;

    // Start of the next unticked timed event of the list; null when none.
    virtual QDateTime nextScheduleDate() const = 0;
    virtual void setNextScheduleDate(const QDateTime &date) = 0;
    // Looks for that event again among the loaded lists.
    virtual void searchNextSchedule() = 0;

    // The whole hours and minutes of the countdown as the header last drew them.
    virtual int preMatiHour() const = 0;
    virtual int preMatiMinut() const = 0;
    virtual void setPreMatiHour(int hour) = 0;
    virtual void setPreMatiMinut(int minute) = 0;
    // Redraws the header countdown (a list of today; others ignore it).
    virtual void reloadHeader1() = 0;

    // Applies the current skin again.
    virtual void resetStyle() = 0;
};
