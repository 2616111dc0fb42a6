#pragma once

#include <functional>

class DayListHost;
class DayListSubscribers;
class ReminderRebuilds;
struct LoadedDay;

// Hands a loaded day to its lists: the modal list of the day first, then
// the first tab list of the day; other lists of that day are not served.
// Tomorrow's day, unless its load was cut short, also feeds tomorrow's badge
// number and makes the reminders anew, behind the call (in front, delivered
// notifications stay). Main thread only.
class LoadedDayDelivery
{
public:
    // host: whether the application is active.
    LoadedDayDelivery(const DayListSubscribers &lists, DayListHost &host, ReminderRebuilds &reminders)
        : m_lists(lists), m_host(host), m_reminders(reminders)
    {
    }

    void deliver(const LoadedDay &day);
    // How the reminders are made anew while the window is in front, merged
    // with the other asks for it; without one, at once.
    void setRemindersStale(std::function<void()> remindersStale) { m_remindersStale = std::move(remindersStale); }

private:
    void handOverTomorrow(const LoadedDay &day);

    const DayListSubscribers &m_lists;
    DayListHost &m_host;
    ReminderRebuilds &m_reminders;
    std::function<void()> m_remindersStale;
};
