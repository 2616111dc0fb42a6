#pragma once

class PlovikViewController;

// What a day list tells outside itself from its counts: its tab's badge, the
// application's badge (today's list only) and the spoken summary of the day.
class DayListAnnouncer
{
public:
    explicit DayListAnnouncer(PlovikViewController &list);

    void refreshBadge(bool isToday);
    void speak();

private:
    PlovikViewController &m_list;
};
