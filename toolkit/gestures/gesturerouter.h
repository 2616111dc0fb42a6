#pragma once

#include "toolkit/animation/animationclocktimer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <functional>

class QMouseEvent;
class QWidget;
class ScrollTarget;
class SwipeTarget;

// What the router decided a press has become. Once decided, the rest of the
// press belongs to that decision.
enum class GestureKind {
    None,
    Tap,
    LongPress,
    Swipe,  // a row moved sideways
    Scroll, // content moved vertically (also a pull past the top)
    Flick,  // a drag that no row or scrolling content took, to a flick handler
};

enum class GesturePhase { Began, Changed, Ended };

struct LongPressOptions
{
    int minimumPressMs = 500;
    qreal allowableMovement = 10; // pixels the finger may wander before it is no long press
    // Asked at each press when set: false, and the press is no long press
    // here (a rest before a drag then stays a drag).
    std::function<bool()> wanted = {};
};

// One event of a tap, long press or flick, in the coordinates of the widget
// whose handler receives it.
struct GestureEvent
{
    GestureKind kind = GestureKind::None;
    GesturePhase phase = GesturePhase::Ended;
    QPointF position;            // in the handler's widget
    QPointer<QWidget> pressed;   // the widget the press came down on
    int direction = 0;           // flicks: -1 to the left or up, +1 to the right or down
    Qt::Orientation orientation = Qt::Horizontal; // flicks: sideways or up and down
};

using GestureHandler = std::function<void(const GestureEvent &)>;

// The one place that tells a row swipe from a scroll or pull, a tap, a long
// press and a flick. It is an application event filter that only watches:
// widgets keep getting their mouse events, and the router drives the swipe
// and scroll targets among the ancestors of the pressed widget. When it
// claims a press for a drag or a long press, the pressed widget is told the
// press ended outside it, so a swipe across a button never clicks it.
// Velocities come from the events' timestamps, never from a wall clock, so
// the same events always give the same result. Main thread only.
class GestureRouter : public QObject
{
    Q_OBJECT
public:
    // Made and installed on the application at the first call.
    static GestureRouter &instance();

    // Movement in pixels before a press becomes a drag.
    static constexpr qreal kDragSlop = 10;
    // Velocities are measured over this much of the latest movement.
    static constexpr qint64 kVelocityWindowMs = 100;
    // A release this soon after the last move, at its place, keeps its speed.
    static constexpr qint64 kLiftOffMs = 50;
    // A drag that no row or scrolling content took is a flick past this
    // distance or speed along its main direction.
    static constexpr qreal kFlickDistance = 40;
    static constexpr qreal kFlickVelocity = 300;

    // Handlers for presses on a widget or any of its descendants; the nearest
    // widget with a handler takes a long press or a flick. Taps reach every
    // tap handler from the pressed widget up, as they do not take the touch.
    void setLongPressHandler(QWidget *widget, LongPressOptions options, GestureHandler handler);
    void setTapHandler(QWidget *widget, GestureHandler handler);
    // A flick handler takes sideways flicks, and vertical ones when asked;
    // a vertical drag goes to scrolling content nearer to the press first.
    void setFlickHandler(QWidget *widget, GestureHandler handler, Qt::Orientations orientations = Qt::Horizontal);
    void removeHandlers(QWidget *widget);

    // The kind of the press under way (or of the last one, after its release).
    GestureKind currentKind() const { return m_kind; }
    bool isPressed() const { return m_pressed; }

signals:
    void recognized(GestureKind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit GestureRouter(QObject *parent = nullptr);

    struct Sample
    {
        qint64 timestamp;
        QPointF position;
    };
    struct LongPressEntry
    {
        LongPressOptions options;
        GestureHandler handler;
    };
    struct FlickEntry
    {
        Qt::Orientations orientations;
        GestureHandler handler;
    };

    void press(QWidget *receiver, const QMouseEvent &event);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);
    void addSample(qint64 timestamp, const QPointF &global);
    QPointF velocity() const;
    void decideDrag(const QPointF &delta);
    bool longPressDue(qint64 timestamp) const;
    void beginLongPress();
    void longPressTimeout();
    void deliverLongPress(GesturePhase phase, const QPointF &global);
    void deliverTaps(const QPointF &global);
    void deliverFlick(const QPointF &global);
    // The nearest flick handler of the press that takes the orientation.
    QWidget *nearestFlickOwner(Qt::Orientation orientation) const;
    void cancelPressedWidget();
    void setKind(GestureKind kind);
    void reset();
    void forget(QObject *widget);
    QWidget *nearestLongPressOwner() const;

    QHash<QWidget *, LongPressEntry> m_longPress;
    QHash<QWidget *, GestureHandler> m_taps;
    QHash<QWidget *, FlickEntry> m_flicks;
    Qt::Orientation m_flickOrientation = Qt::Horizontal;

    bool m_pressed = false;
    bool m_cancelling = false;
    bool m_moved = false; // past the slop: no tap or long press any more
    GestureKind m_kind = GestureKind::None;
    QPointer<QWidget> m_pressedWidget;
    QPointer<QWidget> m_swipeWidget;
    QPointer<QWidget> m_scrollWidget;
    QPointer<QWidget> m_longPressWidget;
    QPointF m_pressGlobal;
    QPointF m_lastGlobal;
    qint64 m_pressTimestamp = 0;
    QVector<Sample> m_samples;
    AnimationClockTimer m_longPressTimer;

    // The filter sees one event again for every widget it propagates to.
    struct Seen
    {
        int type = 0;
        qint64 timestamp = -1;
        QPointF global;
    } m_seen;
};
