#pragma once

#include "daylist/host/masternextevent.h"

#include <QDateTime>

class DayListHost;

// What acts on every day list at once: reloads and reload marks, the search
// for the next event over the tabs, skins, and the return to today's tab.
// Main thread only.
class DayListsAtOnce final : public MasterNextEvent
{
public:
    explicit DayListsAtOnce(DayListHost &host) : m_host(host) {}

    // refresh1 on every tab list at once and on the search's result list
    // (not the modal list).
    void allEventReload();
    // Marks every tab list and the modal list for reload.
    void setAllReloadFlg();
    // Marks the tab lists of the day for reload (not the modal list).
    void setReloadFlgOffset(int dayOffset);
    void allResetStyle();

    // The next event over the tab lists: each list searches its own, then
    // the first date in tab order becomes the master date, which the today
    // list shows the countdown to.
    void searchAllNextSchedule();
    void resetMaseterScDate() override;
    QDateTime masterNextScheduleDate() const { return m_masterNextScheduleDate; }

    // Selects the first tab that shows today; the first tab when none does.
    void goTodayTab();

private:
    DayListHost &m_host;
    QDateTime m_masterNextScheduleDate;
};
