#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// Changes a widget under a flip: the widget as it was turns away around its
// vertical axis, the changed widget turns in after it, the right edge
// leading. Pictures of the widget before and after the change are what turns;
// the widget itself is covered until the flip ends.
class FlipTransition : public QWidget
{
public:
    // Runs change at once and starts the flip over target; returns the
    // covering widget, which deletes itself at the end.
    static FlipTransition *run(QWidget *target, int durationMs, const std::function<void()> &change);

    // 0 to 1 over the flip.
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FlipTransition(QWidget *target, QImage before);
    void setProgress(qreal progress);

    QImage m_before;
    QImage m_after;
    qreal m_progress = 0;
    QColor m_back;
};
