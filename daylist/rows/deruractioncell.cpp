/*
 * A row that turns a sideways drag into one of four slot states: the fraction of the width the
 * content has moved picks an icon, a band colour and a state, and on release the row either slides
 * out of the cell or bounces past the origin and back before reporting that state to its delegate.
 * Control runs swipeBegan, then swipeOffsetDidChange for each offset, then swipeEnded, which
 * starts moveWithDuration or bounceToOrigin, whose end calls notifyDelegate. Each swipe gets a new
 * generation and binds the occurrence shown at its start; deferred steps compare generations so a
 * newer swipe or a reuse silences older ones.
 */
#include "daylist/rows/deruractioncell.h"

#include "daylist/list/daylistcontent.h"
#include "toolkit/images/imagestore.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

DerurActionCell::DerurActionCell(QWidget *parent) : RootViewCell(parent) {}

void DerurActionCell::setFirstStateIconName(const QString &firstIcon, const std::optional<QColor> &firstColor,
                                            const QString &secondIcon, const std::optional<QColor> &secondColor,
                                            const QString &thirdIcon, const std::optional<QColor> &thirdColor,
                                            const QString &fourthIcon, const std::optional<QColor> &fourthColor)
{
    // Slot order is fixed: index 0 short right, 1 long right, 2 short left, 3 long left; all four
    // are replaced at once.
    m_slots = {DerurSlot{firstIcon, firstColor}, DerurSlot{secondIcon, secondColor}, DerurSlot{thirdIcon, thirdColor},
               DerurSlot{fourthIcon, fourthColor}};
}

int DerurActionCell::imageIconCount() const
{
    // A slot with only a colour does not count, so the result runs from 0 to 4.
    return int(std::count_if(m_slots.cbegin(), m_slots.cend(), [](const DerurSlot &s) { return !s.iconName.isEmpty(); }));
}

// --- Rules --------------------------------------------------------------------------------

QString DerurActionCell::imageNameWithPercentage(qreal p) const
{
    // p=0.5 gives slot 0 and p=0.69 gives slot 1; p=0 already names slot 0, and
    // imageAlphaWithPercentage keeps that icon invisible there.
    if (p >= 0)
        return m_slots[p < kStop2 ? 0 : 1].iconName;
    // p=-0.5 gives slot 2; p=-0.69 fails the strict test and gives slot 3.
    return m_slots[p > -kStop2 ? 2 : 3].iconName;
}

std::optional<QColor> DerurActionCell::colorWithPercentage(qreal p) const
{
    // p=0.3 gives slot 0's colour, which may be nullopt, and then the caller keeps the colour
    // shown before.
    if (p >= kStop1 && p < kStop2)
        return m_slots[0].color;
    if (p >= kStop2)
        return m_slots[1].color;
    if (p > -kStop2 && p < -kStop1)
        return m_slots[2].color;
    if (p <= -kStop2)
        return m_slots[3].color;
    // Below 0.2 on the right and down to -0.2 on the left, the band is cleared.
    return QColor(Qt::transparent);
}

qreal DerurActionCell::imageAlphaWithPercentage(qreal p)
{
    // The icon fades in over the first stop: p=0.1 gives 0.5, and from 0.2 on it is fully opaque.
    if (p >= 0 && p < kStop1)
        return p / kStop1;
    if (p < 0 && p > -kStop1)
        return -p / kStop1;
    return 1.0;
}

DerurActionCellDirection DerurActionCell::directionWithPercentage(qreal p)
{
    // Both tests are strict, so exactly ±0.2 still counts as centre.
    if (p < -kStop1)
        return DerurActionCellDirectionLeft;
    if (p > kStop1)
        return DerurActionCellDirectionRight;
    return DerurActionCellDirectionCenter;
}

