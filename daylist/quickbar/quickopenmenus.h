#pragma once

#include "daylist/quickbar/quickmenuwidgets.h"

#include <QPointer>

// The quick bar's menus now open: the band menu (the dimmed ground with the
// bar of start times on it) and the minute bar; and their going, faded out
// or at once. While the band menu is open it has the keys, which go back
// where they were as it goes. The menus are children of the list's view,
// which may outlive this: they go with it. Main thread only.
class QuickOpenMenus
{
public:
    QuickOpenMenus() = default;
    ~QuickOpenMenus();
    QuickOpenMenus(const QuickOpenMenus &) = delete;
    QuickOpenMenus &operator=(const QuickOpenMenus &) = delete;

    void setBandMenu(QWidget *ground, QuickMenuPanel *bar);
    void setMinuteBar(QuickMenuPanel *bar);
    // The band menu, on screen, takes the keys (Esc closes it).
    void takeKeys();
    QWidget *bandMenu() const { return m_bandMenu; }
    QuickMenuPanel *bandBar() const { return m_bandBar; }
    QuickMenuPanel *minuteBar() const { return m_minuteBar; }

    // The minute bar goes in 0.2 s; the bar of start times shrinks to its
    // edge and the band menu fades out in 0.5 s.
    void hideAll();
    // The minute bar shrinks away in the given time (0: 0.3 s).
    void hideMinuteBar(double seconds);
    void removeAllNow();
    void removeMinuteBarNow();

private:
    void giveKeysBack();

    QPointer<QWidget> m_bandMenu;
    QPointer<QuickMenuPanel> m_bandBar;
    QPointer<QuickMenuPanel> m_minuteBar;
    QPointer<QWidget> m_keysBefore;
};
