#pragma once

#include "shell/hosts/minicalendarscreen.h"

#include <QObject>

#include <memory>

class MiniCalHost;
class RefreshMachinery;
class TabBarController;

// The mini calendar laid over the tabs: made on first need, opened at the
// top or in the middle of the screen with its grid growing and its buttons
// fading in, closed with a shrink and a fade, and given its marks. Main
// thread only.
class MiniCalOverlay : public QObject
{
public:
    enum class Position { Top, Middle };

    // host: what the calendar asks of the lists around it. By default the
    // calendar is the day list's grid.
    MiniCalOverlay(TabBarController &bar, RefreshMachinery &machinery, MiniCalHost &host);
    ~MiniCalOverlay() override;

    void setMiniCalendarFactory(MiniCalendarFactory factory) { m_factory = std::move(factory); }
    MiniCalendarScreen *miniCalView() const { return m_miniCal.get(); }

    // Makes the calendar when there is none; the others do nothing without one.
    void ensureMiniCalendar();
    void setMiniCalendarNeedsReload();
    void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt);
    // Counts the marks of every day the grid shows again.
    void refreshMiniCalDot();

    void openMinicalAtPosition(Position position);
    void closeMinical();
    // Hides it at once, from any thread.
    void closeMinicalNow();
    bool isDispMinical() const;
    // Keeps it above a list laid over the tabs after it.
    void raise();

private:
    TabBarController &m_bar;
    RefreshMachinery &m_machinery;
    MiniCalendarFactory m_factory;
    std::unique_ptr<MiniCalendarScreen> m_miniCal;
};