double DerurActionCell::animationDurationWithVelocity(qreal velocityX) const
{
    const qreal w = width();
    // A zero width would divide by zero below, so the resting duration is used.
    if (w <= 0)
        return kDurationAtRest;
    // Width 400 at 200 per second gives 0.35 - 0.15 * 0.5 = 0.275 s; speeds of 400 or more give
    // 0.20 s.
    return kDurationAtRest - kDurationRange * std::min<qreal>(std::abs(velocityX), w) / w;
}

qreal DerurActionCell::offsetWithPercentage(qreal p, qreal width)
{
    // Only the left side is limited: p=-1.5 with width 100 gives -100.
    return std::max(p * width, -width);
}

qreal DerurActionCell::percentageWithOffset(qreal offset, qreal width)
{
    // Offset 150 of width 100 gives 1; a zero width gives the centre rather than dividing.
    if (width <= 0)
        return 0;
    return std::clamp(offset / width, -1.0, 1.0);
}

bool DerurActionCell::validateState(int state) const
{
    if (state == DerurActionCellStateNone)
        return false;
    // States outside 1..4 are accepted without looking at a slot, which also keeps the index below
    // inside the array.
    if (state > DerurActionCellState4 || state < 0)
        return true;
    // State n checks slot n-1, so state 1 is slot 0.
    return !m_slots[size_t(state - 1)].isEmpty();
}

DerurActionCellState DerurActionCell::stateWithPercentage(qreal p) const
{
    // Each later test overrides the earlier: a long swipe whose long slot is
    // empty falls back to the short one.
    DerurActionCellState state = DerurActionCellStateNone;
    // p=0.8 with slot 1 empty but slot 0 filled ends in state 1; with slot 0 empty and slot 1
    // filled it ends in state 2.
    if (p >= kStop1)
        state = validateState(DerurActionCellState1) ? DerurActionCellState1 : DerurActionCellStateNone;
    if (p >= kStop2 && validateState(DerurActionCellState2))
        state = DerurActionCellState2;
    if (p <= -kStop1 && validateState(DerurActionCellState3))
        state = DerurActionCellState3;
    if (p <= -kStop2 && validateState(DerurActionCellState4))
        state = DerurActionCellState4;
    return state;
}

// --- Dragging ---------------------------------------------------------------------------------

void DerurActionCell::swipeBegan()
{
    // Bumping first makes every pending nextTurn step and animation end of the previous swipe see
    // a mismatch and return.
    ++m_generation;
    RootViewCell::swipeBegan();
    m_phase = Phase::Dragging;
    // Compared with the shown occurrence again in swipeEnded.
    m_boundEvent = shownEvent();
    m_direction = directionWithPercentage(swipePercentage());
}

void DerurActionCell::swipeOffsetDidChange(qreal offset)
{
    switch (m_phase) {
    case Phase::Dragging:
        animateWithOffset(offset);
        return;
    case Phase::Exiting:
    // The release animation drives the offset; the icon moves and fades in proportion to how far
    // the slide has gone.
    case Phase::Bouncing: {
        const qreal span = m_slideToOffset - m_slideFromOffset;
        // Sliding from 80 to 400 with offset 240 gives t=0.5: the icon is halfway and at half its
        // starting alpha; a zero span ends at once.
        const qreal t = span == 0 ? 1.0 : std::clamp((offset - m_slideFromOffset) / span, 0.0, 1.0);
        m_iconX = m_iconFromX + (m_iconToX - m_iconFromX) * t;
        m_iconAlpha = m_alphaFrom * (1.0 - t);
        setSwipeIcon(m_icon, QPointF(m_iconX, height() / 2.0), m_iconAlpha);
        return;
    }
    // After the bounce the icon stays where the bounce left it.
    case Phase::BouncingBack:
    case Phase::Rest:
        return;
    }
}

