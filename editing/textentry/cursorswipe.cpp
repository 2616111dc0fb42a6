#include "editing/textentry/cursorswipe.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

CursorSwipe::CursorSwipe(QPlainTextEdit *edit) : QObject(edit), m_edit(edit)
{
    edit->viewport()->installEventFilter(this);
}

CursorSwipe::~CursorSwipe() = default;

int CursorSwipe::locationFor(const QString &text, int start, qreal translationX)
{
    const int step = static_cast<int>(std::trunc(translationX / kPointsPerCharacter));
    const int location = std::clamp(start + step, 0, int(text.size()));
    if (location == 0 || location == text.size())
        return location;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(location);
    if (finder.isAtBoundary())
        return location;
    const qsizetype snapped = translationX < 0 ? finder.toPreviousBoundary() : finder.toNextBoundary();
    return snapped < 0 ? location : int(snapped);
}

bool CursorSwipe::beginsHorizontally(const QPointF &translation)
{
    if (translation.x() == 0)
        return false;
    if (translation.y() == 0)
        return true;
    return std::abs(translation.x()) / std::abs(translation.y()) > 1.0;
}

void CursorSwipe::handlePanGesture(Phase phase, qreal translationX)
{
    if (!m_edit)
        return;
    switch (phase) {
    case Phase::Began:
        m_swipeStart = m_edit->textCursor().selectionStart();
        break;
    case Phase::Ended:
        break;
    case Phase::Changed: {
        QTextCursor cursor = m_edit->textCursor();
        cursor.setPosition(locationFor(m_edit->toPlainText(), m_swipeStart, translationX));
        m_edit->setTextCursor(cursor);
        break;
    }
    }
}

void CursorSwipe::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_drag = Drag::None;
        m_press.reset();
    }
}

bool CursorSwipe::eventFilter(QObject *, QEvent *event)
{
    // The type first: the viewport still sends events (its focus out) while the
    // text entry is destroyed, when m_edit is no longer a QPlainTextEdit to look at.
    const auto active = [this] { return m_enabled && !m_replaying && !m_edit.isNull(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return active() && mouse(event);
    case QEvent::Wheel:
        return active() && wheel(event);
    default:
        return false;
    }
}

bool CursorSwipe::mouse(QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    const QPoint pos = e->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        if (e->button() != Qt::LeftButton)
            return false;
        // Held back until it is known whether this is a swipe.
        m_drag = Drag::Undecided;
        m_pressPos = pos;
        m_press.reset(static_cast<QMouseEvent *>(e->clone()));
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (m_drag == Drag::Swipe) {
            handlePanGesture(Phase::Changed, pos.x() - m_pressPos.x());
            return true;
        }
        if (m_drag != Drag::Undecided)
            return false;
        const QPoint translation = pos - m_pressPos;
        if (translation.manhattanLength() < kSlop)
            return true;
        if (beginsHorizontally(translation)) {
            m_drag = Drag::Swipe;
            m_press.reset();
            handlePanGesture(Phase::Began, 0);
            handlePanGesture(Phase::Changed, translation.x());
            return true;
        }
        m_drag = Drag::Text;
        replayPress();
        return false;
    }
    // Release
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Swipe) {
        handlePanGesture(Phase::Ended, pos.x() - m_pressPos.x());
        return true;
    }
    if (drag == Drag::Undecided)
        replayPress();
    return false;
}

void CursorSwipe::replayPress()
{
    const std::unique_ptr<QMouseEvent> press = std::move(m_press);
    if (!press || !m_edit)
        return;
    m_replaying = true;
    QCoreApplication::sendEvent(m_edit->viewport(), press.get());
    m_replaying = false;
}

bool CursorSwipe::wheel(QEvent *event)
{
    auto *e = static_cast<QWheelEvent *>(event);
    const QPoint pixels = e->pixelDelta();
    const QPointF delta = pixels.isNull() ? QPointF(e->angleDelta()) / 8.0 : QPointF(pixels);
    if (!beginsHorizontally(delta))
        return false;
    // A notch (15 degrees) is one character; finer wheels add up.
    m_wheelRest += delta.x();
    const qreal whole = std::trunc(m_wheelRest / kPointsPerCharacter) * kPointsPerCharacter;
    m_wheelRest -= whole;
    if (whole != 0) {
        handlePanGesture(Phase::Began, 0);
        handlePanGesture(Phase::Changed, whole);
        handlePanGesture(Phase::Ended, whole);
    }
    return true;
}
