#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

class QMouseEvent;
class QPlainTextEdit;

// Moves the cursor of a text entry by a sideways drag over the text or a
// sideways wheel: 15 points per character from where the cursor stood when
// the drag began, never before the start nor past the end, and never into
// the middle of a character made of several code units (an emoji, a letter
// with its marks). A drag that starts more vertically than sideways is the
// text's own (a selection); a click places the cursor as usual. Main thread
// only; it lives as long as its text entry.
class CursorSwipe : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal kPointsPerCharacter = 15.0;
    // Movement in points before a press becomes a drag.
    static constexpr int kSlop = 4;

    enum class Phase { Began, Changed, Ended };

    explicit CursorSwipe(QPlainTextEdit *edit);
    ~CursorSwipe() override;

    // The cursor location (in UTF-16 units) after a sideways translation
    // from start, moved on to the next character boundary in the direction
    // of the translation.
    static int locationFor(const QString &text, int start, qreal translationX);
    // A drag is a swipe only when it is more sideways than vertical.
    static bool beginsHorizontally(const QPointF &translation);

    // One step of a swipe: its start remembers where the cursor stands; every
    // move after puts it at the start plus the translation; its end leaves it.
    void handlePanGesture(Phase phase, qreal translationX);

    // Off while the entry is not on screen.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Undecided, Swipe, Text };

    bool mouse(QEvent *event);
    bool wheel(QEvent *event);
    // The press held back while the drag was undecided, given to the text now.
    void replayPress();

    QPointer<QPlainTextEdit> m_edit;
    bool m_enabled = true;
    bool m_replaying = false;
    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    std::unique_ptr<QMouseEvent> m_press;
    int m_swipeStart = 0;
    qreal m_wheelRest = 0;
};
