#pragma once

#include <QString>

#include <functional>

class EventMoveMenuViewController;
class ListOverlays;
class PostponeMover;
class SkinButton;
struct PostponeSettings;

// The postpone menu's moves as the user starts them: a move button of the
// first page, a weekday, or Done on the date page with another date. A move
// starts only while the menu is open and nothing moves yet: the sound, the
// tapped button's pop, the page's other buttons fading and the wait view;
// once they are painted, the move is saved, the menu closes and the move is
// committed. The first move makes every other deaf until the menu has
// closed. Main thread only.
class PostponeMoves
{
public:
    PostponeMoves(EventMoveMenuViewController &menu, ListOverlays &overlays, PostponeMover &mover,
                  const PostponeSettings &settings)
        : m_menu(menu), m_overlays(overlays), m_mover(mover), m_settings(settings)
    {
    }

    // A move has started; nothing else moves until the menu closes.
    bool isMoving() const { return m_moving; }
    // The menu was built anew or has closed.
    void reset() { m_moving = false; }

    void moveDay(SkinButton *sender);
    void moveTime(SkinButton *sender);
    void moveBand(SkinButton *sender);
    void moveWeekday(SkinButton *sender);
    // Done on the date page: the same date goes back to the weekday page
    // (a copy made for the move is dropped unsaved); another closes the
    // menu and moves there.
    void moveToPickedDate();

private:
    bool begin(SkinButton *sender, const QString &popKey);
    // Runs the store work of a move once the fade and the wait view are painted.
    void afterPaint(std::function<void()> work);
    void scheduleClose();

    EventMoveMenuViewController &m_menu;
    ListOverlays &m_overlays;
    PostponeMover &m_mover;
    const PostponeSettings &m_settings;
    bool m_moving = false;
};