void DerurActionCell::animateWithOffset(qreal x)
{
    // Width 400 and x=100 give p=0.25: right direction, slot 0's icon centred at (0.25 - 0.1) *
    // 400 = 60, alpha 1.
    const qreal p = percentageWithOffset(x, width());
    m_direction = directionWithPercentage(p);
    const QString name = imageNameWithPercentage(p);
    showIcon(name, iconCentreX(p, true), name.isEmpty() ? m_iconAlpha : imageAlphaWithPercentage(p));
    // An empty slot leaves the colour before it standing.
    if (const auto color = colorWithPercentage(p))
        setSwipeBandColor(*color);
}

std::optional<qreal> DerurActionCell::iconCentreX(qreal p, bool dragging) const
{
    const qreal w = width();
    if (dragging) {
        // From 0 to 0.2 the icon is pinned 10% in from the left edge; past that it trails the
        // uncovered edge by 10% of the width.
        if (p >= kStop1)
            return (p - 0.1) * w;
        if (p >= 0)
            return 0.1 * w;
        if (p >= -kStop1)
            return w - 0.1 * w;
        // p=-0.5 at width 400 gives 400 - 0.4 * 400 = 240, the mirror of the right side.
        return w + (p + 0.1) * w;
    }
    // After a release the place follows the stored direction; centre yields nullopt so callers
    // keep the current x.
    switch (m_direction) {
    case DerurActionCellDirectionRight:
        return (p - 0.1) * w;
    case DerurActionCellDirectionLeft:
        return w + (p + 0.1) * w;
    case DerurActionCellDirectionCenter:
        break;
    }
    return std::nullopt;
}

void DerurActionCell::showIcon(const QString &name, std::optional<qreal> centreX, qreal alpha)
{
    // Without a name the icon shown before stays, only its place follows.
    if (!name.isEmpty()) {
        m_icon = ImageStore::sharedInstance().imageNamed(name);
        m_iconAlpha = alpha;
    }
    if (centreX)
        m_iconX = *centreX;
    setSwipeIcon(m_icon, QPointF(m_iconX, height() / 2.0), m_iconAlpha);
}

// --- Release ------------------------------------------------------------------------------------

void DerurActionCell::swipeEnded(qreal velocityX)
{
    // The base clears the drag; its spring back gives way to ours below.
    RootViewCell::swipeEnded(velocityX);
    // Any running swipe animation is stopped before the release values are taken; percentage and
    // icon name are kept for the slide and the later report.
    stopSwipeAnimation();
    const qreal p = swipePercentage();
    m_direction = directionWithPercentage(p);
    m_currentImageName = imageNameWithPercentage(p);
    m_currentPercentage = p;
    // Filled with another occurrence, or taken back by the list, during the
    // drag: the swipe no longer belongs to what the row shows.
    if (!indexPath().isValid() || !DayListContent::isSameOccurrence(m_boundEvent, shownEvent()))
        m_boundEvent = CalendarEvent();
    const DerurActionCellState state = stateWithPercentage(p);
    // Sliding out needs exit mode, a side past 20%, a slot with content and an occurrence still
    // bound; missing any of them bounces, and the report at its end then finds nothing to send.
    if (m_mode == DerurActionCellModeExit && m_direction != DerurActionCellDirectionCenter && validateState(state)
        && !m_boundEvent.isNull())
        moveWithDuration(animationDurationWithVelocity(velocityX), m_direction);
    else
        bounceToOrigin();
}

void DerurActionCell::nextTurn(std::function<void()> fn)
{
    const quint64 generation = m_generation;
    // The generation is captured now; a swipeBegan or reuse before the next turn drops fn.
    QTimer::singleShot(0, this, [this, generation, fn = std::move(fn)] {
        if (generation == m_generation)
            fn();
    });
}

