#pragma once

#include <QRect>

#include <cmath>

// The frame at progress t (0 to 1) of a move from one frame to another.
inline QRect frameBetween(const QRect &from, const QRect &to, qreal t)
{
    const auto at = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QRect(at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()),
                 at(from.height(), to.height()));
}
