#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>

class PlovikViewController;
struct AlertRequest;

// The question after a starred event of today is ticked early in the morning
// (before the first time band ends): was it really done yesterday? The answer
// can move the event back to yesterday or to the day the application was
// last used, leave it, or stop the question for good. The sheet does not
// hold up the tick; its buttons move nothing once the list is gone.
class MorningQuestion
{
public:
    explicit MorningQuestion(PlovikViewController &list) : m_list(list) {}

    // checkBack2Yesterday: puts the question up for a ticked event; the tick
    // says whether it applies (TickAndStarActions::Tick::morningQuestion).
    void checkBack2Yesterday(const CalendarEvent &event);

    // The sheet for the event; firstQuestion offers "never ask again", and the
    // date button comes when the last use lies two days back or more.
    static AlertRequest sheet(PlovikViewController &list, const CalendarEvent &event, bool firstQuestion,
                              const std::optional<QDateTime> &lastUse);

private:
    PlovikViewController &m_list;
};
