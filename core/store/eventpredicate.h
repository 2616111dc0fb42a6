#pragma once

#include "core/store/eventcalendar.h"

#include <QDateTime>
#include <QList>

#include <optional>

// What a day query asks for: every occurrence overlapping [startDate, endDate]
// in the given calendars (no list = every calendar).
struct EventPredicate
{
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QList<EventCalendar>> calendars;

    bool includesCalendar(const QString &calendarIdentifier) const;
};
