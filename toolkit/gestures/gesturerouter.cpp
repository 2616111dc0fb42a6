#include "toolkit/gestures/gesturerouter.h"

#include "toolkit/gestures/gesturetargets.h"
#include "toolkit/gestures/inputblocker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kMaxSamples = 32;

qreal length(const QPointF &p)
{
    return std::hypot(p.x(), p.y());
}

// The nearest of the widget and its ancestors, within its window, that has an entry.
template<typename Value>
QWidget *nearestKey(QWidget *widget, const QHash<QWidget *, Value> &entries)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (entries.contains(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

GestureRouter &GestureRouter::instance()
{
    static GestureRouter *router = nullptr;
    if (!router) {
        Q_ASSERT(qApp);
        router = new GestureRouter(qApp);
        qApp->installEventFilter(router);
    }
    return *router;
}

GestureRouter::GestureRouter(QObject *parent) : QObject(parent)
{
    connect(&m_longPressTimer, &AnimationClockTimer::timeout, this, &GestureRouter::longPressTimeout);
}

void GestureRouter::setLongPressHandler(QWidget *widget, LongPressOptions options, GestureHandler handler)
{
    connect(widget, &QObject::destroyed, this, &GestureRouter::forget, Qt::UniqueConnection);
    m_longPress.insert(widget, {options, std::move(handler)});
}

void GestureRouter::setTapHandler(QWidget *widget, GestureHandler handler)
{
    connect(widget, &QObject::destroyed, this, &GestureRouter::forget, Qt::UniqueConnection);
    m_taps.insert(widget, std::move(handler));
}

void GestureRouter::setFlickHandler(QWidget *widget, GestureHandler handler, Qt::Orientations orientations)
{
    connect(widget, &QObject::destroyed, this, &GestureRouter::forget, Qt::UniqueConnection);
    m_flicks.insert(widget, {orientations, std::move(handler)});
}

void GestureRouter::removeHandlers(QWidget *widget)
{
    forget(widget);
    disconnect(widget, &QObject::destroyed, this, &GestureRouter::forget);
}

void GestureRouter::forget(QObject *widget)
{
    auto *key = static_cast<QWidget *>(widget);
    m_longPress.remove(key);
    m_taps.remove(key);
    m_flicks.remove(key);
}

bool GestureRouter::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: this filter sees every event of the application, most
    // of them for objects of other libraries (a web view's scene items).
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    if (m_cancelling || !watched->isWidgetType())
        return false;

    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Seen seen{type, static_cast<qint64>(mouse->timestamp()), mouse->globalPosition()};
    if (seen.type == m_seen.type && seen.timestamp == m_seen.timestamp && seen.global == m_seen.global)
        return false;
    m_seen = seen;

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton)
            press(static_cast<QWidget *>(watched), *mouse);
        break;
    case QEvent::MouseMove:
        if (m_pressed && (mouse->buttons() & Qt::LeftButton))
            move(*mouse);
        break;
    default:
        if (m_pressed && mouse->button() == Qt::LeftButton)
            release(*mouse);
        break;
    }
    return false;
}

void GestureRouter::reset()
{
    m_pressed = false;
    m_moved = false;
    m_kind = GestureKind::None;
    m_pressedWidget = nullptr;
    m_swipeWidget = nullptr;
    m_scrollWidget = nullptr;
    m_longPressWidget = nullptr;
    m_samples.clear();
    m_longPressTimer.stop();
}

void GestureRouter::press(QWidget *receiver, const QMouseEvent &event)
{
    reset();
    if (InputBlocker::instance().isBlocking())
        return;

    // Events sent straight to a container still belong to the child under them.
    QWidget *target = receiver;
    if (QWidget *child = receiver->childAt(event.position().toPoint()))
        target = child;

    m_pressed = true;
    m_pressedWidget = target;
    m_pressGlobal = m_lastGlobal = event.globalPosition();
    m_pressTimestamp = static_cast<qint64>(event.timestamp());
    addSample(m_pressTimestamp, m_pressGlobal);

    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (!m_swipeWidget && dynamic_cast<SwipeTarget *>(w))
            m_swipeWidget = w;
        if (!m_scrollWidget && dynamic_cast<ScrollTarget *>(w))
            m_scrollWidget = w;
        if (w->isWindow())
            break;
    }
    if (auto *scroll = dynamic_cast<ScrollTarget *>(m_scrollWidget.data()))
        scroll->touchDown();

    m_longPressWidget = nearestLongPressOwner();
    if (m_longPressWidget) {
        const LongPressOptions options = m_longPress.value(m_longPressWidget).options;
        if (options.wanted && !options.wanted())
            m_longPressWidget = nullptr;
        else
            m_longPressTimer.start(options.minimumPressMs);
    }
}

