#pragma once

class AppBadge;
class DayListContent;
class DayListScreens;
class PlovikViewController;
class ReadOut;

// What a day list tells outside itself from its counts: its tab's badge, the
// application's badge (today's list only) and the spoken summary of the day.
class DayListAnnouncer
{
public:
    // tab names the list whose tab takes the badge; it is only passed on.
    DayListAnnouncer(const DayListContent &content, PlovikViewController *tab, DayListScreens &screens,
                     AppBadge &appBadge, ReadOut &readOut)
        : m_content(content), m_tab(tab), m_screens(screens), m_appBadge(appBadge), m_readOut(readOut)
    {
    }

    void refreshBadge(bool isToday);
    void speak();

private:
    const DayListContent &m_content;
    PlovikViewController *m_tab;
    DayListScreens &m_screens;
    AppBadge &m_appBadge;
    ReadOut &m_readOut;
};
