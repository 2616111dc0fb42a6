#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The countdown in the today list's header: whole hours and minutes to the
// next event, rounded to the nearest minute (30 s added before flooring).
struct NextCountdown
{
    int hours = 0;
    int minutes = 0;

    // nullopt when there is no next event or it started more than 30 s ago.
    static std::optional<NextCountdown> to(const QDateTime &next, const QDateTime &now);

    // "<skin title> 02:06", or under a minute "<skin title> <less than a minute>".
    QString text() const;

    bool operator==(const NextCountdown &) const = default;
};
