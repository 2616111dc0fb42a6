#pragma once

#include <QPoint>

#include <functional>

class QMouseEvent;
class QRect;

// A touch on the in-app banner: a tap until the finger moves beyond the
// slop, then a drag. A drag reports each move as the vertical way from where
// it last took hold; a move the banner follows takes hold there anew.
class BannerTouch
{
public:
    // How far a finger moves before a touch is a drag rather than a tap.
    static constexpr int kPanSlop = 10;

    struct Handlers
    {
        std::function<void()> tapped;
        std::function<void()> dragBegan;
        // True when the banner followed the move.
        std::function<bool(int translationY)> dragged;
        std::function<void()> dragEnded;
    };

    explicit BannerTouch(Handlers handlers) : m_handlers(std::move(handlers)) {}

    void press(const QMouseEvent &event);
    void move(const QMouseEvent &event);
    // A release within bannerRect (banner coordinates) ends a tap as a tap.
    void release(const QMouseEvent &event, const QRect &bannerRect);

private:
    Handlers m_handlers;
    bool m_pressed = false;
    bool m_panning = false;
    QPoint m_pressGlobal;
    QPoint m_panAnchor;
};