void GestureRouter::move(const QMouseEvent &event)
{
    const qint64 timestamp = static_cast<qint64>(event.timestamp());
    const QPointF global = event.globalPosition();
    addSample(timestamp, global);
    const QPointF step = global - m_lastGlobal;
    m_lastGlobal = global;

    switch (m_kind) {
    case GestureKind::None: {
        if (m_moved)
            return;
        if (m_longPressWidget) {
            if (longPressDue(timestamp)) {
                beginLongPress();
                return;
            }
            if (length(global - m_pressGlobal) > m_longPress.value(m_longPressWidget).options.allowableMovement) {
                m_longPressWidget = nullptr;
                m_longPressTimer.stop();
            }
        }
        const QPointF delta = global - m_pressGlobal;
        if (std::max(std::abs(delta.x()), std::abs(delta.y())) > kDragSlop)
            decideDrag(delta);
        return;
    }
    case GestureKind::Swipe:
        if (auto *swipe = dynamic_cast<SwipeTarget *>(m_swipeWidget.data()))
            swipe->swipeMoved(step.x(), velocity().x());
        return;
    case GestureKind::Scroll:
        if (auto *scroll = dynamic_cast<ScrollTarget *>(m_scrollWidget.data()))
            scroll->scrollMoved(step.y(), velocity().y());
        return;
    case GestureKind::LongPress:
        deliverLongPress(GesturePhase::Changed, global);
        return;
    default:
        return;
    }
}

void GestureRouter::decideDrag(const QPointF &delta)
{
    m_moved = true;
    m_longPressWidget = nullptr;
    m_longPressTimer.stop();
    const QPointF v = velocity();

    if (std::abs(delta.x()) > std::abs(delta.y())) {
        auto *swipe = dynamic_cast<SwipeTarget *>(m_swipeWidget.data());
        if (swipe && swipe->canBeginSwipe()) {
            setKind(GestureKind::Swipe);
            cancelPressedWidget();
            swipe->swipeBegan();
            swipe->swipeMoved(delta.x(), v.x());
        } else if (nearestFlickOwner(Qt::Horizontal)) {
            m_flickOrientation = Qt::Horizontal;
            setKind(GestureKind::Flick);
            cancelPressedWidget();
        }
        return;
    }
    // Up or down: to the nearer of the scrolling content and a vertical flick handler.
    if (QWidget *owner = nearestFlickOwner(Qt::Vertical)) {
        bool scrollIsNearer = false;
        for (QWidget *w = m_pressedWidget; w && w != owner; w = w->parentWidget())
            scrollIsNearer = scrollIsNearer || w == m_scrollWidget;
        if (!scrollIsNearer) {
            m_flickOrientation = Qt::Vertical;
            setKind(GestureKind::Flick);
            cancelPressedWidget();
            return;
        }
    }
    if (auto *scroll = dynamic_cast<ScrollTarget *>(m_scrollWidget.data())) {
        setKind(GestureKind::Scroll);
        cancelPressedWidget();
        scroll->scrollBegan();
        scroll->scrollMoved(delta.y(), v.y());
    }
}

void GestureRouter::release(const QMouseEvent &event)
{
    const qint64 timestamp = static_cast<qint64>(event.timestamp());
    const QPointF global = event.globalPosition();
    // A finger lifted right where it last moved keeps the speed it had; one
    // that rested there first has none.
    const bool liftedMoving = !m_samples.isEmpty() && m_samples.back().position == global &&
                              timestamp - m_samples.back().timestamp <= kLiftOffMs;
    const QPointF lastVelocity = velocity();
    addSample(timestamp, global);
    m_longPressTimer.stop();
    const QPointF v = liftedMoving ? lastVelocity : velocity();

    switch (m_kind) {
    case GestureKind::None:
        if (m_moved)
            break;
        if (m_longPressWidget && longPressDue(timestamp)) {
            beginLongPress();
            deliverLongPress(GesturePhase::Ended, global);
        } else {
            setKind(GestureKind::Tap);
            deliverTaps(global);
        }
        break;
    case GestureKind::Swipe:
        if (auto *swipe = dynamic_cast<SwipeTarget *>(m_swipeWidget.data()))
            swipe->swipeEnded(v.x());
        break;
    case GestureKind::Scroll:
        if (auto *scroll = dynamic_cast<ScrollTarget *>(m_scrollWidget.data()))
            scroll->scrollEnded(v.y());
        break;
    case GestureKind::LongPress:
        deliverLongPress(GesturePhase::Ended, global);
        break;
    case GestureKind::Flick:
        deliverFlick(global);
        break;
    default:
        break;
    }
    m_pressed = false;
}

