#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Esc for what closes by a tap beside it or a tab rather than by a button of
// its own: Esc that reaches the widget, pressed while it has the keys or
// passed on by a child that has no use for it, runs the widget's own close.
// It belongs to the widget. Main thread only.
class EscapeKey : public QObject
{
public:
    static void closes(QWidget *widget, std::function<void()> close);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EscapeKey(QWidget *widget, std::function<void()> close);

    std::function<void()> m_close;
};
