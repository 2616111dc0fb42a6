#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>

struct AlertRequest;
class QWidget;

// The question after a starred event of today is ticked early in the morning
// (before the first time band ends): was it really done yesterday? The answer
// can move the event back to yesterday or to the day the application was
// last used, leave it, or stop the question for good. The sheet does not
// hold up the tick; its buttons move nothing once the list is gone.
class MorningQuestion
{
public:
    // screen: the list's view; the sheet hangs from it.
    explicit MorningQuestion(QWidget &screen) : m_screen(screen) {}

    // checkBack2Yesterday: puts the question up for a ticked event; the tick
    // says whether it applies (TickAndStarActions::Tick::morningQuestion).
    void checkBack2Yesterday(const CalendarEvent &event);

    // The sheet for the event; firstQuestion offers "never ask again", and the
    // date button comes when the last use lies two days back or more.
    static AlertRequest sheet(QWidget &screen, const CalendarEvent &event, bool firstQuestion,
                              const std::optional<QDateTime> &lastUse);

private:
    QWidget &m_screen;
};
