#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

class SectionedList;

// A list's content moving by itself: an animated scroll to an offset, the
// fling after a quick release, and a finger that stops either (the tap of
// that finger only stops it). Main thread only.
class ListScrollMotion
{
public:
    // finished runs when an animated scroll or a fling arrives.
    ListScrollMotion(SectionedList &list, std::function<void()> finished)
        : m_list(list), m_finished(std::move(finished))
    {
    }

    void animateTo(int target, int durationMs, QEasingCurve::Type curve);
    // The content stays where it is.
    void stop();
    bool isAnimating() const;
    // After a release at velocityY: the content flings on when it was fast enough.
    void fling(qreal velocityY);

    // A finger came down: the motion stops, and its tap is to do nothing else.
    void touchDown();
    // Whether the tap that follows the finger only stopped the motion (answered once).
    bool takeTouchStoppedMotion();

private:
    SectionedList &m_list;
    std::function<void()> m_finished;
    QPointer<QVariantAnimation> m_animation;
    bool m_touchStoppedMotion = false;
};
