#pragma once

#include <QByteArray>
#include <QString>

// Bounds on a calendar file before libical parses it. libical recurses once
// per nested component when it frees or writes one, and its parser slows down
// with the square of a line's parameters, so files beyond these bounds are
// refused whole (the store skips them with a warning).
class IcsInputGuard
{
public:
    // Components inside components; real files nest four deep at most
    // (calendar, event, alarm, and a time zone's rule).
    static constexpr int kMaxNesting = 10;
    // One property line after unfolding.
    static constexpr qsizetype kMaxLineLength = 1024 * 1024;
    // Parameters of one property line; an attendee has about eight.
    static constexpr int kMaxParameters = 64;

    // Drops a UTF-8 byte-order mark at the start, as some programs write one.
    static void dropByteOrderMark(QByteArray *text);
    // False, with the reason, when the text goes beyond a bound.
    static bool check(const QByteArray &text, QString *error);
};
