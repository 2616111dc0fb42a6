#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QuickMenuButton;

// A vertical drag on an hour button of a band menu: once it has gone past
// kPanDistance it takes the press, so that letting go on the button later
// adds nothing, and asks for the hour's minute bar at every move. Watch
// each hour button with watch(). Main thread only.
class QuickHourDrag : public QObject
{
public:
    QuickHourDrag(int panDistance, std::function<void(QuickMenuButton *hourButton)> openMinuteBar,
                  QObject *parent = nullptr);

    void watch(QuickMenuButton *hourButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dragged(QuickMenuButton *button, const QPointF &translation);

    int m_panDistance;
    std::function<void(QuickMenuButton *)> m_openMinuteBar;
    // The drag, from where it was pressed (screen coordinates).
    QPointer<QuickMenuButton> m_panButton;
    QPointF m_panStart;
    bool m_panClaimed = false;
};
