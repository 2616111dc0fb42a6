#include "toolkit/list/listpull.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"

#include <algorithm>
#include <cmath>

void ListPull::setControl(PullControl *control, QWidget *viewport)
{
    if (control == m_control)
        return;
    delete m_control;
    m_control = control;
    if (control) {
        control->setParent(viewport);
        QObject::connect(control, &PullControl::refreshingChanged, &m_list, [this](bool refreshing) {
            if (m_dragging)
                return;
            if (!refreshing)
                animatePullTo(restingPull());
            else if (m_pull < restingPull()) {
                // Started without a pull: the spinning control comes into sight at once.
                ViewAnimation::interrupt(m_animation);
                setPull(restingPull());
            }
        });
    }
    m_moved();
}

void ListPull::setBounces(bool bounces)
{
    m_bounces = bounces;
    if (!bounces)
        setPull(0);
}

void ListPull::setPull(qreal pull)
{
    m_pull = std::max<qreal>(0, pull);
    m_moved();
}

qreal ListPull::restingPull() const
{
    return m_control && m_control->isRefreshing() ? PullControl::kRefreshingHeight : 0;
}

void ListPull::animatePullTo(qreal target)
{
    ViewAnimation::interrupt(m_animation);
    if (m_pull != target)
        m_animation = ViewAnimation(&m_list)
                          .step(SectionedList::kPullReturnMs / 1000.0, QEasingCurve::OutCubic)
                          .value(m_pull, target, [this](qreal pull) { setPull(pull); })
                          .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                          .startDetached();
}

void ListPull::dragBegan()
{
    m_dragging = true;
    ViewAnimation::interrupt(m_animation);
}

std::optional<qreal> ListPull::dragMoved(qreal dy, bool contentAtTop)
{
    if (!m_bounces || !(m_pull > 0 || (contentAtTop && dy > 0)))
        return dy;
    const qreal pull = m_pull + dy * SectionedList::kPullResistance;
    if (pull >= 0) {
        setPull(pull);
        return std::nullopt;
    }
    // Pushed back past the top: what is left scrolls the content.
    setPull(0);
    return pull / SectionedList::kPullResistance;
}

bool ListPull::dragEnded()
{
    m_dragging = false;
    if (m_pull <= 0)
        return false;
    if (m_control && m_control->isEnabled() && !m_control->isRefreshing() && m_pull >= m_control->triggerDistance()) {
        m_control->beginRefreshing();
        emit m_control->triggered();
    }
    animatePullTo(restingPull());
    return true;
}

void ListPull::place(int width)
{
    if (!m_control)
        return;
    const int h = PullControl::kRefreshingHeight;
    m_control->setGeometry(0, static_cast<int>(std::lround(m_pull)) - h, width, h);
    m_control->setVisible(m_pull > 0);
    m_control->setPullDistance(m_pull);
}