void GestureRouter::addSample(qint64 timestamp, const QPointF &global)
{
    m_samples.append({timestamp, global});
    if (m_samples.size() > kMaxSamples)
        m_samples.removeFirst();
}

// From the oldest sample within the window to the latest; when the latest is
// alone in the window, from the one before it (a finger resting before its
// release has no speed).
QPointF GestureRouter::velocity() const
{
    if (m_samples.size() < 2)
        return {};
    const Sample &last = m_samples.back();
    qsizetype ref = m_samples.size() - 2;
    while (ref > 0 && last.timestamp - m_samples[ref - 1].timestamp <= kVelocityWindowMs)
        --ref;
    const qint64 dt = last.timestamp - m_samples[ref].timestamp;
    if (dt <= 0)
        return {};
    return (last.position - m_samples[ref].position) * (1000.0 / static_cast<qreal>(dt));
}

bool GestureRouter::longPressDue(qint64 timestamp) const
{
    if (!m_longPressWidget)
        return false;
    const LongPressOptions options = m_longPress.value(m_longPressWidget).options;
    return timestamp - m_pressTimestamp >= options.minimumPressMs &&
           length(m_lastGlobal - m_pressGlobal) <= options.allowableMovement;
}

void GestureRouter::longPressTimeout()
{
    if (m_pressed && m_kind == GestureKind::None && !m_moved && m_longPressWidget)
        beginLongPress();
}

void GestureRouter::beginLongPress()
{
    m_longPressTimer.stop();
    setKind(GestureKind::LongPress);
    cancelPressedWidget();
    deliverLongPress(GesturePhase::Began, m_lastGlobal);
}

void GestureRouter::deliverLongPress(GesturePhase phase, const QPointF &global)
{
    QWidget *owner = m_longPressWidget;
    if (!owner)
        return;
    const GestureHandler handler = m_longPress.value(owner).handler;
    if (handler)
        handler({GestureKind::LongPress, phase, owner->mapFromGlobal(global), m_pressedWidget, 0});
}

void GestureRouter::deliverTaps(const QPointF &global)
{
    QList<QPair<QPointer<QWidget>, GestureHandler>> chain;
    for (QWidget *w = m_pressedWidget; w; w = w->parentWidget()) {
        if (m_taps.contains(w))
            chain.append({w, m_taps.value(w)});
        if (w->isWindow())
            break;
    }
    const QPointer<QWidget> pressed = m_pressedWidget;
    for (const auto &[widget, handler] : chain) {
        if (widget)
            handler({GestureKind::Tap, GesturePhase::Ended, widget->mapFromGlobal(global), pressed, 0});
    }
}

void GestureRouter::deliverFlick(const QPointF &global)
{
    const Qt::Orientation orientation = m_flickOrientation;
    QWidget *owner = nearestFlickOwner(orientation);
    if (!owner)
        return;
    const QPointF delta = global - m_pressGlobal;
    const bool vertical = orientation == Qt::Vertical;
    const qreal along = vertical ? delta.y() : delta.x();
    const qreal across = vertical ? delta.x() : delta.y();
    const qreal speed = vertical ? velocity().y() : velocity().x();
    if (std::abs(along) <= std::abs(across))
        return;
    if (std::abs(along) < kFlickDistance && std::abs(speed) < kFlickVelocity)
        return;
    const int direction = along < 0 ? -1 : 1;
    const GestureHandler handler = m_flicks.value(owner).handler;
    // The press position: a flick is judged where it started.
    handler({GestureKind::Flick, GesturePhase::Ended, owner->mapFromGlobal(m_pressGlobal), m_pressedWidget, direction,
             orientation});
}

QWidget *GestureRouter::nearestFlickOwner(Qt::Orientation orientation) const
{
    for (QWidget *w = m_pressedWidget; w; w = w->parentWidget()) {
        const auto it = m_flicks.constFind(w);
        if (it != m_flicks.constEnd() && it->orientations.testFlag(orientation))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The pressed widget hears of a release far outside it, so that a button
// stops being down and the real release no longer clicks it.
void GestureRouter::cancelPressedWidget()
{
    QWidget *widget = m_pressedWidget;
    if (!widget)
        return;
    const QPointF far(-1.0e6, -1.0e6);
    QMouseEvent release(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_cancelling = true;
    QCoreApplication::sendEvent(widget, &release);
    m_cancelling = false;
}

void GestureRouter::setKind(GestureKind kind)
{
    m_kind = kind;
    emit recognized(kind);
}

QWidget *GestureRouter::nearestLongPressOwner() const
{
    return nearestKey(m_pressedWidget, m_longPress);
}