void DerurActionCell::moveWithDuration(double seconds, DerurActionCellDirection direction)
{
    const qreal w = width();
    // The target is a full width to the release side, so pt becomes -1 or 1.
    const qreal target = direction == DerurActionCellDirectionLeft ? -w : w;
    const qreal pt = percentageWithOffset(target, w);
    // The released slot's colour and icon are set again; a nullopt colour leaves the band as it
    // is.
    if (const auto color = colorWithPercentage(m_currentPercentage))
        setSwipeBandColor(*color);
    if (!m_currentImageName.isEmpty())
        m_icon = ImageStore::sharedInstance().imageNamed(m_currentImageName);
    // Set before the deferred start so offset changes stop being treated as a drag and isReleasing
    // turns true at once.
    m_phase = Phase::Exiting;
    nextTurn([this, seconds, target, pt] {
        m_slideFromOffset = swipeOffset();
        m_slideToOffset = target;
        m_iconFromX = m_iconX;
        // Sliding right at width 400 gives pt=1, so the icon travels to (1 - 0.1) * 400 = 360.
        m_iconToX = iconCentreX(pt, false).value_or(m_iconX);
        m_alphaFrom = m_iconAlpha;
        const quint64 generation = m_generation;
        // 0.275 s becomes 275 ms; the end checks the generation again before reporting.
        animateSwipeOffset(target, int(std::lround(seconds * 1000)), QEasingCurve::OutCubic, [this, generation] {
            if (generation != m_generation)
                return;
            m_phase = Phase::Rest;
            notifyDelegate();
        });
    });
}

void DerurActionCell::bounceToOrigin()
{
    // The bounce overshoots against the release: p=0.5 gives 10, so the content goes to -10 in 200
    // ms, then back to 0 in 100 ms.
    const qreal bounce = m_currentPercentage * kBouncePoints;
    m_phase = Phase::Bouncing;
    nextTurn([this, bounce] {
        m_slideFromOffset = swipeOffset();
        m_slideToOffset = -bounce;
        m_iconFromX = m_iconX;
        // At p=0 the icon heads off its side: at width 400, -40 after a right swipe, 440 after a
        // left one.
        m_iconToX = iconCentreX(0, false).value_or(m_iconX);
        m_alphaFrom = m_iconAlpha;
        const quint64 generation = m_generation;
        animateSwipeOffset(-bounce, kBounceMs, QEasingCurve::OutCubic, [this, generation] {
            if (generation != m_generation)
                return;
            m_phase = Phase::BouncingBack;
            animateSwipeOffset(0, kBounceBackMs, QEasingCurve::InCubic, [this, generation] {
                if (generation != m_generation)
                    return;
                // The report comes before the band colour is cleared.
                m_phase = Phase::Rest;
                notifyDelegate();
                setSwipeBandColor(Qt::transparent);
            });
        });
    });
}

void DerurActionCell::notifyDelegate()
{
    const DerurActionCellState state = stateWithPercentage(m_currentPercentage);
    // std::exchange unbinds the occurrence, so one binding is reported at most once.
    const CalendarEvent event = std::exchange(m_boundEvent, CalendarEvent());
    if (state == DerurActionCellStateNone || event.isNull() || !m_delegate)
        return;
    m_delegate->derurActionCellDidTriggerState(*this, state, m_mode, event);
}

void DerurActionCell::prepareForReuse()
{
    // A release already made stays made: the row reports it for the
    // occurrence it had, after the list is done handing the row out again.
    if (isReleasing() && !m_boundEvent.isNull()) {
        const CalendarEvent event = m_boundEvent;
        const DerurActionCellState state = stateWithPercentage(m_currentPercentage);
        QTimer::singleShot(0, this, [this, state, event] {
            if (state != DerurActionCellStateNone && m_delegate)
                m_delegate->derurActionCellDidTriggerState(*this, state, m_mode, event);
        });
    }
    const bool dragging = m_phase == Phase::Dragging;
    // During a drag the swipe keeps its generation and binding; swipeEnded then sees the new
    // occurrence and unbinds it.
    if (!dragging) {
        ++m_generation;
        m_phase = Phase::Rest;
        m_boundEvent = CalendarEvent();
    }
    RootViewCell::prepareForReuse();
    m_icon = QImage();
    m_iconAlpha = 0;
    m_iconX = 0;
}
