#pragma once

class DayListHost;
struct LoadedDay;

// Hands a loaded day to its lists: the modal list of the day first, then
// the first tab list of the day; other lists of that day are not served.
// Tomorrow's day, unless its load was cut short, also feeds tomorrow's badge
// number and starts the reminders afresh. Main thread only.
class LoadedDayDelivery
{
public:
    explicit LoadedDayDelivery(DayListHost &host) : m_host(host) {}

    void deliver(const LoadedDay &day);

private:
    void handOverTomorrow(const LoadedDay &day);

    DayListHost &m_host;
};
