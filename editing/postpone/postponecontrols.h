#pragma once

class EventMoveMenuViewController;
class PostponeMenuFrame;

// What the postpone menu's controls do: the buttons of its three pages and
// its backdrop, a tap beside the panel, the swipes, and the keys, each
// handed to the menu's action. Main thread only.
class PostponeControls
{
public:
    explicit PostponeControls(EventMoveMenuViewController &menu) : m_menu(menu) {}

    // Connects the controls of a newly built frame.
    void connectFrame(PostponeMenuFrame &frame);
    // Esc and the arrow keys do what a swipe in their direction does; true
    // when the key was taken.
    bool keyPressed(int key);

private:
    void connectButtons(PostponeMenuFrame &frame);
    void connectGestures(PostponeMenuFrame &frame);

    EventMoveMenuViewController &m_menu;
};
