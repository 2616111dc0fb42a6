#pragma once

#include "core/store/calendarevent.h"

class DayListScreens;
class EditingScreens;
class QWidget;
class SectionedList;
class SkinButton;

// Brings the application's one postpone menu up over a day list for an
// occurrence: the menu rises from below the screen, grows past its size and
// settles while its backdrop darkens. The menu closes itself. One opening at
// a time in the whole application; touches pause while it starts.
class PostponeOpener
{
public:
    static constexpr int kRiseMs = 250;
    static constexpr int kSettleMs = 150;
    static constexpr int kTouchesBackMs = 500;
    // The input block ends by this deadline at the latest.
    static constexpr int kInputDeadlineMs = 1000;
    static constexpr qreal kStartScale = 0.1;
    static constexpr qreal kOvershootScale = 1.02;
    static constexpr int kFlatSkinLift = 15;

    // screen: the list's view, which the menu rises over; table: its rows.
    PostponeOpener(QWidget &screen, SectionedList &table, EditingScreens &editing, DayListScreens &screens)
        : m_screen(screen), m_table(table), m_editing(editing), m_screens(screens)
    {
    }
    // A menu still open over the list is taken off it, not lost with it.
    ~PostponeOpener();
    PostponeOpener(const PostponeOpener &) = delete;
    PostponeOpener &operator=(const PostponeOpener &) = delete;

    // tapAction: opens the menu on the event, the list's own copy of the
    // occurrence; a null event (gone from the list) reloads the table instead.
    void tapAction(const CalendarEvent &event, SkinButton *sender);

    // True from the start of an opening until its animation has ended.
    static bool isOpening();

private:
    QWidget &m_screen;
    SectionedList &m_table;
    EditingScreens &m_editing;
    DayListScreens &m_screens;
};
