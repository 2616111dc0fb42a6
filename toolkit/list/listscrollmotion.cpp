#include "toolkit/list/listscrollmotion.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/list/sectionedlist.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int roundToInt(qreal value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

void ListScrollMotion::animateTo(int target, int durationMs, QEasingCurve::Type curve)
{
    stop();
    m_animation = ViewAnimation(&m_list)
                      .step(durationMs / 1000.0, curve)
                      .value(m_list.contentOffset(), target,
                             [this](qreal offset) { m_list.verticalScrollBar()->setValue(roundToInt(offset)); })
                      .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                      .startDetached([this] { m_finished(); });
}

void ListScrollMotion::stop()
{
    ViewAnimation::interrupt(m_animation);
}

bool ListScrollMotion::isAnimating() const
{
    return ViewAnimation::isRunning(m_animation);
}

void ListScrollMotion::fling(qreal velocityY)
{
    if (std::abs(velocityY) < SectionedList::kFlingMinVelocity)
        return;
    const int offset = m_list.contentOffset();
    const int target =
        std::clamp(offset - roundToInt(velocityY * SectionedList::kFlingSeconds), 0, m_list.maximumContentOffset());
    if (target != offset)
        animateTo(target, SectionedList::kFlingMs, QEasingCurve::OutCubic);
}

void ListScrollMotion::touchDown()
{
    m_touchStoppedMotion = isAnimating();
    stop();
}

bool ListScrollMotion::takeTouchStoppedMotion()
{
    return std::exchange(m_touchStoppedMotion, false);
}
