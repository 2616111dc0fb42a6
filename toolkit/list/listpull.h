#pragma once

#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class PullControl;
class QWidget;

// The pull of a list's content down past its top: how far it is pulled
// (half as far as the finger), the control above the first row that a far
// enough pull starts refreshing, and the way back to rest (the control's
// height while it refreshes; a control that starts refreshing without a
// pull comes into sight at once). Main thread only.
class ListPull
{
public:
    // The list owns the animations back to rest; moved runs after every
    // change of the pull or the control, for the list to lay itself out.
    ListPull(QWidget &list, std::function<void()> moved) : m_list(list), m_moved(std::move(moved)) {}

    // Owned from now on, on the viewport; the one before is deleted; nullptr removes it.
    void setControl(PullControl *control, QWidget *viewport);
    PullControl *control() const { return m_control; }
    // Off: the content never moves past its top.
    void setBounces(bool bounces);
    bool bounces() const { return m_bounces; }
    qreal pull() const { return m_pull; }

    void dragBegan();
    // What the pull takes of a drag by dy; the rest scrolls the content, or
    // nothing when the pull took it all.
    std::optional<qreal> dragMoved(qreal dy, bool contentAtTop);
    // The finger lifted: a pull far enough starts the control refreshing,
    // and the pull goes back to rest. False when nothing was pulled.
    bool dragEnded();

    // Puts the control above the first row, as high as the pull shows it.
    void place(int width);

private:
    void setPull(qreal pull);
    qreal restingPull() const;
    void animatePullTo(qreal target);

    QWidget &m_list;
    std::function<void()> m_moved;
    PullControl *m_control = nullptr;
    bool m_bounces = true;
    bool m_dragging = false;
    qreal m_pull = 0;
    QPointer<QVariantAnimation> m_animation;
};
