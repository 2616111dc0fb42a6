#pragma once

// Drives widgets with real mouse events through their window, as a user's
// mouse would: the event reaches the child under the point, and each event
// carries a timestamp that grows by the given step, so speeds measured from
// the events are the same on every run.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>

class MouseDriver
{
public:
    static constexpr int kStepMs = 16;

    void press(QWidget *widget, QPoint pos, int afterMs = kStepMs)
    {
        QTest::mousePress(window(widget), Qt::LeftButton, {}, inWindow(widget, pos), afterMs);
        m_widget = widget;
        m_pos = pos;
    }

    void moveTo(QPoint pos, int afterMs = kStepMs)
    {
        QTest::mouseMove(window(m_widget), inWindow(m_widget, pos), afterMs);
        m_pos = pos;
    }

    void moveBy(QPoint delta, int afterMs = kStepMs) { moveTo(m_pos + delta, afterMs); }

    void release(int afterMs = kStepMs)
    {
        QTest::mouseRelease(window(m_widget), Qt::LeftButton, {}, inWindow(m_widget, m_pos), afterMs);
    }

    // Press, then `steps` equal moves of stepMs each to `to`, then release
    // `releaseAfterMs` after the last move.
    void drag(QWidget *widget, QPoint from, QPoint to, int steps = 5, int stepMs = kStepMs,
              int releaseAfterMs = kStepMs)
    {
        press(widget, from);
        for (int i = 1; i <= steps; ++i) {
            const QPointF p = QPointF(from) + QPointF(to - from) * (static_cast<qreal>(i) / steps);
            moveTo(QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))), stepMs);
        }
        release(releaseAfterMs);
    }

    void tap(QWidget *widget, QPoint pos)
    {
        press(widget, pos);
        release();
    }

    QPoint position() const { return m_pos; }

private:
    static QWindow *window(QWidget *widget) { return widget->window()->windowHandle(); }
    static QPoint inWindow(QWidget *widget, QPoint pos) { return widget->mapTo(widget->window(), pos); }

    QWidget *m_widget = nullptr;
    QPoint m_pos;
};
